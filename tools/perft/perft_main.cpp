// Prints the number of move sequences of each depth from the initial
// position: "perft 4" prints depths 1 to 4.
#include <cstdlib>
#include <iostream>

#include "chess/board.h"
#include "tools/perft/perft.h"

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long maxDepth = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 2 || *end != '\0' || maxDepth < 1 || maxDepth > 8) {
        std::cerr << "usage: perft DEPTH   (DEPTH from 1 to 8)\n";
        return 2;
    }
    const CBoard board;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        const PerftCount count = Perft(board, depth);
        std::cout << "depth " << depth << ": " << count.leaves << std::endl;
    }
    return 0;
}
