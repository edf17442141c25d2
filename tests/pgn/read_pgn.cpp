// Reads a PGN file with our reader and prints one line per game, in one of
// the two forms the PGN checks compare:
//   game N: P plies, result R, fen F        (the default; as check_pgn.sh)
//   game N: M1 M2 ... | fen F               (--moves: the moves in coordinates)
// F is the position reached, its en passant square written only where a
// capture is possible. Exits 1, naming the error, when the file does not
// read whole.
//
//   read_pgn [--moves] FILE

#include <iostream>
#include <string>

#include "game/position_key.h"
#include "notation/pgn_file.h"
#include "notation/pgn_reader.h"

int main(int argc, char** argv)
{
    const bool moves = argc == 3 && std::string(argv[1]) == "--moves";
    if (argc != 2 && !moves) {
        std::cerr << "usage: read_pgn [--moves] FILE\n";
        return 2;
    }
    std::string text, error;
    if (!LoadPgnFile(argv[argc - 1], text, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const CPgnGames read = ReadPgnGames(text);
    int number = 0;
    for (const CPgnGame& game : read.games) {
        CFenPosition position = game.start;
        std::string played;
        for (const CPgnMove& move : game.moves) {
            played += " " + UciMoveText(move.move.move, move.move.promotion);
            PlayPgnMove(position, move);
        }
        std::cout << "game " << ++number << ":";
        if (moves)
            std::cout << played << " |";
        else
            std::cout << " " << game.moves.size() << " plies, result " << game.result << ",";
        std::cout << " fen " << PositionFen(position.board, position.clocks, position.passed)
                  << "\n";
    }
    if (read.error) {
        std::cout << PgnErrorText(*read.error) << "\n";
        return 1;
    }
    return 0;
}
