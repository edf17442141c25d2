/*
 * Plays games of random legal moves and records the position before each one, so that the final
 * position can be rebuilt from the last record. A single list of legal moves, promotions spelt out
 * by kind, feeds both the random pick and the sorted texts.
 */
#include "tests/notation/random_games.h"

#include <algorithm>

#include "chess/legal_moves.h"
#include "chess/promotion.h"
#include "notation/play_move.h"

namespace {

std::vector<CUciMove> LegalMoves(const CBoard& board)
{
    std::vector<CUciMove> moves;
    ForEachLegalMove(board, board.turn, [&](const CMove& m) {
        CUciMove move;
        move.move = m;
        if (!IsPromotion(board, m)) {
            moves.push_back(move);
            return;
        }
        // Each kind is an entry of its own, so a promoting step weighs more in the random pick
        // than a plain move.
        for (int kind = KIND_KNIGHT; kind <= KIND_QUEEN; ++kind) {
            move.promotion = kind;
            moves.push_back(move);
        }
    });
    return moves;
}

}  // namespace

std::vector<CGamePly> RandomGame(std::mt19937& random, int plies)
{
    std::vector<CGamePly> game;
    CBoard board;
    CMoveClocks clocks;
    for (int ply = 0; ply < plies; ++ply) {
        const std::vector<CUciMove> moves = LegalMoves(board);
        // Must come before the draw: with no moves, size() - 1 would wrap to the largest size_t.
        if (moves.empty())
            break;
        const CUciMove move =
            moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(random)];
        // Stored before PlayUciMove changes board and clocks.
        game.push_back({board, clocks, move});
        PlayUciMove(board, clocks, move);
    }
    return game;
}

CBoard PositionAfter(const std::vector<CGamePly>& game, CMoveClocks& clocks)
{
    if (game.empty()) {
        clocks = CMoveClocks();
        return CBoard();
    }
    // The game holds no final position, so its last move is played again on a copy.
    CBoard board = game.back().before;
    clocks = game.back().clocks;
    PlayUciMove(board, clocks, game.back().move);
    return board;
}

std::vector<std::string> LegalMoveTexts(const CBoard& board)
{
    std::vector<std::string> texts;
    for (const CUciMove& move : LegalMoves(board))
        texts.push_back(UciMoveText(move.move, move.promotion));
    std::sort(texts.begin(), texts.end());
    return texts;
}
