// Replays a game written in coordinate notation from the initial position,
// checking every move with the board's own rules, and prints the position
// reached and the legal moves of the side to move:
//   replay e2e4 e7e5 g1f3
//   fen rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2
//   moves a7a6 a7a5 ...
// A move that is not legal where it stands ends it with status 1 and says
// which; a text that is no move, with status 2. The end-to-end tests use
// it to judge the engine peer's moves.
#include <iostream>
#include <string>

#include "chess/board.h"
#include "chess/legal_moves.h"
#include "chess/promotion.h"
#include "notation/fen.h"
#include "notation/play_move.h"
#include "notation/uci_move.h"

namespace {

// Every legal move of the side to move, promotions with each kind.
std::string LegalMoves(const CBoard& board)
{
    std::string moves;
    ForEachLegalMove(board, board.turn, [&](const CMove& m) {
        if (!IsPromotion(board, m)) {
            moves += " " + UciMoveText(m);
            return;
        }
        for (int kind : {KIND_QUEEN, KIND_CASTLE, KIND_BISHOP, KIND_KNIGHT})
            moves += " " + UciMoveText(m, kind);
    });
    return moves;
}

}  // namespace

int main(int argc, char** argv)
{
    CBoard board;
    CMoveClocks clocks;
    for (int i = 1; i < argc; ++i) {
        CUciMove m;
        if (!ParseUciMove(argv[i], m)) {
            std::cerr << "replay: \"" << argv[i] << "\" is not a move" << std::endl;
            return 2;
        }
        if (!IsLegalUciMove(board, m)) {
            std::cout << "illegal " << i << " " << argv[i] << " in " << BuildFen(board, clocks)
                      << std::endl;
            return 1;
        }
        PlayUciMove(board, clocks, m);
    }
    std::cout << "fen " << BuildFen(board, clocks) << "\nmoves" << LegalMoves(board) << std::endl;
    return 0;
}
