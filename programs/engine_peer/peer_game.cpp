#include "programs/engine_peer/peer_game.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "engine/engine_error.h"
#include "notation/notation.h"
#include "engine/play_move.h"
#include "engine/playable.h"
#include "notation/uci_move.h"
#include "net/receiver.h"

namespace {

// The peer has closed or reset the connection: what a failed send or
// receive means when the player has simply left.
bool PeerHasLeft(int sock)
{
    pollfd state = {sock, POLLIN | POLLRDHUP, 0};
    if (poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0)
        return true;
    char byte;
    const ssize_t peeked = recv(sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && (errno == ECONNRESET || errno == EPIPE));
}

}  // namespace

std::string NoMoveText(const CBoard& board)
{
    if (board.IsInCheck(board.turn))
        return std::string("Checkmate: ") + ColourName(OtherColour(board.turn)) + " wins.";
    return std::string("Stalemate: ") + ColourName(board.turn) + " has no move; the game is drawn.";
}

CPeerGame::CPeerGame(CNetStream& gameStream, CUciEngine& gameEngine, int colour, int movetimeMs,
                     std::ostream& output)
    : stream(gameStream),
      engine(gameEngine),
      engineColour(colour),
      movetime(movetimeMs),
      out(output)
{
}

void CPeerGame::Play()
{
    CNetMessage message;  // every received message lands here
    bool moved = true;    // the position is new: the engine may be asked
    for (;;) {
        if (moved && board.turn == engineColour && !EngineMoves())
            return;
        try {
            stream >> message;
        } catch (const CNetworkException&) {
            if (PeerHasLeft(stream.sock))
                return;
            throw;
        }
        moved = ApplyReceived(message);
    }
}

bool CPeerGame::ApplyReceived(const CNetMessage& message)
{
    const CBoard before(board);
    if (!ApplyMessage(message, board))
        return false;
    const CMove m(message.data[0], message.data[1]);
    const bool promotes = IsPromotion(before, m);
    lastPeerMove = UciMoveText(m, promotes ? PromotedKind(before.promotion) : -1);
    clocks.Count(before, m);
    out << lastPeerMove << std::endl;
    return true;
}

bool CPeerGame::EngineMoves()
{
    const std::string reason = UnplayableReason(board);
    if (!reason.empty()) {
        if (lastPeerMove.empty())
            throw CGameError("The engine cannot play this position: " + reason + ".");
        throw CGameError("The peer's move " + lastPeerMove
                         + " leaves a position the engine cannot play: " + reason + ".");
    }
    const std::string fen = BuildFen(board, clocks);
    const std::string text = engine.BestMove(fen, movetime);
    if (text.empty()) {
        out << NoMoveText(board) << std::endl;
        return true;
    }
    CUciMove m;
    if (!ParseUciMove(text, m) || !IsLegalUciMove(board, m))
        throw CEngineError("The engine's move \"" + text + "\" is not one " + ColourName(board.turn)
                           + " may play in the position " + fen);

    // The peer's board makes the piece its promotion field says: for
    // another piece, that kind is sent before the move and the queen after
    // it. Our own board does the same.
    const bool announce = AnnouncesPromotion(board, m);
    if (announce && !SendPromotion(m.promotion))
        return false;
    if (!Send(CNetMessage(MSG_MOVE, 2, &m.move)))
        return false;
    if (announce && !SendPromotion(KIND_QUEEN))
        return false;
    PlayUciMove(board, clocks, m);
    out << UciMoveText(m.move, m.promotion) << std::endl;
    return true;
}

bool CPeerGame::SendPromotion(int kind)
{
    const uint32_t payload = htonl((uint32_t)kind);
    return Send(CNetMessage(MSG_PROMOTION, 4, &payload));
}

bool CPeerGame::Send(const CNetMessage& message)
{
    try {
        stream << message;
    } catch (const CNetworkException&) {
        if (PeerHasLeft(stream.sock))
            return false;
        throw;
    }
    return true;
}
