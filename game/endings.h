#ifndef GAME_ENDINGS_H
#define GAME_ENDINGS_H

#include <string>

#include "chess/board.h"

// The endings of a game by the Laws of chess, and the one event after which
// no ending is judged any more.
enum class EEnding {
    kCheckmate,             // colour: the side that wins
    kStalemate,             // colour: the side that has no move
    kInsufficientMaterial,  // dead position: no sequence of moves can mate
    kSeventyFiveMoves,      // 150 half-moves without a capture or a pawn move
    kFivefoldRepetition,    // the same position for the fifth time
    kFiftyMoveClaim,        // 100 half-moves without a capture or a pawn move
    kThreefoldClaim,        // the same position for the third time
    kNoLongerChess,         // colour: the side at fault; detail: what is wrong
    kSheetFull,             // the scoresheet holds all it can; detail: of what
    kFlagFall,              // colour: the side whose time is up; the other wins
    kFlagFallDrawn,         // colour: the side whose time is up; the other cannot checkmate
};

struct CEnding {
    EEnding kind = EEnding::kCheckmate;
    int colour = COLOUR_NONE;
    std::string detail;
};

// The line announcing an ending:
//   "Checkmate: white wins."
//   "Stalemate: black has no move; the game is drawn."
//   "Draw: insufficient material."
//   "Draw: seventy-five moves without a capture or a pawn move."
//   "Draw: fivefold repetition."
//   "Fifty-move rule: a draw may be claimed."
//   "Threefold repetition: a draw may be claimed."
//   "No longer chess: white has no king."  (from here on no ending is judged)
//   "Scoresheet full: 20000 moves recorded; the moves after them are not judged."
//   "White's time is up: black wins."           (the texts of flag_fall.h)
std::string EndingText(const CEnding& ending);

// The ending stops judging for good: a position no longer chess, a full sheet.
bool StopsJudging(const CEnding& ending);

// The ending draws the game by the counters, whatever the players do
// (fivefold repetition, seventy-five moves), while moves the rules allow
// may still follow: moves after it, which the windows still play, are a
// new game, whose result no mate of theirs can contradict. (A mate or a
// stalemate leaves no such move, and after a dead position no mate can
// follow.)
bool IsAutomaticDraw(const CEnding& ending);

// The ending is over the game, while moves the rules allow may still
// follow (the windows go on): an automatic draw, or a flag fall. The moves
// after it are a new game.
bool EndsTheGame(const CEnding& ending);

// The result an ending gives the game: "1-0", "0-1" or "1/2-1/2"; null for
// one that leaves it undecided (a draw that may be claimed, a position no
// longer chess, a full sheet).
const char* EndingResult(const CEnding& ending);

// The draws that the count of half-moves without a capture or a pawn move
// brings: the game is drawn after seventy-five moves (150 half-moves), and
// a draw may be claimed after fifty (100), until the seventy-five moves
// have come.
bool IsSeventyFiveMoves(int halfMoves);
bool IsFiftyMoveClaim(int halfMoves);

// Dead position by lack of material: king against king; king and bishop or
// king and knight against king; kings and bishops only, every bishop on
// squares of one colour.
bool IsInsufficientMaterial(const CBoard& board);

// What makes the position no longer one of a game of chess, or an empty
// text when it is one: a side without its king or with more than one
// ("white has no king", "white has 2 kings"), a pawn on the first or last
// row ("a white pawn stands on a8, on the first or last row"), or the side
// not to move in check, whose king could be taken ("white is in check
// although it is black's turn"). Positions reached by legal moves always
// pass; moves forced on a board (a Ctrl-forced move, a peer's unchecked
// one) can break each rule. The side at fault goes to *side when given.
std::string NoLongerChessReason(const CBoard& board, int* side = nullptr);

// The same as an ending of kind kNoLongerChess, its colour the side at
// fault; false when the position is one of chess.
bool FindNoLongerChess(const CBoard& board, CEnding& out);

#endif
