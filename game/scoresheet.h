#ifndef GAME_SCORESHEET_H
#define GAME_SCORESHEET_H

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "chess/mover_state.h"
#include "game/endings.h"
#include "game/position_key.h"
#include "game/times_left.h"
#include "notation/fen.h"
#include "notation/recorded_plies.h"

// How the sheet wrote a move.
enum class EMoveStatus {
    kLegal,     // a move the rules allow, in standard algebraic notation
    kRefused,   // a move the rules refuse (forced, or sent out of turn), in coordinates
    kUnjudged,  // played once judging stopped (see CScoresheet), in coordinates
};

// One move as the sheet recorded it.
struct CSheetMove {
    int number = 1;             // the move number it bears
    int colour = COLOUR_WHITE;  // the side whose turn it was (board.turn)
    int sender = COLOUR_WHITE;  // the side whose program sent it
    EMoveStatus status = EMoveStatus::kLegal;
    std::string text;              // "Nf3", "exd6", "e8=N#", "O-O", or "e1e8"
    std::vector<CEnding> endings;  // what this move brought about, in the order announced
    // For a refused move, or one after which the game is over (EndsTheGame),
    // the position reached (CScoresheet::Fen): the
    // record's next game starts there.
    std::string fenAfter;
    // In a game with a clock, both times left once the move reached the
    // referee (its sender's increment added).
    std::optional<CTimesLeft> times;
};

// What the sheet says of one move played, to be printed in this order, and
// the move as it was played.
struct CPlayedMove {
    std::string line;                  // the move's line (MoveLine): "12. Nf3"
    std::vector<std::string> endings;  // a line per ending it brought about (EndingText)
    CSheetMove entry;                  // as the sheet wrote it, with those endings
    std::string uci;  // in coordinates, with the letter of the kind a promotion makes: "e7e8n"
    std::string fen;  // the position after it (CScoresheet::Fen)

    // The move's line, then the endings'.
    std::vector<std::string> Lines() const;
};

// The most moves the rules refuse that a sheet records: each one starts a
// new game of the record, so they bound its size apart from the moves. A
// game of real players forces a handful; only a flood reaches it.
const int MAX_REFUSED_MOVES = 256;

// The scoresheet of one game as a receiving program's board plays it, from
// the initial position: every move written down and numbered, every ending
// announced once, right after the move that brings it about. The game goes
// on after an ending, as it does in the windows.
//
// The lines Play returns, the move's:
//   "12. Nf3", "12... Nc6+", "13. Qxf7#", "20. e7e8=N", "5. O-O-O"
//   "13. e1e8 (forced: not a legal move)"  (a move the rules refuse: forced
//                                           with Ctrl, or of the wrong colour)
//   "1. f2f3 (out of turn: sent by black)" (a move the side not to move sent,
//                                           whatever piece it moves)
//   "14. e1e8"                             (once judging has stopped)
// and apart, one line per ending (texts in endings.h), such as
//   "Checkmate: white wins."
//   "Draw: insufficient material."
//   "Threefold repetition: a draw may be claimed."
//
// A capture en passant is legal only right after the advance of two
// squares from its starting square of the pawn it takes (the board takes
// any pawn just moved two rows); the en passant square of a FEN follows
// the same rule.
//
// Positions are compared as the Laws of chess compare them for repetition:
// the same pieces on the same squares, the same side to move, the same
// castling rights and the same en passant captures possible. A move the
// rules refuse starts the count of repetitions afresh (the record goes on
// as a new game from the position it reaches), and so does the move after
// a draw by the counters (fivefold repetition, seventy-five moves): the
// game was over, the record's next game starts from the position reached. An ending is announced
// when it comes true, not again while it holds: a dead position, a draw claimable over a cycle of
// positions. A checkmate or a stalemate ends the game at once: it is announced alone, without the
// draws that come true with it.
//
// Judging stops, for good, after a move that leaves a position no longer
// chess, or the move that fills the sheet (MAX_RECORDED_PLIES moves, or
// MAX_REFUSED_MOVES refused ones): from there
// on moves are listed in coordinates, no ending is judged and nothing more
// is recorded.
class CScoresheet {
public:
    CScoresheet();
    // A sheet whose game starts from another position (its record then
    // starts with that position's FEN).
    CScoresheet(const CBoard& start, const CMoveClocks& startClocks);
    CScoresheet(const CScoresheet&) = delete;
    CScoresheet& operator=(const CScoresheet&) = delete;

    // Plays move as the receiving program's board makes it: promotionKind
    // is that board's promotion field (1 knight, 2 bishop, 3 castle, any
    // other a queen), the move is carried out unchecked with ApplyMove, and
    // the turn passes. sender is the side whose program sent it: a move
    // sent by the side not to move is one the rules refuse. Returns the
    // lines to print for it.
    // In a game with a clock, times are both times left once it came.
    CPlayedMove Play(const CMove& move, int promotionKind, int sender,
                     const std::optional<CTimesLeft>& times = std::nullopt);
    // The time of flagged is up, now, after the moves played: the flag
    // fall is judged on the position (JudgeFlagFall) and, unless judging
    // has stopped, recorded as an ending of the last move (of the start,
    // before any move). Returns the ending it is (EndingText: "White's time
    // is up: black wins.").
    CEnding FlagFell(int flagged);
    // The endings that came about before any move was played: a flag fall.
    const std::vector<CEnding>& StartEndings() const { return startEndings; }

    const CBoard& Board() const { return board; }
    // The recorded moves: every move up to the one after which judging
    // stopped.
    const std::vector<CSheetMove>& Moves() const { return moves; }
    // True once judging has stopped.
    bool HasStoppedJudging() const { return stopped; }

    // The position as FEN, its en passant square written only when a
    // capture en passant is possible (PositionFen).
    std::string Fen() const;
    // The FEN of the position the game started from, or an empty text for
    // the initial position.
    const std::string& StartFen() const { return startFen; }

private:
    // Starts the count of repetitions; what holds at the start is known.
    void StartGame();
    // Appends to entry the endings that the position reached brings about;
    // state is that of the side now to move.
    void Judge(CSheetMove& entry, EMoverState state);

    CBoard board;
    CMoveClocks clocks;
    int passed = -1;  // the square a pawn may be taken en passant on (PassedSquare), or -1
    std::string startFen;
    std::vector<CSheetMove> moves;
    std::vector<CEnding> startEndings;
    std::map<std::string, int> seen;  // position key -> times it stood in this game
    bool stopped = false;             // judging has stopped
    bool drawn = false;  // the game is over since the last move: drawn by the counters, or a flag
    int refused = 0;     // moves recorded as refused
    bool deadPosition = false;  // the position is dead: announced already
    // The draws by the counters whose conditions held after the last move.
    struct {
        bool fifty, seventyFive, threefold, fivefold;
    } claimable = {};
};

// One of the endings the move brought about gives the game its result
// (EndingResult): the game is decided.
bool Decides(const CSheetMove& entry);

// The line for a move as written on the sheet: "12. Nf3", "12... Nc6+",
// "13. e1e8 (forced: not a legal move)", "1. f2f3 (out of turn: sent by
// black)".
std::string MoveLine(const CSheetMove& entry);

#endif
