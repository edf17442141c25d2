#include "programs/engine_peer/peer_game.h"

#include <poll.h>

#include <cassert>
#include <cerrno>
#include <optional>

#include "chess/legal_moves.h"
#include "engine/engine_error.h"
#include "game/endings.h"
#include "game/engine_go.h"
#include "input/printable.h"
#include "net/frame_format.h"
#include "net/frame_writer.h"
#include "net/received_message.h"
#include "net/socket_options.h"
#include "notation/notation.h"
#include "notation/play_move.h"
#include "notation/uci_move.h"

CPeerGame::CPeerGame(CNetStream& gameStream, CUciEngine& gameEngine, int colour, int movetimeMs,
                     std::ostream& output, CRecordWriter& gameRecord, CPeerClock* engineClock)
    : stream(gameStream),
      engine(gameEngine),
      engineColour(colour),
      movetime(movetimeMs),
      out(output),
      record(gameRecord),
      clock(engineClock)
{
}

void CPeerGame::Resume(const std::vector<CResumedMove>& moves)
{
    resumed = moves;
    replayed = 0;
}

void CPeerGame::Play()
{
    try {
        PlayMoves();
    } catch (...) {
        Print(RecordLines(record.Flush()));
        throw;
    }
    Print(RecordLines(record.Flush()));
}

void CPeerGame::PlayMoves()
{
    CNetMessage message;  // every received message lands here
    bool moved = true;    // the position is new: the engine may be asked
    for (;;) {
        if (moved && replayed == resumed.size() && board.turn == engineColour && !EngineMoves())
            return;
        AwaitPeer();
        try {
            stream >> message;
        } catch (const CNetworkException& failure) {
            if (failure.kind == NetFailure::kPeerLeft)
                return;
            throw;
        }
        moved = PlayPeerMessage(message);
    }
}

void CPeerGame::AwaitPeer()
{
    for (int wait; (wait = record.MillisecondsToDue()) >= 0;) {
        // The bytes that end the wait are acknowledged at once, as the
        // read's own wait has them acknowledged.
        if (stream.quickAck)
            ArmQuickAck(stream.sock);
        pollfd peer = {stream.sock, POLLIN, 0};
        const int ready = poll(&peer, 1, wait);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return;  // a message, the peer gone, or a failure the read reports
        Print(RecordLines(record.Settle()));
    }
}

void CPeerGame::Print(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        out << line << std::endl;
}

void CPeerGame::Played(const CUciMove& m, int sender)
{
    ++plies;
    out << UciMoveText(m.move, m.promotion) << std::endl;
    // The move is told in coordinates above: of the sheet's lines, only the
    // endings.
    Print(record.Play(m.move, m.promotion == -1 ? KIND_QUEEN : m.promotion, sender).endings);
    Print(RecordLines(record.Settle()));
}

bool CPeerGame::PlayPeerMessage(const CNetMessage& message)
{
    if (!IsMoveFrame(message.GetType(), message.GetLength())) {
        ApplyMessage(message, board);
        return false;
    }
    if (clock)
        clock->PeerMoved();
    CUciMove m;
    m.move = MoveInPayload(message.data);
    if (IsPromotion(board, m.move))
        m.promotion = PromotedKind(board.promotion);
    int sender = OtherColour(engineColour);
    if (replayed < resumed.size()) {
        const CResumedMove& expected = resumed[replayed];
        const std::string text = UciMoveText(m.move, m.promotion);
        const std::string recorded = UciMoveText(expected.move.move, expected.move.promotion);
        if (text != recorded)
            throw CGameError("The peer's move " + text + " is not the resumed game's move "
                             + std::to_string(replayed + 1) + ", " + recorded + ".");
        sender = expected.sender;
        ++replayed;
    }
    Played(m, sender);
    clocks.Count(board, m.move);
    const bool applied = ApplyMessage(message, board);
    assert(applied);
    (void)applied;
    lastPeerMove = UciMoveText(m.move, m.promotion);
    return true;
}

bool CPeerGame::EngineMoves()
{
    const std::string reason = NoLongerChessReason(board);
    if (!reason.empty()) {
        if (lastPeerMove.empty())
            throw CGameError("The engine cannot play this position: " + reason + ".");
        throw CGameError("The peer's move " + lastPeerMove
                         + " leaves a position the engine cannot play: " + reason + ".");
    }
    // On the clock while it runs: the engine is given both times left
    // (and may think as long as its own), otherwise movetime.
    std::optional<CClockFigures> figures;
    if (clock) {
        figures = clock->Figures(plies);
        // Its time is up, or the game is over: it goes on without the clock.
        if (clock->Stopped() || figures->Of(engineColour) <= 0)
            figures.reset();
    }
    const int64_t thinkMs = figures ? figures->Of(engineColour) : movetime;
    // Nothing interrupts the engine's thought: a record write that would
    // fall due during it is made first.
    const int due = record.MillisecondsToDue();
    if (due >= 0 && due <= thinkMs)
        Print(RecordLines(record.Flush()));
    const std::string fen = BuildFen(board, clocks);
    std::string text;
    // The peer leaving while the engine thinks ends the game at once,
    // however long the engine may think.
    const CUciEngine::Answer answer =
        figures ? engine.BestMoveOnClock(fen, EngineGoLine(*figures), thinkMs, text, stream.sock)
                : engine.BestMove(fen, movetime, text, stream.sock);
    if (answer == CUciEngine::Answer::kHungUp)
        return false;
    if (answer == CUciEngine::Answer::kNoMove) {
        if (HasLegalMove(board, board.turn))
            throw CEngineError(EngineFailure::kProtocol,
                               "The engine answered \"bestmove " + Printable(text)
                                   + "\" (no move), but " + ColourName(board.turn)
                                   + " has a move in the position " + fen);
        return true;
    }
    CUciMove m;
    if (!ParseUciMove(text, m) || !IsLegalUciMove(board, m))
        throw CEngineError(EngineFailure::kProtocol, "The engine's move \"" + Printable(text)
                                                         + "\" is not one " + ColourName(board.turn)
                                                         + " may play in the position " + fen);

    // The peer's board makes the piece its promotion field says: for
    // another piece, that kind is sent before the move and the queen after
    // it. Our own board does the same.
    const bool announce = AnnouncesPromotion(board, m);
    if (announce && !SendPromotion(m.promotion))
        return false;
    if (!Send(MoveFrame(m.move)))
        return false;
    if (clock)
        clock->EngineMoved();
    if (announce && !SendPromotion(KIND_QUEEN))
        return false;
    Played(m, engineColour);
    PlayUciMove(board, clocks, m);
    return true;
}

bool CPeerGame::SendPromotion(int kind) { return Send(PromotionFrame(kind)); }

template <class Frame>
bool CPeerGame::Send(const Frame& frame)
{
    try {
        stream << frame;
    } catch (const CNetworkException& failure) {
        if (failure.kind == NetFailure::kPeerLeft)
            return false;
        throw;
    }
    return true;
}
