// Costs of keeping the scoresheet of a game: judging one move (its
// standard algebraic notation and every ending), the PGN text of a long
// record, and the record file rewritten after a move. Memory: the bytes a
// full sheet holds per recorded move.
#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/square_names.h"
#include "game/game_record.h"
#include "game/pgn_writer.h"
#include "game/scoresheet.h"

namespace {

// A real game of 38 plies: both castlings, en passant, promotions, a mate.
const char* const GAME[] = {"e2e4", "g8f6", "e4e5", "d7d5", "e5d6", "d8d6", "g1f3", "c8g4",
                            "f1e2", "b8c6", "e1g1", "e8c8", "h2h4", "e7e5", "h4h5", "e5e4",
                            "h5h6", "e4f3", "h6g7", "f3e2", "g7h8", "e2d1", "f1d1", "g4d1",
                            "d2d4", "d8e8", "c1e3", "f6g4", "g2g3", "e8e3", "h8g6", "e3e1",
                            "g1g2", "d6d5", "f2f3", "d5f3", "g2h3", "e1h1"};
const int GAME_PLIES = sizeof GAME / sizeof GAME[0];
const int KNIGHT_PROMOTION = 20;  // g7h8 makes a knight

void BM_JudgeAMove(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CScoresheet* sheet = new CScoresheet;
        state.ResumeTiming();
        for (int ply = 0; ply < GAME_PLIES; ++ply)
            benchmark::DoNotOptimize(sheet->Play(MoveNamed(GAME[ply]),
                                                 ply == KNIGHT_PROMOTION ? KIND_KNIGHT : KIND_QUEEN,
                                                 sheet->Board().turn));
        state.PauseTiming();
        delete sheet;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * GAME_PLIES);
    state.SetLabel("per move: items_per_second is moves judged");
}
BENCHMARK(BM_JudgeAMove)->Unit(benchmark::kMicrosecond);

// The knights out and back: a record as long as wanted.
void Shuffle(CScoresheet& sheet, int plies)
{
    static const char* const ROUND[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 0; ply < plies; ++ply)
        sheet.Play(MoveNamed(ROUND[ply % 4]), KIND_QUEEN, sheet.Board().turn);
}

void BM_PgnText(benchmark::State& state)
{
    CScoresheet sheet;
    Shuffle(sheet, (int)state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = PgnText(sheet, CPgnTags());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["record_bytes"] = (double)bytes;
}
BENCHMARK(BM_PgnText)->Arg(200)->Arg(MAX_RECORDED_PLIES)->Unit(benchmark::kMicrosecond);

// One move played on a record of plies moves and the file rewritten.
void BM_RecordAMove(benchmark::State& state)
{
    char folder[] = "/tmp/scoresheet_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/game.pgn";
    CGameRecord record(CPgnTags(), path);
    static const char* const ROUND[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    int ply = 0;
    for (; ply < state.range(0); ++ply)
        record.Play(MoveNamed(ROUND[ply % 4]), KIND_QUEEN, record.Sheet().Board().turn);
    for (auto _ : state)
        record.Play(MoveNamed(ROUND[ply++ % 4]), KIND_QUEEN, record.Sheet().Board().turn);
    unlink(path.c_str());
    rmdir(folder);
}
BENCHMARK(BM_RecordAMove)->Arg(200)->Arg(2000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Heap bytes in use: small blocks and the large ones mapped on their own.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap a full sheet holds, per recorded move, and in all.
void BM_FullSheetMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const size_t before = HeapInUse();
        CScoresheet* sheet = new CScoresheet;
        Shuffle(*sheet, MAX_RECORDED_PLIES + 1000);
        const size_t held = HeapInUse() - before;
        state.counters["bytes_per_move"] = (double)held / MAX_RECORDED_PLIES;
        state.counters["MiB_in_all"] = (double)held / (1024.0 * 1024.0);
        delete sheet;
    }
}
BENCHMARK(BM_FullSheetMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
