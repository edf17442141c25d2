#ifndef PROGRAMS_ENGINE_PEER_PEER_GAME_H
#define PROGRAMS_ENGINE_PEER_PEER_GAME_H

#include <ostream>
#include <string>
#include <vector>

#include "chess/board.h"
#include "engine/uci_engine.h"
#include "failure/failure.h"
#include "game/record_writer.h"
#include "game/resumable_record.h"
#include "net/net_stream.h"
#include "notation/fen.h"
#include "notation/uci_move.h"
#include "programs/engine_peer/peer_clock.h"

// Raised when the peer's moves lead to a position the engine cannot play.
class CGameError : public CFailure {
public:
    explicit CGameError(const std::string& text) : CFailure(text) {}
};

// One game for the engine against the peer at the other end of stream.
// The board is kept as the windows keep theirs: a received message is
// applied unchecked (a move flips the turn, a promotion message sets the
// promotion kind). On its turn the engine is given the position and its
// answer is checked with the board's own rules before it is carried out
// and sent. Every move, of either side, is written to out as a line in
// coordinate notation, and played on the record, whose scoresheet judges
// it: each ending it brings about, whichever side it concerns, is written
// on a line of its own right after it ("Checkmate: black wins."). The
// record's file is written when its writer says (CRecordWriter): while
// the peer is awaited, the wait ends for it; before the engine thinks
// for longer than the write may wait, it is written first; a file that
// cannot be written is said in one line and the game goes on.
class CPeerGame {
public:
    // clock: the clock the engine plays on, or null: it thinks movetimeMs
    // a move.
    CPeerGame(CNetStream& stream, CUciEngine& engine, int engineColour, int movetimeMs,
              std::ostream& out, CRecordWriter& record, CPeerClock* clock = nullptr);

    // Before Play, for a game resumed: its moves are the peer's first
    // (a referee resuming the record sends them to both sides), each
    // checked against the record, played on the board and the record as
    // sent by their own side; the engine is asked nothing before the last
    // of them. A move of the peer's that is not the recorded one throws
    // CGameError.
    void Resume(const std::vector<CResumedMove>& moves);

    // Plays until the peer leaves, which is the normal end; leaving while
    // the engine thinks ends the game at once. When the engine has no
    // move (and the rules agree: the mate or stalemate is announced after
    // the move that made it), goes on reading the peer's messages. Throws
    // CEngineError for a fault of the engine, a move of its that the rules
    // refuse or no move where the rules give one, CGameError for a
    // position it cannot be given, and CNetworkException for a network
    // failure other than the peer leaving. However it ends, the record's
    // file is written with every move first.
    void Play();

    const CBoard& Board() const { return board; }

private:
    void PlayMoves();
    // Waits until the peer's next message can be read, writing the record
    // when its write falls due meanwhile.
    void AwaitPeer();
    void Print(const std::vector<std::string>& lines);
    // Asks the engine for its move and plays it. Returns false when the
    // peer has left.
    bool EngineMoves();
    // Plays one message the peer sent: a move is reported, recorded and
    // carried out on the board, a promotion kind is set. Returns true when
    // it was a move.
    bool PlayPeerMessage(const CNetMessage& message);
    // Reports m, a move sent by sender (the engine's side or the peer's),
    // about to be carried out on board (which is still the position before
    // it), and plays it on the record.
    void Played(const CUciMove& m, int sender);
    // Sends a frame made by a frame writer; false when the peer has left.
    template <class Frame>
    bool Send(const Frame& frame);
    bool SendPromotion(int kind);

    CNetStream& stream;
    CUciEngine& engine;
    const int engineColour;
    const int movetime;
    std::ostream& out;
    CRecordWriter& record;
    CPeerClock* clock;
    int plies = 0;  // the moves played, of both sides
    CBoard board;
    CMoveClocks clocks;
    std::string lastPeerMove;           // the text of the peer's latest move
    std::vector<CResumedMove> resumed;  // the moves of a game resumed
    size_t replayed = 0;                // of them, received so far
};

#endif
