// Writes random legal games into one PGN file in the styles other programs
// write, for independent readers to read as ours does: comments (clock
// comments among them), NAGs, annotations, variations (nested, each of legal
// moves), castling in digits, promotions without "=", move numbers with and
// without a blank, check marks left out, starts from a FEN. Beside it, the
// line per game that read_pgn --moves must print for it: the main line's
// moves in coordinates and the position reached.
//
//   cross_games FOLDER GAMES SEED     (writes FOLDER/games.pgn, FOLDER/games.expected)

#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "chess/legal_moves.h"
#include "chess/mover_state.h"
#include "chess/promotion.h"
#include "fixtures/random_games.h"
#include "game/position_key.h"
#include "notation/en_passant.h"
#include "notation/fen.h"
#include "notation/play_move.h"
#include "notation/san.h"

namespace {

const size_t LINE_WIDTH = 79;

class CWriter {
public:
    explicit CWriter(std::mt19937& source) : random(source) {}

    bool Chance(int percent)
    {
        return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // Words wrapped into lines.
    void Word(const std::string& word)
    {
        if (!line.empty() && line.size() + 1 + word.size() > LINE_WIDTH) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    std::string Take()
    {
        std::string all = text + line + "\n";
        text.clear();
        line.clear();
        return all;
    }

    // The move in standard algebraic notation, written as some programs
    // do: castling in digits, a promotion without "=", no check mark.
    std::string San(const CBoard& board, const CUciMove& move)
    {
        CBoard before = board;
        if (move.promotion >= 0)
            before.promotion = move.promotion;
        CBoard after = before;
        after.ApplyMove(move.move);
        PassTurn(after);
        std::string san = SanText(before, move.move, MoverState(after));
        if (san.compare(0, 3, "O-O") == 0 && Chance(30))
            for (char& c : san)
                c = c == 'O' ? '0' : c;
        const size_t equals = san.find('=');
        if (equals != std::string::npos && Chance(30))
            san.erase(equals, 1);
        if ((san.back() == '+' || san.back() == '#') && Chance(20))
            san.pop_back();
        return san;
    }

    // Writes a move of board: its number (white's always, black's after an
    // interruption or first), glued to it or not ("12.e4", "12. e4"), the
    // move, and what may follow it: an annotation, a NAG, a comment. True
    // when something after it interrupts the moves.
    bool Move(const CBoard& board, const CMoveClocks& clocks, const CUciMove& move,
              bool interrupted)
    {
        static const char* const ANNOTATIONS[] = {"!", "?", "!!", "??", "!?", "?!"};
        std::string number;
        if (board.turn == COLOUR_WHITE)
            number = std::to_string(clocks.moveNumber) + ".";
        else if (interrupted)
            number = std::to_string(clocks.moveNumber) + "...";
        std::string san = San(board, move);
        if (Chance(8))
            san += ANNOTATIONS[Pick(6)];
        if (!number.empty() && Chance(30))
            san = number + san;
        else if (!number.empty())
            Word(number);
        Word(san);
        bool after = false;
        if (Chance(8)) {
            Word("$" + std::to_string(1 + Pick(20)));
            after = true;
        }
        if (Chance(10)) {
            Word("{[%clk 0:0" + std::to_string(Pick(10)) + ":" + std::to_string(10 + Pick(50))
                 + "]}");
            after = true;
        } else if (Chance(5)) {
            Word("{A comment over\nlines, with (brackets) and 1-0 inside.}");
            after = true;
        }
        return after;
    }

    // A variation in place of move from board: another legal move, perhaps
    // an answer, perhaps a variation of its own.
    void Variation(const CBoard& board, const CMoveClocks& clocks, const CUciMove& move, int depth)
    {
        std::vector<CUciMove> others;
        ForEachLegalMove(board, board.turn, [&](const CMove& m) {
            if (m.from == move.move.from && m.to == move.move.to)
                return;
            CUciMove other;
            other.move = m;
            other.promotion = IsPromotion(board, m) ? KIND_KNIGHT + Pick(4) : -1;
            others.push_back(other);
        });
        if (others.empty())
            return;
        Word("(");
        CBoard at = board;
        CMoveClocks atClocks = clocks;
        CUciMove played = others[Pick((int)others.size())];
        bool interrupted = true;
        const int plies = 1 + Pick(3);
        for (int ply = 0; ply < plies; ++ply) {
            interrupted = Move(at, atClocks, played, interrupted);
            if (depth < 2 && Chance(25)) {
                Variation(at, atClocks, played, depth + 1);
                interrupted = true;
            }
            PlayUciMove(at, atClocks, played);
            std::vector<CUciMove> next;
            ForEachLegalMove(at, at.turn, [&](const CMove& m) {
                CUciMove answer;
                answer.move = m;
                answer.promotion = IsPromotion(at, m) ? KIND_QUEEN : -1;
                next.push_back(answer);
            });
            if (next.empty())
                break;
            played = next[Pick((int)next.size())];
        }
        Word(")");
    }

private:
    std::mt19937& random;
    std::string text;
    std::string line;
};

// A game's text and the line read_pgn --moves must print for it.
struct CWrittenGame {
    std::string pgn;
    std::string expected;
};

CWrittenGame WriteGame(CWriter& writer, int number, const std::vector<CGamePly>& plies, size_t from)
{
    CWrittenGame written;
    std::string tags = "[Event \"Generated\"]\n[Site \"Here\"]\n[Date \"2026.01.0"
                       + std::to_string(1 + number % 9) + "\"]\n[Round \"" + std::to_string(number)
                       + "\"]\n[White \"White " + std::to_string(number) + "\"]\n[Black \"Black "
                       + std::to_string(number) + "\"]\n";
    CBoard board = from < plies.size() ? plies[from].before : CBoard();
    CMoveClocks clocks = from < plies.size() ? plies[from].clocks : CMoveClocks();
    int passed = PassedSquareShown(board, clocks);
    if (from > 0)
        tags += "[SetUp \"1\"]\n[FEN \"" + BuildFen(board, clocks) + "\"]\n";
    std::string moves;
    bool interrupted = true;
    for (size_t i = from; i < plies.size(); ++i) {
        const CUciMove& move = plies[i].move;
        interrupted = writer.Move(board, clocks, move, interrupted);
        if (writer.Chance(6)) {
            writer.Variation(board, clocks, move, 0);
            interrupted = true;
        }
        moves += " " + UciMoveText(move.move, move.promotion);
        passed = PassedSquare(board, move.move);
        PlayUciMove(board, clocks, move);
    }
    const EMoverState state = MoverState(board);
    const std::string result = state == EMoverState::kCheckmated
                                   ? (board.turn == COLOUR_WHITE ? "0-1" : "1-0")
                               : state == EMoverState::kStalemated ? "1/2-1/2"
                                                                   : "*";
    writer.Word(result);
    written.pgn = tags + "[Result \"" + result + "\"]\n\n" + writer.Take() + "\n";
    written.expected = "game " + std::to_string(number) + ":" + moves + " | fen "
                       + PositionFen(board, clocks, passed) + "\n";
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: cross_games FOLDER GAMES SEED\n";
        return 2;
    }
    const std::string folder = argv[1];
    const int games = std::stoi(argv[2]);
    std::mt19937 random((unsigned)std::stoul(argv[3]));
    CWriter writer(random);
    std::ofstream pgn(folder + "/games.pgn"), expected(folder + "/games.expected");
    for (int number = 1; number <= games; ++number) {
        const std::vector<CGamePly> plies = RandomGame(random, 40 + writer.Pick(160));
        // One game in four starts from one of its own positions.
        const size_t from =
            writer.Chance(25) && !plies.empty() ? (size_t)writer.Pick((int)plies.size()) : 0;
        const CWrittenGame game = WriteGame(writer, number, plies, from);
        pgn << game.pgn;
        expected << game.expected;
    }
    return pgn && expected ? 0 : 1;
}
