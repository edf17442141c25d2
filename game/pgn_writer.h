#ifndef GAME_PGN_WRITER_H
#define GAME_PGN_WRITER_H

#include <ctime>
#include <string>

#include "game/scoresheet.h"

// The tags of a record that the sheet does not decide (Result is the
// sheet's). Values may hold any bytes: they are written as PgnTagValue
// makes them. "?" stands for unknown.
struct CPgnTags {
    std::string event = "?";
    std::string site = "?";
    std::string date = "????.??.??";
    std::string round = "?";
    std::string white = "?";
    std::string black = "?";
    // "program" for the side a computer plays (the WhiteType and BlackType
    // tags), empty for a side that goes untold: no tag.
    std::string whiteType;
    std::string blackType;
    std::string timeControl;  // the TimeControl tag's value ("300+3"); empty: none
};

// The value of a WhiteType or BlackType tag for a computer's side.
constexpr const char PROGRAM_PLAYER[] = "program";

// A Date tag value, "2026.12.19", for a moment in local time.
std::string PgnDate(std::time_t when);

// The sheet as a PGN record: the Seven Tag Roster, the moves in standard
// algebraic notation wrapped under 80 columns, a comment after each move
// naming each ending it brought about, and the result token. In a game
// with a clock, a TimeControl tag after the Seven Tag Roster, and each
// move's comment starts with the time its sender had left after it, as
// live records give it: {[%clk 0:04:57]} (ClockComment); a flag fall is
// an ending of the move after which it fell, and decides the game as any
// other.
//
// A game's result is that of its first ending that decides it (checkmate,
// stalemate, a dead position, the seventy-five-move rule, fivefold
// repetition), "*" when none has. A move the rules refuse cannot stand in
// movetext: that game ends with a comment naming the move and "*", and the
// record goes on with a new game (the same tags, SetUp
// "1" and the FEN of the position reached). A game drawn by the counters
// (fivefold repetition, seventy-five moves), or decided by a flag fall,
// ends at the move that drew it, or after which the flag fell:
// the moves played after it (the windows go on) are a new game from the
// position reached, as after a refused move. A move after which the
// position is no longer chess ends the record with a comment naming it.
std::string PgnText(const CScoresheet& sheet, const CPgnTags& tags);

#endif
