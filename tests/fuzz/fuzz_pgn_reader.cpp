// Feeds arbitrary text to the PGN reader and to the FEN reader. Whatever
// the text, the readers end with games or an error of bounded length, and
// what they read holds: every move read is a legal move of the position it
// is played in, the quick listing agrees with the full reading on the games
// both read, one game read alone is that game, and a position read writes
// a FEN that reads back as the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "notation/fen.h"
#include "notation/fen_reader.h"
#include "notation/pgn_reader.h"
#include "notation/uci_move.h"

namespace {

// Longer than any error the readers make: two cut names, a move label and
// a reason naming a cut word.
const size_t MAX_ERROR_TEXT = 512;

void Check(bool holds)
{
    if (!holds)
        abort();
}

void CheckError(const std::optional<CPgnError>& error)
{
    if (error)
        Check(PgnErrorText(*error).size() <= MAX_ERROR_TEXT);
}

// Every move is legal where it is played; the game as written plays them.
void CheckMoves(const CPgnGame& game)
{
    CFenPosition position = game.start;
    for (const CPgnMove& move : game.moves) {
        Check(IsLegalUciMove(position.board, move.move));
        PlayPgnMove(position, move);
    }
}

void CheckFen(const std::string& text)
{
    CFenPosition position;
    std::string error;
    for (const EWaitingSideInCheck rule :
         {EWaitingSideInCheck::kRefused, EWaitingSideInCheck::kAccepted}) {
        if (!ReadFen(text, position, error, rule)) {
            Check(!error.empty() && error.size() <= MAX_ERROR_TEXT);
            continue;
        }
        const std::string fen = BuildFen(position.board, position.clocks);
        CFenPosition again;
        Check(ReadFen(fen, again, error, rule));
        Check(BuildFen(again.board, again.clocks) == fen);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const CPgnGames read = ReadPgnGames(text);
    CheckError(read.error);
    for (const CPgnGame& game : read.games)
        CheckMoves(game);

    const CPgnListing listing = ListPgnGames(text);
    CheckError(listing.error);
    // The listing judges no move: it goes at least as far.
    Check(listing.games.size() >= read.games.size());
    if (!read.error)
        Check(!listing.error && listing.games.size() == read.games.size());
    for (size_t i = 0; i < read.games.size(); ++i) {
        Check((size_t)listing.games[i].plies == read.games[i].moves.size());
        Check(listing.games[i].result == read.games[i].result);
        Check(listing.games[i].tags.size() == read.games[i].tags.size());
    }

    if (!read.games.empty()) {
        const CPgnGames first = ReadPgnGame(text, 1);
        Check(!first.error && first.games.size() == 1);
        Check(first.games[0].moves.size() == read.games[0].moves.size());
    }

    CheckFen(text);
    CheckFen(text.substr(0, text.find('\n')));
    return 0;
}
