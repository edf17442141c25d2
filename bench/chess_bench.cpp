// Costs of the rules model: one legality test for typical moves, carrying
// out a move, copying a board, and a perft walk from the initial position.
#include <benchmark/benchmark.h>

#include "chess/board.h"
#include "chess/pieces.h"
#include "fixtures/square_names.h"
#include "tools/perft/perft.h"

namespace {

void Play(CBoard& board, std::initializer_list<const char*> moves)
{
    for (const char* move : moves)
        board.ApplyMove(MoveNamed(move));
}

// An empty square holds a CEmpty object, so the old piece is deleted before its pointer is
// replaced.
void Empty(CBoard& board, int x, int y)
{
    delete board.squares[x][y];
    board.squares[x][y] = new CEmpty(&board, x, y);
}

struct LegalityCase {
    const char* label;
    const char* move;
};

// BM_IsValidMove picks a row by index and sets up the board for rows 3 and 4 by number, so
// reordering rows means changing those tests, and adding one means widening its DenseRange.
const LegalityCase CASES[] = {
    {"pawn push e2e4", "e2e4"},
    {"knight g1f3", "g1f3"},
    {"refused by shape: bishop c1e3 blocked", "c1e3"},
    {"refused by check: pinned pawn d7d6", "d7d6"},
    {"castling e1g1", "e1g1"},
};

void BM_IsValidMove(benchmark::State& state)
{
    const LegalityCase& c = CASES[state.range(0)];
    CBoard board;
    // The bishop on b5 bears through c6 on d7 and the king on e8, so d7d6 would expose the king.
    if (state.range(0) == 3)
        Play(board, {"e2e4", "e7e5", "f1b5"});
    // Indices are file then rank from 0: this clears f1 and g1 between king and rook.
    if (state.range(0) == 4) {
        Empty(board, 5, 0);
        Empty(board, 6, 0);
    }
    const CMove m = MoveNamed(c.move);
    // Looked up after the setup, which can replace the objects on the squares.
    const CBasePiece& piece = PieceOn(board, m.from);
    bool legal = false;
    for (auto _ : state) {
        legal = piece.IsValidMove(m);
        benchmark::DoNotOptimize(legal);
    }
    state.SetLabel(std::string(c.label) + (legal ? " (legal)" : " (refused)"));
}
BENCHMARK(BM_IsValidMove)->DenseRange(0, 4);

void BM_CopyBoard(benchmark::State& state)
{
    const CBoard board;
    for (auto _ : state) {
        CBoard copy(board);
        benchmark::DoNotOptimize(copy.squares[0][0]);
    }
}
BENCHMARK(BM_CopyBoard);

void BM_CopyAndApplyMove(benchmark::State& state)
{
    const CBoard board;
    const CMove m = MoveNamed("e2e4");
    for (auto _ : state) {
        // A fresh copy each time, as e2e4 can be played only once; the copy's destruction is timed
        // too.
        CBoard copy(board);
        copy.ApplyMove(m);
        benchmark::DoNotOptimize(copy.squares[4][3]);
    }
}
BENCHMARK(BM_CopyAndApplyMove);

void BM_IsInCheck(benchmark::State& state)
{
    const CBoard board;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.IsInCheck(COLOUR_WHITE));
}
BENCHMARK(BM_IsInCheck);

void BM_Perft(benchmark::State& state)
{
    const CBoard board;
    uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = Perft(board, (int)state.range(0)).leaves;
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = (double)leaves;
    // leaves counts one walk (8,902 at depth 3), so this flag multiplies it by the iterations
    // before dividing by time.
    state.counters["leaves/s"] =
        benchmark::Counter((double)leaves, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Perft)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
