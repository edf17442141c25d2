#include "game/pgn_writer.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "game/clock_text.h"
#include "notation/tag_value.h"

namespace {

const size_t LINE_WIDTH = 79;  // movetext lines stay under 80 columns

// One game of the record: the moves from its starting position up to the
// move that ends it.
struct CPgnGame {
    std::string fen;                       // empty for the initial position
    std::vector<CEnding> opening;          // endings its starting position brought about
    std::vector<const CSheetMove*> moves;  // legal moves only
    std::string closing;                   // the comment that ends it, if any
};

const char GOES_ON[] = "the game goes on from the position reached, in the next record.";

std::vector<CPgnGame> SplitGames(const CScoresheet& sheet)
{
    std::vector<CPgnGame> games(1);
    games.back().fen = sheet.StartFen();
    games.back().opening = sheet.StartEndings();
    // The game was over after the last move (EndsTheGame), or at the start.
    const CSheetMove* drawn = nullptr;
    bool overAtStart = false;
    for (const CEnding& ending : sheet.StartEndings())
        overAtStart = overAtStart || EndsTheGame(ending);
    for (const CSheetMove& entry : sheet.Moves()) {
        const CEnding* stop = nullptr;
        for (const CEnding& ending : entry.endings)
            if (StopsJudging(ending))
                stop = &ending;
        if (stop
            && (stop->kind == EEnding::kNoLongerChess || entry.status != EMoveStatus::kLegal)) {
            // The move cannot stand in movetext.
            games.back().closing =
                MoveLine(entry) + "; " + EndingText(*stop) + " The record ends here.";
            break;
        }
        if (entry.status == EMoveStatus::kRefused) {
            games.back().closing = MoveLine(entry) + "; " + GOES_ON;
            CPgnGame next;
            next.fen = entry.fenAfter;
            next.opening = entry.endings;
            games.push_back(next);
            drawn = nullptr;
            overAtStart = false;
            continue;
        }
        if (drawn || overAtStart) {
            // The game was over; the moves after it are the next one.
            games.back().closing = std::string("T") + (GOES_ON + 1);
            CPgnGame next;
            next.fen = drawn ? drawn->fenAfter : sheet.StartFen();
            games.push_back(next);
            drawn = nullptr;
            overAtStart = false;
        }
        games.back().moves.push_back(&entry);
        for (const CEnding& ending : entry.endings)
            if (EndsTheGame(ending))
                drawn = &entry;
        if (stop) {
            games.back().closing = "The record ends here.";
            break;
        }
    }
    return games;
}

// The result of the first ending that decides the game.
std::string GameResult(const CPgnGame& game)
{
    for (const CEnding& ending : game.opening)
        if (EndingResult(ending))
            return EndingResult(ending);
    for (const CSheetMove* entry : game.moves)
        for (const CEnding& ending : entry->endings)
            if (EndingResult(ending))
                return EndingResult(ending);
    return "*";
}

// Every tag value goes through PgnTagValue: those from outside may hold
// anything, and ours pass unchanged.
void Tag(std::ostringstream& out, const char* name, const std::string& value)
{
    out << '[' << name << " \"" << PgnTagValue(value) << "\"]\n";
}

// Words of movetext, wrapped into lines of at most LINE_WIDTH columns.
// Comments that follow one another become one: a reader takes a single
// comment between two moves.
class CMovetext {
public:
    void Word(const std::string& word)
    {
        FlushComment();
        Put(word);
    }
    void Comment(const std::string& comment) { pending += (pending.empty() ? "" : " ") + comment; }
    // A comment's part that is never broken across lines ("[%clk 0:04:57]").
    void Unbroken(const std::string& part)
    {
        std::string joined = part;
        for (char& c : joined)
            if (c == ' ')
                c = NO_BREAK;
        Comment(joined);
    }
    std::string Text()
    {
        FlushComment();
        return text + line + "\n";
    }

private:
    void Put(const std::string& word)
    {
        if (!line.empty() && line.size() + 1 + word.size() > LINE_WIDTH) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The comment waiting, split into words so that it wraps like the moves.
    void FlushComment()
    {
        if (pending.empty())
            return;
        std::istringstream in(pending);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        pending.clear();
        if (words.empty())
            return;
        words.front() = "{" + words.front();
        words.back() += "}";
        for (std::string& word : words) {
            for (char& c : word)
                if (c == NO_BREAK)
                    c = ' ';
            Put(word);
        }
    }

    // Stands for a blank within an unbroken part: no text of a comment
    // holds it (they are of our own making, and printable).
    static constexpr char NO_BREAK = '\x01';

    std::string text;
    std::string line;
    std::string pending;  // the comment to write before the next word
};

void WriteGame(std::ostringstream& out, const CPgnGame& game, const CPgnTags& tags)
{
    const std::string result = GameResult(game);
    Tag(out, "Event", tags.event);
    Tag(out, "Site", tags.site);
    Tag(out, "Date", tags.date);
    Tag(out, "Round", tags.round);
    Tag(out, "White", tags.white);
    Tag(out, "Black", tags.black);
    Tag(out, "Result", result);
    if (!tags.whiteType.empty())
        Tag(out, "WhiteType", tags.whiteType);
    if (!tags.blackType.empty())
        Tag(out, "BlackType", tags.blackType);
    if (!tags.timeControl.empty())
        Tag(out, "TimeControl", tags.timeControl);
    if (!game.fen.empty()) {
        Tag(out, "SetUp", "1");
        Tag(out, "FEN", game.fen);
    }
    out << '\n';

    CMovetext movetext;
    for (const CEnding& ending : game.opening)
        movetext.Comment(EndingText(ending));
    bool numberDue = true;  // a black move after a comment, or first, is numbered too
    for (const CSheetMove* entry : game.moves) {
        if (entry->colour == COLOUR_WHITE)
            movetext.Word(std::to_string(entry->number) + ".");
        else if (numberDue)
            movetext.Word(std::to_string(entry->number) + "...");
        movetext.Word(entry->text);
        if (entry->times)
            movetext.Unbroken(ClockComment(entry->times->Of(entry->sender)));
        numberDue = entry->times || !entry->endings.empty();
        for (const CEnding& ending : entry->endings)
            movetext.Comment(EndingText(ending));
    }
    if (!game.closing.empty())
        movetext.Comment(game.closing);
    movetext.Word(result);
    out << movetext.Text() << '\n';
}

}  // namespace

std::string PgnDate(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

std::string PgnText(const CScoresheet& sheet, const CPgnTags& tags)
{
    std::ostringstream out;
    for (const CPgnGame& game : SplitGames(sheet))
        WriteGame(out, game, tags);
    return out.str();
}
