#include "programs/engine_peer/peer_game.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "engine/engine_error.h"
#include "engine/notation.h"
#include "engine/playable.h"
#include "engine/uci_move.h"
#include "net/receiver.h"

namespace {

const char* ColourName(int colour) { return colour == COLOUR_WHITE ? "white" : "black"; }

// The turn passes as it does on the windows' boards: 0 becomes 1, any
// other value 0.
int NextTurn(int turn) { return turn == COLOUR_WHITE ? COLOUR_BLACK : COLOUR_WHITE; }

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
        return std::string("Checkmate: ") + ColourName(NextTurn(board.turn)) + " wins.";
    return std::string("Stalemate: ") + ColourName(board.turn) + " has no move; the game is drawn.";
}

CPeerGame::CPeerGame(CNetStream& gameStream, CUciEngine& gameEngine, int colour, int movetimeMs,
                     std::ostream& output)
    : stream(gameStream), engine(gameEngine), engineColour(colour), movetime(movetimeMs),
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

    // The peer's board makes the piece its promotion kind says: for another
    // piece than the one it would make, the kind is sent before the move
    // and the queen again after it, and our own board does the same.
    const bool announce = m.promotion != -1 && m.promotion != PromotedKind(board.promotion);
    if (announce) {
        if (!SendPromotion(m.promotion))
            return false;
        board.promotion = m.promotion;
    }
    clocks.Count(board, m.move);
    board.ApplyMove(m.move);
    if (!Send(CNetMessage(MSG_MOVE, 2, &m.move)))
        return false;
    if (announce) {
        if (!SendPromotion(KIND_QUEEN))
            return false;
        board.promotion = KIND_QUEEN;
    }
    board.turn = NextTurn(board.turn);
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
