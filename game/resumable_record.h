#ifndef GAME_RESUMABLE_RECORD_H
#define GAME_RESUMABLE_RECORD_H

#include <string>
#include <vector>

#include "failure/failure.h"
#include "game/game_record.h"
#include "game/pgn_writer.h"
#include "notation/uci_move.h"

// A record that cannot be resumed: the file, the game and the move, and why.
class CResumeError : public CFailure {
public:
    explicit CResumeError(const std::string& text) : CFailure(text) {}
};

// One move of a game to resume, as the windows received it: the squares,
// the kind a promotion made (-1 for any other move), and the side whose
// program sent it (the side to move, but for a move the rules refused).
struct CResumedMove {
    CUciMove move;
    int sender = COLOUR_WHITE;
};

// An unfinished game of ours, read back from its record: its tags and
// every move the windows played, from the initial position, in order.
struct CResumableGame {
    CPgnTags tags;
    std::vector<CResumedMove> moves;
    int turn = COLOUR_WHITE;  // the side to move once they are played
};

// Reads the PGN text of a record of ours (PgnText) as a game to go on
// with. The record is played again on a scoresheet, as the windows played
// it: each game of the record from where the one before it stopped, the
// moves of its main line, then, when another game follows, the move the
// rules refused that ended it (its closing comment names it in
// coordinates, and who sent it when it came out of turn), which must lead
// to the position of the next game's FEN tag.
//
// Throws CResumeError, with a text naming the game (its number and
// players) and the move, for a text the PGN reader refuses (its own error
// text), one without a game, a game not of ours (its Event tag), a first
// game that does not start from the initial position, a game followed by
// one it did not lead to, a game that is over (a result, or an ending that
// decides it: a mate, a stalemate, a draw the players cannot play on from),
// and a record that ends (a position no longer chess, a full sheet).
CResumableGame ReadResumableText(const std::string& text);

// ReadResumableText of the file at path (read with LoadPgnFile: at most
// MAX_PGN_BYTES, a regular file); every error text starts "Unable to resume
// PATH: ".
CResumableGame ReadResumableRecord(const std::string& path);

// The kind a board's promotion field must hold for the move to make the
// piece it made: the move's own kind, a queen for a move that promotes
// nothing.
int ResumedPromotionKind(const CResumedMove& resumed);

// Plays the game's moves on record, as they were played, without writing
// its file: its scoresheet then goes on from where the game stopped.
// Returns what the sheet says of each.
std::vector<CPlayedMove> PlayResumedMoves(const CResumableGame& game, CGameRecord& record);

#endif
