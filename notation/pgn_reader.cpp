#include "notation/pgn_reader.h"

#include <new>
#include <utility>

#include "notation/en_passant.h"
#include "notation/pgn_lexer.h"
#include "notation/recorded_plies.h"
#include "notation/san_reader.h"

namespace {

// The most characters of a player's name that an error shows.
const size_t MAX_SHOWN_NAME = 40;

bool IsResult(const std::string& text)
{
    // Asked of every word: most are moves, told apart by their first letter.
    if (text.empty() || (text[0] != '0' && text[0] != '1' && text[0] != '*'))
        return false;
    return text == "1-0" || text == "0-1" || text == "1/2-1/2" || text == "*";
}

bool IsMoveNumber(const std::string& text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsTagName(const std::string& text)
{
    if (text.empty() || !((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
              || c == '_'))
            return false;
    return true;
}

// A player's name as an error shows it: control characters as blanks, cut
// after MAX_SHOWN_NAME bytes (on a character's first byte) with "...".
std::string ShownName(const std::string& name)
{
    std::string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        if (i >= MAX_SHOWN_NAME && (c & 0xc0) != 0x80)
            return shown + "...";
        shown += c < 0x20 || c == 0x7f ? ' ' : (char)c;
    }
    return shown;
}

// Walks the games of a text one by one, reading each in full or listing it.
class CPgnWalk {
public:
    explicit CPgnWalk(const std::string& text) : lexer(text) {}

    // Walks the next game into into: in full when readInFull is true,
    // otherwise with its moves counted only (into.moves stays empty, moves
    // counts them). Returns false at the end of the text, and on an error
    // (Error()).
    bool Next(bool readInFull, CPgnGame& into, int& moves);
    const std::optional<CPgnError>& Error() const { return error; }
    // The games walked so far.
    int Walked() const { return number; }

private:
    bool Advance();
    bool Fail(const std::string& what, int line);
    bool Fail(const std::string& what) { return Fail(what, token.line); }
    bool ReadTags();
    bool ReadStart();
    bool ReadMovetext();
    bool ReadMove();
    void Keep(const std::string& comment);
    // "14." or "14...": the move being read.
    std::string MoveLabel() const;

    CPgnLexer lexer;
    CPgnToken token;
    // The token after a game's result is the next game's first: it is read
    // once that game has started, and what is wrong with it is that game's.
    bool tokenDue = true;
    int number = 0;
    std::optional<CPgnError> error;

    // The game being walked.
    bool full = false;
    CPgnGame* game = nullptr;
    int plies = 0;
    int fenLine = 0;
    bool inMovetext = false;
    std::string white, black;
    CFenPosition position;  // reached by the moves read in full
};

bool CPgnWalk::Advance()
{
    std::string why;
    if (lexer.Next(token, why))
        return true;
    return Fail(why, lexer.Line());
}

bool CPgnWalk::Fail(const std::string& what, int line)
{
    CPgnError failure;
    failure.game = number;
    failure.white = ShownName(white);
    failure.black = ShownName(black);
    failure.move = inMovetext ? MoveLabel() : "";
    failure.line = line;
    failure.what = what;
    error = failure;
    return false;
}

std::string CPgnWalk::MoveLabel() const
{
    const int first = game->start.board.turn == COLOUR_WHITE ? 0 : 1;
    const int ply = first + plies;
    return std::to_string(game->start.clocks.moveNumber + ply / 2) + (ply % 2 == 0 ? "." : "...");
}

bool CPgnWalk::ReadTags()
{
    // Comments among the tags, or before them, are the game's own.
    for (;;) {
        if (token.kind == EPgnToken::kComment) {
            Keep(token.text);
            if (!Advance())
                return false;
            continue;
        }
        if (token.kind != EPgnToken::kTagOpen)
            return true;
        if (!Advance())
            return false;
        if (token.kind != EPgnToken::kSymbol || !IsTagName(token.text))
            return Fail("a tag needs a name of letters, digits and _ after [");
        CPgnTag tag;
        tag.name = token.text;
        const int line = token.line;
        if (!Advance())
            return false;
        if (token.kind != EPgnToken::kString)
            return Fail("tag " + tag.name + " has no value in double quotes");
        tag.value = token.text;
        if (!Advance())
            return false;
        if (token.kind != EPgnToken::kTagClose)
            return Fail("tag " + tag.name + " does not end with ]");
        if ((int)game->tags.size() == MAX_PGN_TAGS)
            return Fail("a game has more than " + std::to_string(MAX_PGN_TAGS) + " tags");
        if (tag.name == "FEN" && fenLine == 0)
            fenLine = line;
        if (tag.name == "White" && white == "?")
            white = tag.value;
        if (tag.name == "Black" && black == "?")
            black = tag.value;
        game->tags.push_back(std::move(tag));
        if (!Advance())
            return false;
    }
}

bool CPgnWalk::ReadStart()
{
    const CPgnTag* fen = FindPgnTag(game->tags, "FEN");
    const CPgnTag* setUp = FindPgnTag(game->tags, "SetUp");
    if (!fen) {
        if (setUp && setUp->value == "1")
            return Fail("tag SetUp is \"1\" without a FEN tag");
        return true;
    }
    std::string why;
    // A record of ours goes on from the position a forced move led to,
    // where the side that made it may be in check.
    if (!ReadFen(fen->value, game->start, why, EWaitingSideInCheck::kAccepted))
        return Fail("tag FEN: " + why, fenLine);
    return true;
}

void CPgnWalk::Keep(const std::string& comment)
{
    if (!full)
        return;
    if (game->moves.empty())
        game->comments.push_back(comment);
    else
        game->moves.back().comments.push_back(comment);
}

bool CPgnWalk::ReadMove()
{
    if (plies == MAX_RECORDED_PLIES)
        return Fail("a game has more than " + std::to_string(MAX_RECORDED_PLIES) + " moves");
    if (full) {
        CPgnMove move;
        std::string why;
        if (!ReadSan(position.board, token.text, move.move, why))
            return Fail(why);
        move.san = token.text;
        PlayPgnMove(position, move);
        game->moves.push_back(std::move(move));
    }
    ++plies;
    return true;
}

bool CPgnWalk::ReadMovetext()
{
    inMovetext = true;
    int depth = 0;  // of the variation the token is in; 0 for the main line
    for (;;) {
        switch (token.kind) {
        case EPgnToken::kEnd:
            if (depth > 0)
                return Fail("a variation opened with ( does not end with )");
            return true;
        case EPgnToken::kTagOpen:
            // The next game's tags: this one ends without a result.
            if (depth > 0)
                return Fail("a variation opened with ( does not end with ) before the next tags");
            return true;
        case EPgnToken::kSymbol:
            if (depth == 0 && IsResult(token.text)) {
                game->result = token.text;
                tokenDue = true;
                return true;
            }
            if (depth == 0 && !IsMoveNumber(token.text) && !ReadMove())
                return false;
            break;
        case EPgnToken::kComment:
            if (depth == 0)
                Keep(token.text);
            break;
        case EPgnToken::kVariationOpen:
            if (depth == MAX_VARIATION_DEPTH)
                return Fail("variations nest deeper than " + std::to_string(MAX_VARIATION_DEPTH));
            ++depth;
            break;
        case EPgnToken::kVariationClose:
            if (depth == 0)
                return Fail(") ends no variation");
            --depth;
            break;
        case EPgnToken::kString:
        case EPgnToken::kTagClose:
            return Fail(std::string(token.kind == EPgnToken::kString ? "a string" : "]")
                        + " stands in the moves, outside a tag");
        case EPgnToken::kPeriods:
        case EPgnToken::kAnnotation:
        case EPgnToken::kNag:
            break;
        }
        if (!Advance())
            return false;
    }
}

bool CPgnWalk::Next(bool readInFull, CPgnGame& into, int& moves)
{
    if (error)
        return false;
    for (;;) {
        ++number;
        into = CPgnGame();
        full = readInFull;
        game = &into;
        plies = 0;
        fenLine = 0;
        inMovetext = false;
        white = black = "?";
        if (tokenDue) {
            tokenDue = false;
            if (!Advance())
                return false;
        }
        if (token.kind == EPgnToken::kEnd) {
            --number;
            return false;
        }
        if (!ReadTags() || !ReadStart())
            return false;
        if (full)
            position = into.start;
        if (!ReadMovetext())
            return false;
        moves = plies;
        // Comments alone, before a game or after the last, make no game.
        if (!into.tags.empty() || plies > 0 || !into.result.empty())
            return true;
        --number;
    }
}

CPgnError WholeTextError(const std::string& what)
{
    CPgnError failure;
    failure.what = what;
    return failure;
}

// The error for a text too big to read, or none.
std::optional<CPgnError> SizeError(const std::string& text)
{
    if (text.size() <= MAX_PGN_BYTES)
        return std::nullopt;
    return WholeTextError("the text has " + std::to_string(text.size()) + " bytes, more than the "
                          + std::to_string(MAX_PGN_BYTES / (1024 * 1024)) + " MiB read");
}

CPgnError OutOfMemory() { return WholeTextError("there is not enough memory to read the text"); }

}  // namespace

std::string PgnErrorText(const CPgnError& error)
{
    if (error.game == 0)
        return error.what;
    std::string text =
        "Game " + std::to_string(error.game) + " (" + error.white + " - " + error.black + ")";
    if (!error.move.empty())
        text += ", move " + error.move;
    return text + ", line " + std::to_string(error.line) + ": " + error.what;
}

void PlayPgnMove(CFenPosition& position, const CPgnMove& move)
{
    CBoard& board = position.board;
    const int kind = board.promotion;
    if (move.move.promotion >= 0)
        board.promotion = move.move.promotion;
    position.clocks.Count(board, move.move.move);
    position.passed = PassedSquare(board, move.move.move);
    board.ApplyMove(move.move.move);
    board.promotion = kind;
    PassTurn(board);
}

const CPgnTag* FindPgnTag(const std::vector<CPgnTag>& tags, const std::string& name)
{
    for (const CPgnTag& tag : tags)
        if (tag.name == name)
            return &tag;
    return nullptr;
}

CPgnGames ReadPgnGames(const std::string& text)
{
    CPgnGames read;
    read.error = SizeError(text);
    if (read.error)
        return read;
    try {
        CPgnWalk walk(text);
        CPgnGame game;
        int plies = 0;
        while (walk.Next(true, game, plies))
            read.games.push_back(std::move(game));
        read.error = walk.Error();
    } catch (const std::bad_alloc&) {
        read.error = OutOfMemory();
    }
    return read;
}

CPgnGames ReadPgnGame(const std::string& text, int number)
{
    CPgnGames read;
    read.error = SizeError(text);
    if (read.error)
        return read;
    try {
        CPgnWalk walk(text);
        CPgnGame game;
        int plies = 0;
        while (walk.Walked() + 1 < number && walk.Next(false, game, plies)) {
        }
        if (walk.Walked() + 1 == number && walk.Next(true, game, plies)) {
            read.games.push_back(std::move(game));
            return read;
        }
        read.error = walk.Error();
        if (!read.error)
            read.error = WholeTextError("there is no game " + std::to_string(number)
                                        + ": the text has " + std::to_string(walk.Walked()));
    } catch (const std::bad_alloc&) {
        read.error = OutOfMemory();
    }
    return read;
}

CPgnListing ListPgnGames(const std::string& text)
{
    CPgnListing listing;
    listing.error = SizeError(text);
    if (listing.error)
        return listing;
    try {
        CPgnWalk walk(text);
        CPgnGame game;
        CPgnGameSummary summary;
        while (walk.Next(false, game, summary.plies)) {
            summary.tags = std::move(game.tags);
            summary.result = std::move(game.result);
            listing.games.push_back(std::move(summary));
        }
        listing.error = walk.Error();
    } catch (const std::bad_alloc&) {
        listing.error = OutOfMemory();
    }
    return listing;
}
