#include "programs/launcher/replayed_game.h"

#include "game/game_record.h"
#include "game/resumable_record.h"
#include "notation/fen.h"
#include "notation/pgn_file.h"
#include "notation/pgn_reader.h"
#include "programs/launcher/child_program.h"

namespace {

std::string TagOf(const std::vector<CPgnTag>& tags, const char* name)
{
    const CPgnTag* tag = FindPgnTag(tags, name);
    return tag ? tag->value : "?";
}

// A record of ours, whole: its games follow one another (ReadRecordedText).
CReplayedGame OurGame(const std::string& text, const CPgnListing& listing,
                      const std::string& prefix)
{
    CResumableGame recorded;
    try {
        recorded = ReadRecordedText(text);
    } catch (const CResumeError& failure) {
        throw CLaunchError(prefix + failure.message);
    }
    CReplayedGame replayed;
    replayed.white = recorded.tags.white;
    replayed.black = recorded.tags.black;
    // The result of the first game of the record that has one: the game's.
    replayed.result = "*";
    for (const CPgnGameSummary& game : listing.games)
        if (game.result != "*" && !game.result.empty()) {
            replayed.result = game.result;
            break;
        }
    for (const CResumedMove& move : recorded.moves) {
        replayed.moves.push_back(move.move);
        replayed.senders.push_back(move.sender);
    }
    return replayed;
}

}  // namespace

CReplayedGame ReadReplayedGame(const std::string& path, int number)
{
    const std::string prefix = "Unable to open " + path + ": ";
    std::string text, error;
    if (!LoadPgnFile(path, text, error))
        throw CLaunchError(prefix + error);
    const CPgnListing listing = ListPgnGames(text);
    if (!listing.error && !listing.games.empty()
        && TagOf(listing.games.front().tags, "Event") == RECORD_EVENT) {
        if (number != 1)
            throw CLaunchError(prefix
                               + "a record of ours is one game, replayed whole (its games follow "
                                 "one another): --game has no meaning with it");
        return OurGame(text, listing, prefix);
    }
    const CPgnGames read = ReadPgnGame(text, number);
    if (read.error)
        throw CLaunchError(prefix + PgnErrorText(*read.error));
    const CPgnGame& game = read.games.front();
    CReplayedGame replayed;
    replayed.white = TagOf(game.tags, "White");
    replayed.black = TagOf(game.tags, "Black");
    replayed.result = game.result.empty() ? "*" : game.result;
    if (BuildFen(game.start.board, game.start.clocks) != BuildFen(CBoard(), CMoveClocks()))
        throw CLaunchError(prefix + "Game " + std::to_string(number) + " (" + replayed.white
                           + " - " + replayed.black
                           + ") starts from a set-up position (its FEN tag), and a watch window "
                             "shows a game from the initial one");
    for (const CPgnMove& move : game.moves) {
        replayed.senders.push_back(replayed.moves.size() % 2 == 0 ? COLOUR_WHITE : COLOUR_BLACK);
        replayed.moves.push_back(move.move);
    }
    return replayed;
}
