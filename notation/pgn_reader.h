#ifndef NOTATION_PGN_READER_H
#define NOTATION_PGN_READER_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "notation/fen_reader.h"
#include "notation/uci_move.h"

// Reading the games of a PGN text: ours (PgnText) and other programs'.

// A tag pair, its value unescaped.
struct CPgnTag {
    std::string name;
    std::string value;
};

// One move of a game's main line.
struct CPgnMove {
    std::string san;  // as written, check marks included, annotations (!, ?) left out
    // As the board carries it out: the squares, and for a promotion the
    // kind it makes (KIND_KNIGHT to KIND_QUEEN), -1 for any other move.
    CUciMove move;
    // The comments after it, in order, each as the lexer gives it (one
    // space for each run of blanks): "[%clk 0:04:57]".
    std::vector<std::string> comments;
};

// A game read in full: its moves judged, move by move, from its start.
struct CPgnGame {
    std::vector<CPgnTag> tags;  // in the order written
    // The initial position, or the one of its FEN tag.
    CFenPosition start;
    std::vector<std::string> comments;  // those before its first move
    std::vector<CPgnMove> moves;
    std::string result;  // "1-0", "0-1", "1/2-1/2", "*"; empty when the movetext has none
};

// A game as a list of games shows it: its moves are counted, not judged.
struct CPgnGameSummary {
    std::vector<CPgnTag> tags;
    std::string result;  // as in CPgnGame
    int plies = 0;       // the moves of its main line
};

// What stopped the reading of a PGN text.
struct CPgnError {
    int game = 0;  // the game's number in the text, from 1; 0 for the text as a whole
    std::string white = "?", black = "?";  // its White and Black tags, once read
    std::string move;                      // "14." or "14...": the move being read; empty
                                           // outside the movetext
    int line = 0;                          // the line of the text, from 1; 0 for the whole
    std::string what;                      // "Nf6 is not a legal move"
};

// The error as a line for the user:
//   "Game 2 (Anna - Ben), move 14..., line 37: Nf6 is not a legal move"
//   "Game 1 (? - ?), line 3: tag Event has no value in double quotes"
std::string PgnErrorText(const CPgnError& error);

// The games read, up to an error if one stopped the reading.
struct CPgnGames {
    std::vector<CPgnGame> games;
    std::optional<CPgnError> error;
};

struct CPgnListing {
    std::vector<CPgnGameSummary> games;
    std::optional<CPgnError> error;
};

// The largest PGN text read: a bigger one is refused whole.
const size_t MAX_PGN_BYTES = 16 * 1024 * 1024;
// The most tags a game may have, and the deepest variations may nest.
const int MAX_PGN_TAGS = 256;
const int MAX_VARIATION_DEPTH = 64;

// Reads every game of text, in order. Each game is its tags, then its
// movetext up to its result token (or up to the next game's tags, or the
// end of the text, when it has none). Its start is the initial position, or
// the one of its FEN tag when it has one (SetUp "1" goes with it); its moves of the main
// line are read in standard algebraic notation against the position they
// are played in (ReadSan). Move numbers, periods, NAGs ($1), annotations
// (!, ?), variations (nested), escape lines (%) and tags other than SetUp
// and FEN are passed over; comments are kept. Stops at the first error: a
// text over MAX_PGN_BYTES, one that is not PGN (a token the lexer refuses,
// a bad tag, a variation not closed), a FEN tag that is no position
// (ReadFen, which here accepts the side not to move in check: a record of
// ours goes on from such a position after a forced move), SetUp "1" without a FEN tag, a move that
// is not a legal move (ReadSan), a game of more than MAX_RECORDED_PLIES moves, or more than
// MAX_PGN_TAGS tags, or variations nested deeper than MAX_VARIATION_DEPTH.
// The games read before the error are kept.
CPgnGames ReadPgnGames(const std::string& text);

// Reads game number (from 1) of text in full, and the games before it only
// as ListPgnGames does; games holds it alone. An error in the games before
// it, or a text with fewer games, stops the reading.
CPgnGames ReadPgnGame(const std::string& text, int number);

// Lists the games of text quickly: their tags and results, and the moves
// of their main lines counted, not read against their positions. Its errors
// are those of ReadPgnGames but for the moves' own.
CPgnListing ListPgnGames(const std::string& text);

// Carries a move read out on position, as the boards of a game do: its
// promotion kind for this move only, the counters counting it, the turn
// passing. From a game's start, its moves in turn give each position of it.
void PlayPgnMove(CFenPosition& position, const CPgnMove& move);

// The first tag named name, or null.
const CPgnTag* FindPgnTag(const std::vector<CPgnTag>& tags, const std::string& name);

#endif
