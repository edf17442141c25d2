// Costs of reading PGN: one record of a 200-ply game read in full (what a
// resumed game starts with), listed, and chosen from a file; a file of
// 1,000 games read in full and listed (what the list of saved games
// takes); one FEN record read. The records are our own (PgnText) of random
// legal games.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "fixtures/random_games.h"
#include "game/pgn_writer.h"
#include "game/scoresheet.h"
#include "notation/fen.h"
#include "notation/fen_reader.h"
#include "notation/pgn_reader.h"

namespace {

const int LONG_GAME_PLIES = 200;
const int FILE_GAMES = 1000;
// The file repeats this many different games.
const int DIFFERENT_GAMES = 100;

CPgnTags Tags(int number)
{
    CPgnTags tags;
    tags.event = "Benchmark";
    tags.white = "White " + std::to_string(number);
    tags.black = "Black " + std::to_string(number);
    return tags;
}

// The record of a random game of plies moves (the first seed that plays
// that long).
std::string Record(std::mt19937& random, int plies, int number)
{
    for (;;) {
        const std::vector<CGamePly> game = RandomGame(random, plies);
        if ((int)game.size() < plies)
            continue;
        CScoresheet sheet;
        for (const CGamePly& ply : game)
            sheet.Play(ply.move.move, ply.move.promotion < 0 ? KIND_QUEEN : ply.move.promotion,
                       ply.before.turn);
        return PgnText(sheet, Tags(number));
    }
}

const std::string& LongGame()
{
    static const std::string text = [] {
        std::mt19937 random(200);
        return Record(random, LONG_GAME_PLIES, 1);
    }();
    return text;
}

// FILE_GAMES records of 40 to 200 plies.
const std::string& BigFile()
{
    static const std::string text = [] {
        std::mt19937 random(1000);
        std::vector<std::string> games;
        for (int i = 0; i < DIFFERENT_GAMES; ++i)
            games.push_back(
                Record(random, std::uniform_int_distribution<int>(40, 200)(random), i + 1));
        std::string all;
        for (int i = 0; i < FILE_GAMES; ++i)
            all += games[i % DIFFERENT_GAMES] + "\n";
        return all;
    }();
    return text;
}

size_t Plies(const CPgnListing& listing)
{
    size_t plies = 0;
    for (const CPgnGameSummary& game : listing.games)
        plies += (size_t)game.plies;
    return plies;
}

void Figures(benchmark::State& state, const std::string& text)
{
    const CPgnListing listing = ListPgnGames(text);
    if (listing.error)
        state.SkipWithError(PgnErrorText(*listing.error).c_str());
    state.counters["bytes"] = (double)text.size();
    state.counters["games"] = (double)listing.games.size();
    state.counters["plies"] = (double)Plies(listing);
}

void BM_ReadA200PlyGame(benchmark::State& state)
{
    const std::string& text = LongGame();
    for (auto _ : state) {
        const CPgnGames read = ReadPgnGame(text, 1);
        benchmark::DoNotOptimize(read.games.data());
    }
    Figures(state, text);
    state.SetItemsProcessed(state.iterations() * LONG_GAME_PLIES);
    state.SetLabel("items_per_second is plies read");
}
BENCHMARK(BM_ReadA200PlyGame)->Unit(benchmark::kMicrosecond);

void BM_ListA200PlyGame(benchmark::State& state)
{
    const std::string& text = LongGame();
    for (auto _ : state) {
        const CPgnListing listing = ListPgnGames(text);
        benchmark::DoNotOptimize(listing.games.data());
    }
    Figures(state, text);
}
BENCHMARK(BM_ListA200PlyGame)->Unit(benchmark::kMicrosecond);

void BM_ReadAThousandGames(benchmark::State& state)
{
    const std::string& text = BigFile();
    for (auto _ : state) {
        const CPgnGames read = ReadPgnGames(text);
        benchmark::DoNotOptimize(read.games.data());
    }
    Figures(state, text);
    state.SetItemsProcessed(state.iterations() * (int64_t)Plies(ListPgnGames(text)));
    state.SetLabel("items_per_second is plies read");
}
BENCHMARK(BM_ReadAThousandGames)->Unit(benchmark::kMillisecond);

void BM_ListAThousandGames(benchmark::State& state)
{
    const std::string& text = BigFile();
    for (auto _ : state) {
        const CPgnListing listing = ListPgnGames(text);
        benchmark::DoNotOptimize(listing.games.data());
    }
    Figures(state, text);
}
BENCHMARK(BM_ListAThousandGames)->Unit(benchmark::kMillisecond);

// The last game of the file chosen: the others listed, it read.
void BM_ReadTheLastOfAThousandGames(benchmark::State& state)
{
    const std::string& text = BigFile();
    for (auto _ : state) {
        const CPgnGames read = ReadPgnGame(text, FILE_GAMES);
        benchmark::DoNotOptimize(read.games.data());
    }
    Figures(state, text);
}
BENCHMARK(BM_ReadTheLastOfAThousandGames)->Unit(benchmark::kMillisecond);

void BM_ReadFen(benchmark::State& state)
{
    const std::string fen = "r3k2r/pp1n1ppp/2p1pn2/q2p4/2PP4/2N1PN2/PPQ2PPP/R3KB1R w KQkq - 4 10";
    CFenPosition position;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFen(fen, position, error));
}
BENCHMARK(BM_ReadFen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
