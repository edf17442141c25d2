/*
 * Reads a record back into a game that can go on, by playing it again on a scoresheet. The parsed
 * games go one after the other to a CRecordReplay, whose single sheet runs through them all: each
 * move's status and each later game's starting FEN must agree with that sheet, and the moves are
 * collected on the way. A check that does not hold throws CResumeError, so a game is returned
 * whole or not at all. PlayResumedMoves then repeats the collected moves on a CGameRecord, with
 * the same promotion kinds and senders.
 */
#include "game/resumable_record.h"

#include <regex>

#include "game/endings.h"
#include "game/scoresheet.h"
#include "notation/notation.h"
#include "notation/pgn_file.h"
#include "notation/pgn_reader.h"

namespace {

// What the writer puts after a refused move that ends a game of the record
// (the move's line, MoveLine, comes before it).
const char GOES_ON[] = "; the game goes on from the position reached, in the next record.";
// What the writer puts at the end of a record that stops (the position is
// no longer chess, the sheet is full).
const char ENDS_HERE[] = "The record ends here.";

// A refused move as the closing comment of its game names it, at the end.
const std::regex FORCED_MOVE(
    "(^|\\s)([0-9]+)(\\.|\\.\\.\\.) ([a-h][1-8][a-h][1-8][nbrq]?)"
    " \\((forced: not a legal move|out of turn: sent by (white|black))\\)$");

// The length is compared first: for a text shorter than end, text.size() - size would wrap round.
bool EndsWith(const std::string& text, const char* end)
{
    const size_t size = std::char_traits<char>::length(end);
    return text.size() >= size && text.compare(text.size() - size, size, end) == 0;
}

// A tag that is present but empty gives its empty value; absent is used only when there is no such
// tag.
std::string TagOr(const std::vector<CPgnTag>& tags, const char* name, const std::string& absent)
{
    const CPgnTag* tag = FindPgnTag(tags, name);
    return tag ? tag->value : absent;
}

// Plays the games of a record again on a scoresheet, one after the other,
// as ReadResumableText says; the moves go to the game. The texts it throws
// name the game and the move.
class CRecordReplay {
public:
    CRecordReplay(const std::vector<CPgnGame>& recordGames, CResumableGame& into)
        : games(recordGames), game(into)
    {
    }

    void Run()
    {
        if (games.empty())
            throw CResumeError("it holds no game");
        const CPgnGame& first = games.front();
        // The first game's tags stand for the whole record. A missing one keeps the default of
        // CPgnTags, so a record without Round has "?".
        game.tags.event = TagOr(first.tags, "Event", game.tags.event);
        game.tags.site = TagOr(first.tags, "Site", game.tags.site);
        game.tags.date = TagOr(first.tags, "Date", game.tags.date);
        game.tags.round = TagOr(first.tags, "Round", game.tags.round);
        game.tags.white = TagOr(first.tags, "White", game.tags.white);
        game.tags.black = TagOr(first.tags, "Black", game.tags.black);
        game.tags.whiteType = TagOr(first.tags, "WhiteType", "");
        game.tags.blackType = TagOr(first.tags, "BlackType", "");
        for (size_t index = 0; index < games.size(); ++index)
            ReplayGame(index);
        game.turn = sheet.Board().turn;
    }

private:
    // "Game 2 (Anna - Ben)", then ", move 14..." when a move is named.
    std::string Named(size_t index, const std::string& move = "") const
    {
        const std::vector<CPgnTag>& tags = games[index].tags;
        std::string text = "Game " + std::to_string(index + 1) + " (" + TagOr(tags, "White", "?")
                           + " - " + TagOr(tags, "Black", "?") + ")";
        return move.empty() ? text : text + ", move " + move;
    }

    [[noreturn]] void Fail(size_t index, const std::string& move, const std::string& why) const
    {
        throw CResumeError(Named(index, move) + ": " + why);
    }

    // The move number the sheet is at, as a move is named: "14." or "14...".
    std::string Due() const
    {
        // With White's 14th move last on the sheet this gives "14...", and after Black's reply
        // "15.".
        return std::to_string(NextNumber()) + (sheet.Board().turn == COLOUR_WHITE ? "." : "...");
    }
    int NextNumber() const
    {
        if (sheet.Moves().empty())
            return 1;
        const CSheetMove& last = sheet.Moves().back();
        return last.colour == COLOUR_WHITE ? last.number : last.number + 1;
    }

    static std::string MoveName(const CSheetMove& entry)
    {
        return std::to_string(entry.number) + (entry.colour == COLOUR_WHITE ? "." : "...");
    }

    // Plays one move on the sheet as the windows did; its entry must have
    // the status the record gave it, and bring about nothing that ends the
    // game.
    void Play(size_t index, const CResumedMove& resumed, EMoveStatus expected,
              const std::string& text)
    {
        // Taken before the move, because Due reads the sheet's last entry and the side to move,
        // which playing can change.
        const std::string due = Due();
        const size_t before = sheet.Moves().size();
        sheet.Play(resumed.move.move, ResumedPromotionKind(resumed), resumed.sender);
        // An unchanged count means the sheet did not take the move at all. That is not the same as
        // a refused move, which gets an entry of its own with the status kRefused.
        if (sheet.Moves().size() == before)
            Fail(index, due, "the record ends before " + text);
        const CSheetMove& entry = sheet.Moves().back();
        if (entry.status != expected)
            Fail(index, MoveName(entry),
                 expected == EMoveStatus::kLegal
                     ? text + " is not a move the game's boards play as legal"
                     : text + " is a legal move, not the refused move the record names");
        // Added before the endings are checked: a failure below throws, and the partly filled game
        // is dropped with it.
        game.moves.push_back(resumed);
        for (const CEnding& ending : entry.endings) {
            if (StopsJudging(ending))
                Fail(index, MoveName(entry),
                     "the record ends at " + text + " (" + EndingText(ending)
                         + "): the game cannot go on from there");
            if (EndingResult(ending))
                Fail(index, MoveName(entry),
                     "the game is over: " + EndingText(ending) + " It can be opened, not resumed.");
        }
    }

    // The game's last comment: the closing one, when it has one.
    static const std::string* LastComment(const CPgnGame& pgn)
    {
        // A game without moves has its comments on the game itself, as when its first move was the
        // refused one.
        const std::vector<std::string>& comments =
            pgn.moves.empty() ? pgn.comments : pgn.moves.back().comments;
        return comments.empty() ? nullptr : &comments.back();
    }

    // The sheet still stands where the previous game stopped, so the FEN checks must come before
    // any move is played. A game then passes in one of two ways: as the last one, unfinished, or
    // closed by a refused move with another game after it.
    void ReplayGame(size_t index)
    {
        const CPgnGame& pgn = games[index];
        const std::string event = TagOr(pgn.tags, "Event", "?");
        if (event != RECORD_EVENT)
            Fail(index, "",
                 "its Event is \"" + event + "\", not \"" + RECORD_EVENT
                     + "\": only a record of ours can be resumed (it can be opened)");
        const CPgnTag* fen = FindPgnTag(pgn.tags, "FEN");
        if (index == 0 && fen && fen->value != CScoresheet().Fen())
            Fail(index, "",
                 "it starts from a set-up position (its FEN tag), and the game's windows "
                 "start from the initial one");
        if (index > 0 && (!fen || fen->value != sheet.Fen()))
            Fail(index, "",
                 "it does not start from the position game " + std::to_string(index) + " reached ("
                     + sheet.Fen() + ")");
        for (const CPgnMove& move : pgn.moves) {
            CResumedMove resumed;
            resumed.move = move.move;
            resumed.sender = sheet.Board().turn;
            Play(index, resumed, EMoveStatus::kLegal, move.san);
        }
        // The result token of the movetext goes before the Result tag. The replay never calls
        // FlagFell, so a game decided by a flag fall is stopped by this result, not in Play.
        const std::string result = pgn.result.empty() ? TagOr(pgn.tags, "Result", "*") : pgn.result;
        if (result != "*")
            Fail(index, "", "the game is over (" + result + "). It can be opened, not resumed.");

        // The refused move that ends it, when another game follows.
        const std::string* closing = LastComment(pgn);
        if (closing && EndsWith(*closing, ENDS_HERE))
            Fail(index, Due(),
                 "the record stops (\"" + *closing + "\"): the game cannot go on from there");
        const bool forced = closing && EndsWith(*closing, GOES_ON);
        const bool last = index + 1 == games.size();
        // The error names the following game, which exists because this one is not the last.
        if (!forced && !last)
            Fail(index + 1, "",
                 "game " + std::to_string(index + 1)
                     + " does not end with the refused move that would lead to it: "
                       "the games are not one game's record");
        if (!forced)
            return;
        if (last)
            Fail(index, Due(), "the record names a refused move but no game follows it");
        // sizeof counts the terminating zero, hence the - 1. What is left must end with the
        // bracketed reason, as FORCED_MOVE is anchored there.
        const std::string line = closing->substr(0, closing->size() - (sizeof GOES_ON - 1));
        std::smatch named;
        CResumedMove resumed;
        // For "14... e7e5 (out of turn: sent by white)" group 2 is "14", group 3 "...", group 4
        // "e7e5" and group 6 "white".
        if (!std::regex_search(line, named, FORCED_MOVE)
            || !ParseUciMove(named[4].str(), resumed.move))
            Fail(index, Due(), "the refused move that ends the game cannot be read");
        const std::string number = named[2].str() + named[3].str();
        if (number != Due())
            Fail(index, Due(),
                 "the refused move " + number + " " + named[4].str()
                     + " does not stand where the game stopped");
        // Group 6 is matched only for a move out of turn; a forced one counts as sent by the side
        // to move.
        resumed.sender = named[6].matched
                             ? (named[6].str() == "white" ? COLOUR_WHITE : COLOUR_BLACK)
                             : sheet.Board().turn;
        // Played like the others, so that the sheet reaches the position with which the next
        // game's FEN tag is compared.
        Play(index, resumed, EMoveStatus::kRefused, named[4].str());
    }

    const std::vector<CPgnGame>& games;
    CResumableGame& game;
    CScoresheet sheet;
};

}  // namespace

CResumableGame ReadResumableText(const std::string& text)
{
    const CPgnGames read = ReadPgnGames(text);
    if (read.error)
        throw CResumeError(PgnErrorText(*read.error));
    CResumableGame game;
    CRecordReplay(read.games, game).Run();
    return game;
}

CResumableGame ReadResumableRecord(const std::string& path)
{
    const std::string prefix = "Unable to resume " + path + ": ";
    std::string text, error;
    if (!LoadPgnFile(path, text, error))
        throw CResumeError(prefix + error);
    // The inner text names the game and the move but not the file, so it is thrown again with the
    // path in front.
    try {
        return ReadResumableText(text);
    } catch (const CResumeError& failure) {
        throw CResumeError(prefix + failure.message);
    }
}

int ResumedPromotionKind(const CResumedMove& resumed)
{
    return resumed.move.promotion == -1 ? KIND_QUEEN : resumed.move.promotion;
}

std::vector<CPlayedMove> PlayResumedMoves(const CResumableGame& game, CGameRecord& record)
{
    std::vector<CPlayedMove> moves;
    for (const CResumedMove& resumed : game.moves) {
        // The entry is added first because PlayUnwritten fills it in place.
        moves.emplace_back();
        record.PlayUnwritten(resumed.move.move, ResumedPromotionKind(resumed), resumed.sender,
                             moves.back());
    }
    return moves;
}
