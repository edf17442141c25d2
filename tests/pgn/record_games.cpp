// Writes the records of real games with the game record writer, one file a
// game (a forced move makes two games of one file), and beside each the
// lines that tests/pgn/check_pgn.sh must print for it: the moves, result
// and final position by our rules, for an independent reader to confirm.
//
//   record_games FOLDER

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_record.h"
#include "game/time_control.h"
#include "notation/uci_move.h"
#include "tests/chess/position.h"

namespace {

struct CGame {
    const char* name;
    const char* start;  // FEN-like text (tests/chess/position.h), or "" for the initial position
    int halfMoves;
    int moveNumber;
    std::string moves;  // coordinates; a promotion letter is the kind the board was told to make
    // The players' names, as an engine or a host may give them.
    std::string white = "White player";
    std::string black = "Black player";
    // A game with a clock: its time control ("3+2"), every move taking a
    // second of its sender's time, and the flag of the side to move falling
    // after flagAfter moves (-1: none).
    const char* clock = nullptr;
    int flagAfter = -1;
};

std::string Repeat(const std::string& moves, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += moves;
    return all;
}

// Castles walking along their rows behind locked pawns, out and round
// again: a position stands again every 16 plies.
std::string CastlesWalking(int plies)
{
    const char files[] = "abcdefgh";
    std::string moves;
    for (int i = 0; i < plies; ++i) {
        const int step = i / 2;
        const char row = i % 2 == 0 ? '2' : '7';
        moves += std::string(1, files[step % 8]) + row + files[(step + 1) % 8] + row + " ";
    }
    return moves;
}

std::vector<CGame> Games()
{
    return {
        // Both castlings, en passant, a promotion to a knight by a capture
        // (the board told to make a knight) and one to a queen by a
        // capture, and a mate.
        {"mate_with_everything", "", 0, 1,
         "e2e4 g8f6 e4e5 d7d5 e5d6 d8d6 g1f3 c8g4 f1e2 b8c6 e1g1 e8c8 h2h4 e7e5 h4h5 e5e4 "
         "h5h6 e4f3 h6g7 f3e2 g7h8n e2d1 f1d1 g4d1 d2d4 d8e8 c1e3 f6g4 g2g3 e8e3 h8g6 e3e1 "
         "g1g2 d6d5 f2f3 d5f3 g2h3 e1h1"},
        // Castles told apart by their files, both sides castled short.
        {"castles_told_apart", "", 0, 1,
         "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6 d2d3 d7d6 b1c3 e8g8 c1g5 h7h6 g5h4 g7g5 "
         "h4g3 c8g4 d1d2 d8d7 a1e1 a8e8 c3d5 f6d5 c4d5 c6d4 c2c3 d4f3 g2f3 g4f3 d2e3 d7h3 "
         "d5b7 h3g2"},
        {"white_mates", "", 0, 1, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7"},
        // Comments that follow one another: a mate, then a forced move (the
        // king takes the queen), then the king taken.
        {"endings_in_a_row", "", 0, 1, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7 e8f7 c4f7 a8a7 a7a8"},
        // Two draws claimable after one move: the fiftieth move and the third
        // time of the starting position.
        {"two_draws_at_once", "4k3/8/8/8/8/8/8/4K2R w", 92, 80,
         Repeat("h1h2 e8d8 h2h1 d8e8 ", 2) + "e1d1"},
        {"stalemate", "", 0, 1,
         "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 "
         "b8c8 f7g6 c8e6"},
        // Forced moves: a king's leap, then a move of the wrong side; play
        // goes on legally between them.
        {"forced_moves", "", 0, 1, "e2e4 e7e5 e1e3 b8c6 e3d3 g8f6 f6e4 d7d6 g1f3"},
        {"insufficient_material", "4k3/8/8/8/8/8/3p4/4K3 w", 0, 1, "e1d2 e8d8 d2c3 d8c7"},
        {"bishops_of_one_colour", "4kb2/8/8/8/8/8/3p4/4K1B1 w", 30, 40, "e1d2 f8e7 g1h2"},
        // Draws by the counters; the moves after them are the next game.
        {"fivefold_repetition", "", 0, 1, Repeat("g1f3 g8f6 f3g1 f6g8 ", 4) + "b1c3"},
        {"seventy_five_moves", "4k3/r7/8/pppppppp/PPPPPPPP/8/R7/4K3 w", 90, 60, CastlesWalking(62)},
        {"mate_after_seventy_five_moves", "6k1/5ppp/8/8/8/8/8/R5K1 w", 148, 1, "a1a2 g8h8 a2a8"},
        {"mate_after_fivefold_repetition", "6k1/5ppp/8/8/8/8/R7/6K1 w", 0, 1,
         Repeat("g1h1 g8h8 h1g1 h8g8 ", 4) + "a2a8"},
        {"king_taken", "", 0, 1, "e2e4 e7e5 d1h5 b8c6 h5e8 e8e7 a2a3"},
        {"pawn_walked_back", "", 0, 1, "e2e4 e7e5 a2a1 d7d6"},
        // A forced move that leaves the king of the side that made it in
        // check: no game of chess reaches that position.
        {"check_left_standing", "", 0, 1, "e2e4 d7d5 e1e3 d5d4 a2a3 g8f6"},
        // En passant against a pawn forced two rows on from its third row:
        // the board takes it, the rules do not; then a real one.
        {"en_passant_after_a_forced_advance", "", 0, 1, "e2e3 f7f5 e3e5 f5e4 d2d4 e4d3 g1f3"},
        // Names from outside: quotes, backslashes, control characters,
        // bytes that are not UTF-8, and UTF-8 that is.
        {"names_from_outside", "", 0, 1, "e2e4 e7e5",
         "Evil \"Engine\" \\ 2.0\x1b[2J\tM\xfcller\xc2\x85",
         "\xe8\xb1\xa1\xe6\xa3\x8b \xed\xa0\x80 \xc0\xaf \xf0\x9f\x98"},
        // Timed: each move's time left; black's flag, then the moves the
        // windows still play, a mate among them, are the next game.
        {"flag_then_the_next_game", "", 0, 1,
         "e2e4 e7e5 g1f3 d7d6 f1c4 c8g4 b1c3 g4f3 d1f3 h7h6 "
         "f3f7",
         "White player", "Black player", "3+2", 9},
        {"flag_drawn_then_the_next_game", "4k3/8/8/8/8/8/8/R3K3 b", 0, 1, "e8d7 a1a7 d7e6",
         "White player", "Black player", "0.5+0", 2},
        {"flag_at_the_start", "", 0, 1, "e2e4 e7e5", "White player", "Black player", "1+0", 0},
    };
}

// What the reader must find in each game of the record: the legal moves
// of each game up to the move that ends it (a refused move, or the move
// after a draw by the counters, begins the next), its result and the
// position it reached (the en passant square written only when a capture is
// possible there, as the reader writes it). fens holds the position after
// each recorded move.
std::string Expected(const CScoresheet& sheet, const std::vector<std::string>& fens)
{
    std::ostringstream out;
    const std::string text = PgnText(sheet, CPgnTags());
    int game = 1, plies = 0, clocked = 0;
    std::string fen = sheet.StartFen().empty() ? CScoresheet().Fen() : sheet.StartFen();
    std::vector<std::string> results;
    // The results as written, game by game, from the Result tags.
    for (size_t at = text.find("[Result \""); at != std::string::npos;
         at = text.find("[Result \"", at + 1))
        results.push_back(text.substr(at + 9, text.find('"', at + 9) - at - 9));
    const auto close = [&]() {
        out << "game " << game << ": " << plies << " plies, result " << results.at(game - 1)
            << ", fen " << fen;
        if (clocked > 0)
            out << ", clocks " << clocked;
        out << "\n";
    };
    // The game was over at the last move: drawn by the counters, or a flag.
    bool drawn = false;
    for (const CEnding& ending : sheet.StartEndings())
        drawn = drawn || EndsTheGame(ending);
    for (size_t i = 0; i < sheet.Moves().size(); ++i) {
        const CSheetMove& entry = sheet.Moves()[i];
        bool noLongerChess = false;
        for (const CEnding& ending : entry.endings)
            noLongerChess = noLongerChess || ending.kind == EEnding::kNoLongerChess;
        if (noLongerChess)
            break;
        if (entry.status == EMoveStatus::kRefused) {
            close();
            ++game;
            plies = clocked = 0;
        } else {
            if (drawn) {
                close();
                ++game;
                plies = clocked = 0;
            }
            ++plies;
            clocked += entry.times ? 1 : 0;
        }
        drawn = false;
        for (const CEnding& ending : entry.endings)
            drawn = drawn || (entry.status == EMoveStatus::kLegal && EndsTheGame(ending));
        fen = fens.at(i);
    }
    close();
    return out.str();
}

int KindOf(const CUciMove& m) { return m.promotion == -1 ? KIND_QUEEN : m.promotion; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: record_games FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (const CGame& game : Games()) {
        const std::string path = folder + "/" + game.name + ".pgn";
        const std::string problem = CheckRecordFolder(path);
        if (!problem.empty()) {
            std::cerr << problem << "\n";
            return 1;
        }
        CPgnTags tags;
        tags.event = game.name;
        tags.white = game.white;
        tags.black = game.black;
        CMoveClocks clocks;
        clocks.halfMoves = game.halfMoves;
        clocks.moveNumber = game.moveNumber;
        const CBoard start = *game.start ? FromFen(game.start) : CBoard();
        std::optional<CTimeControl> control;
        if (game.clock) {
            control = CTimeControl::Parse(game.clock);
            tags.timeControl = control->PgnTag();
        }
        CGameRecord record(tags, path, start, clocks);
        CTimesLeft times;
        if (control)
            times = {control->BaseMs(), control->BaseMs()};
        int plies = 0;
        std::istringstream words(game.moves);
        std::string word;
        std::ofstream lines(folder + "/" + game.name + ".lines");
        std::vector<std::string> fens;
        while (words >> word) {
            CUciMove m;
            if (!ParseUciMove(word, m)) {
                std::cerr << game.name << ": bad move " << word << "\n";
                return 1;
            }
            if (plies++ == game.flagAfter) {
                lines << EndingText(record.FlagFellUnwritten(record.Sheet().Board().turn)) << "\n";
                record.Write();
            }
            const int sender = record.Sheet().Board().turn;
            std::optional<CTimesLeft> left;
            if (control) {
                (sender == COLOUR_WHITE ? times.whiteMs : times.blackMs) +=
                    control->IncrementMs() - 1000;
                left = times;
            }
            for (const std::string& line : record.Play(m.move, KindOf(m), sender, left).Lines())
                lines << line << "\n";
            if (fens.size() < record.Sheet().Moves().size())
                fens.push_back(record.Sheet().Fen());
        }
        std::ofstream(folder + "/" + game.name + ".expected") << Expected(record.Sheet(), fens);
    }
    return 0;
}
