/*
 * Checks the reading of chess games from PGN text, from a file on disk through to the position a
 * game ends in. The table cases hand a text to ReadPgnGames and turn what comes back, games first
 * and then the error, into one string with Described, so a row is just an input and an expected
 * text. Further tests look into the result itself for tags, moves, start positions and size
 * bounds, or set ReadPgnGame and ListPgnGames against the same texts. The record tests go the
 * other way round: they play moves on a CScoresheet, write it with PgnText and read that back. The
 * tests share constant tables and helpers but no changing state, so they can run in any order.
 */
#include "notation/pgn_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/pgn_writer.h"
#include "game/position_key.h"
#include "game/scoresheet.h"
#include "notation/pgn_file.h"
#include "notation/pgn_lexer.h"
#include "tests/chess/position.h"
#include "tests/game/sheet_play.h"
#include "tests/support/temp_dir.h"

namespace {

// The position a game reaches, as FEN with the en passant square only
// where a capture is possible (as the other readers write it).
std::string FinalFen(const CPgnGame& game)
{
    // A copy, since playing the moves changes the position while game.start must stay as read.
    CFenPosition position = game.start;
    for (const CPgnMove& move : game.moves)
        PlayPgnMove(position, move);
    return PositionFen(position.board, position.clocks, position.passed);
}

// Puts a blank before each comment, so the text can be appended directly to a move or to another
// comment; with no comments it adds nothing.
std::string Comments(const std::vector<std::string>& comments)
{
    std::string text;
    for (const std::string& comment : comments)
        text += " {" + comment + "}";
    return text;
}

// The games read, one line each: the comments before the moves, each move
// in coordinates with the comments after it, the result ("none" when the
// movetext has no result token); then the error, if any.
std::string Described(const CPgnGames& read)
{
    // Games come before the error because a reading that fails still returns the games completed
    // before it, and the error cases compare both.
    std::string text;
    for (const CPgnGame& game : read.games) {
        std::string line = Comments(game.comments);
        for (const CPgnMove& move : game.moves)
            line +=
                " " + UciMoveText(move.move.move, move.move.promotion) + Comments(move.comments);
        // An absent result token leaves result empty, which is a different thing from the token
        // "*"; "none" keeps the two apart in the expected texts.
        line += " " + (game.result.empty() ? std::string("none") : game.result);
        // Each piece of the line starts with a blank, so the first character is always one to
        // drop. Even a game of tags alone has " none" here, which becomes "none", so substr(1)
        // never runs past the end.
        text += line.substr(1) + "\n";
    }
    if (read.error)
        text += "error: " + PgnErrorText(*read.error) + "\n";
    return text;
}

std::string Read(const std::string& pgn) { return Described(ReadPgnGames(pgn)); }

// PGN_FIXTURES comes from the build. Binary mode keeps the line ends as they are in the file. A
// file that cannot be opened gives an empty text, which reads as no games, so the callers fail on
// their counts of games.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(PGN_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CMovetextCase {
    const char* name;
    const char* pgn;
    const char* read;  // Described()
};

// The expected text shows comments in the braces Comments adds, not in those of the input: the
// line comment "; {not a brace comment" keeps its own brace and so appears with two. An empty
// comment still counts and shows as {}. The byte order mark is a literal of its own because a hex
// escape takes every hex digit after it, and the "1" of "1. e4" would otherwise join \xbf.
const CMovetextCase MOVETEXT_CASES[] = {
    {"a game without tags", "1. e4 e5 2. Nf3 1-0", "e2e4 e7e5 g1f3 1-0\n"},
    {"no move numbers", "e4 e5 Nf3 *", "e2e4 e7e5 g1f3 *\n"},
    {"numbers without blanks", "1.e4 e5 2.Nf3 2...Nc6 3.Bb5 1/2-1/2",
     "e2e4 e7e5 g1f3 b8c6 f1b5 1/2-1/2\n"},
    {"numbers of black moves", "1. e4 1... e5 2. Nf3 2... Nc6 0-1", "e2e4 e7e5 g1f3 b8c6 0-1\n"},
    {"no result token at the end", "1. e4 e5", "e2e4 e7e5 none\n"},
    {"nothing", "", ""},
    {"blanks only", " \n\t\r\n ", ""},
    {"NAGs and annotations", "1. e4 $1 e5 $22 2. Nf3!? Nc6?! 3. Bb5!! a6?? 4. Ba4! Nf6? *",
     "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 *\n"},
    {"a variation", "1. e4 (1. d4 d5) 1... e5 *", "e2e4 e7e5 *\n"},
    {"nested variations", "1. e4 e5 (1... c5 2. Nf3 (2. c3 (2. f4)) 2... d6) 2. Nf3 *",
     "e2e4 e7e5 g1f3 *\n"},
    {"variations in a row", "1. e4 (1. d4) (1. c4) (1. Nf3) e5 *", "e2e4 e7e5 *\n"},
    {"illegal moves in a variation are not read", "1. e4 (1. Ke2 Qxh7 Zz9) e5 *", "e2e4 e7e5 *\n"},
    {"comments kept where they stand", "{Before.} 1. e4 {[%clk 0:04:57]} e5 {One.} {Two.} *",
     "{Before.} e2e4 {[%clk 0:04:57]} e7e5 {One.} {Two.} *\n"},
    {"comments over lines", "1. e4 {  a   comment\n  over\r\n three lines  } *",
     "e2e4 {a comment over three lines} *\n"},
    {"an empty comment", "1. e4 {} *", "e2e4 {} *\n"},
    {"a comment to the end of the line", "1. e4 ; the king's pawn\n1... e5 *",
     "e2e4 {the king's pawn} e7e5 *\n"},
    {"braces in a line comment", "1. e4 ; {not a brace comment\n1... e5 *",
     "e2e4 {{not a brace comment} e7e5 *\n"},
    {"a semicolon in a brace comment", "1. e4 {a; b} e5 *", "e2e4 {a; b} e7e5 *\n"},
    {"comments in variations are not kept", "1. e4 ({Other.} 1. d4 {Solid.}) e5 *",
     "e2e4 e7e5 *\n"},
    {"a comment after the result starts no game", "1. e4 * {The end.}\n", "e2e4 *\n"},
    {"escape lines", "%first line\n1. e4\n% e5 is escaped\n1... c5 *\n%last", "e2e4 c7c5 *\n"},
    {"a percent sign inside a line is no escape", "1. e4 {50% sure} *", "e2e4 {50% sure} *\n"},
    {"a byte order mark",
     "\xef\xbb\xbf"
     "1. e4 *",
     "e2e4 *\n"},
    {"several games", "1. e4 1-0\n\n1. d4 0-1\n\n1. c4 *", "e2e4 1-0\nd2d4 0-1\nc2c4 *\n"},
    {"the next tags end a game without result", "1. e4 e5\n[Event \"Next\"]\n1. d4 *",
     "e2e4 e7e5 none\nd2d4 *\n"},
    {"a result inside a variation", "1. e4 (1. d4 1-0) e5 *", "e2e4 e7e5 *\n"},
    {"castling in digits and letters", "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. 0-0 O-O 5. d3 d6 *",
     "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1 e8g8 d2d3 d7d6 *\n"},
    {"CRLF line ends", "[Event \"x\"]\r\n\r\n1. e4\r\ne5 *\r\n", "e2e4 e7e5 *\n"},
    {"comments among the tags are the game's",
     "{Before.}\n[Event \"x\"]\n{Between.}\n[Site \"y\"]\n\n1. e4 *",
     "{Before.} {Between.} e2e4 *\n"},
    {"tags only", "[Event \"x\"]\n[Site \"y\"]\n", "none\n"},
};

class PgnMovetextTest : public testing::TestWithParam<CMovetextCase> {};

// The right side is a std::string, so the const char* is compared by its characters and not by its
// address.
TEST_P(PgnMovetextTest, ReadsTheMainLine) { EXPECT_EQ(GetParam().read, Read(GetParam().pgn)); }

// GoogleTest takes only letters, digits and underscores in the name of a parameterized test, and
// the names in a suite must differ. "no move numbers" becomes "no_move_numbers"; two cases whose
// names differ only in punctuation would therefore clash.
std::string CaseName(const char* name)
{
    std::string text = name;
    // The cast matters: isalnum is undefined for a negative char, which a byte over 127 can be.
    for (char& c : text)
        if (!isalnum((unsigned char)c))
            c = '_';
    return text;
}

INSTANTIATE_TEST_SUITE_P(Texts, PgnMovetextTest, testing::ValuesIn(MOVETEXT_CASES),
                         [](const testing::TestParamInfo<CMovetextCase>& test) {
                             return CaseName(test.param.name);
                         });

// Holds the text as std::string, unlike CMovetextCase, because some cases are put together from
// parts and one contains a null byte, where a const char* would end early.
struct CErrorCase {
    const char* name;
    std::string pgn;
    const char* read;  // Described(): the games before the error, and the error
};

const char ANNA_BEN[] = "[Event \"Club\"]\n[White \"Anna\"]\n[Black \"Ben\"]\n\n";

const std::vector<CErrorCase> ERROR_CASES = {
    {"an illegal move names its game, players and move",
     "1. e4 e5 1-0\n\n" + std::string(ANNA_BEN)
         + "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6\n"
           "8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8\n"
           "14. Ng3 Nf6 *\n",
     "e2e4 e7e5 1-0\n"
     "error: Game 2 (Anna - Ben), move 14..., line 9: Nf6 is not a legal move\n"},
    {"a white move", std::string(ANNA_BEN) + "1. e4 e5 2. Ke3 *",
     "error: Game 1 (Anna - Ben), move 2., line 5: Ke3 is not a legal move\n"},
    {"an ambiguous move", std::string(ANNA_BEN) + "1. Nf3 Nf6 2. d4 d5 3. Nd2 *",
     "error: Game 1 (Anna - Ben), move 3., line 5: Nd2 is ambiguous: from b1 or f3\n"},
    {"not a move", "1. e4 e5 2. Nf3 Zz9 *",
     "error: Game 1 (? - ?), move 2..., line 1: Zz9 is not a move in algebraic notation\n"},
    {"the move number follows the start position",
     "[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 0 30\"]\n\n30... Kd7 31. O-O-O *",
     "error: Game 1 (? - ?), move 31., line 3: O-O-O is not a legal move\n"},
    {"a FEN that is no position",
     "[White \"A\"]\n[Black \"B\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n*",
     "error: Game 1 (A - B), line 4: tag FEN: white has no king\n"},
    {"a king is never taken", "[FEN \"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\"]\n\n1. Rxe8 *",
     "error: Game 1 (? - ?), move 1., line 3: Rxe8 is not a legal move: no king is taken\n"},
    {"SetUp without FEN", "[SetUp \"1\"]\n\n1. e4 *",
     "error: Game 1 (? - ?), line 3: tag SetUp is \"1\" without a FEN tag\n"},
    {"a tag without a value", "[Event \"x\"]\n[White Anna]\n\n1. e4 *",
     "error: Game 1 (? - ?), line 2: tag White has no value in double quotes\n"},
    {"a tag without its bracket", "[Event \"x\"\n\n1. e4 *",
     "error: Game 1 (? - ?), line 3: tag Event does not end with ]\n"},
    {"a tag without a name", "[\"x\"]\n\n1. e4 *",
     "error: Game 1 (? - ?), line 1: a tag needs a name of letters, digits and _ after [\n"},
    {"a tag name of other characters", "[Ev-ent \"x\"]\n\n1. e4 *",
     "error: Game 1 (? - ?), line 1: a tag needs a name of letters, digits and _ after [\n"},
    {"a string over two lines", "[Event \"x\n\"]\n\n1. e4 *",
     "error: Game 1 (? - ?), line 1: a string does not end on its line with \"\n"},
    {"a string not ended", "[Event \"x",
     "error: Game 1 (? - ?), line 1: a string does not end on its line with \"\n"},
    {"a comment not ended", "1. e4 e5\n{a comment\n\n2. Nf3 *",
     "error: Game 1 (? - ?), move 2., line 4: a comment opened with { on line 2 does not end "
     "with }\n"},
    {"a variation not ended", "1. e4 (1. d4 d5 *",
     "error: Game 1 (? - ?), move 1..., line 1: a variation opened with ( does not end with )\n"},
    {"a variation not ended before the next game", "1. e4 (1. d4 d5 *\n[Event \"x\"]\n1. e4 *",
     "error: Game 1 (? - ?), move 1..., line 2: a variation opened with ( does not end with ) "
     "before the next tags\n"},
    {"a variation ended twice", "1. e4 (1. d4) ) e5 *",
     "error: Game 1 (? - ?), move 1..., line 1: ) ends no variation\n"},
    {"a string in the moves", "1. e4 \"e5\" *",
     "error: Game 1 (? - ?), move 1..., line 1: a string stands in the moves, outside a tag\n"},
    {"a bracket in the moves", "1. e4 ] *",
     "error: Game 1 (? - ?), move 1..., line 1: ] stands in the moves, outside a tag\n"},
    {"a character no token starts with", "1. e4 e5 2. @f3 *",
     "error: Game 1 (? - ?), move 2., line 1: \"@\" starts no token of PGN\n"},
    {"a percent sign inside a line", "1. e4 % e5 *",
     "error: Game 1 (? - ?), move 1..., line 1: \"%\" starts no token of PGN\n"},
    {"a NAG without a number", "1. e4 $ e5 *",
     "error: Game 1 (? - ?), move 1..., line 1: $ needs a number of 1 to 3 digits after it\n"},
    {"a NAG of four digits", "1. e4 $1234 e5 *",
     "error: Game 1 (? - ?), move 1..., line 1: $ needs a number of 1 to 3 digits after it\n"},
    {"a null byte", std::string("1. e4 \0 e5 *", 12),
     "error: Game 1 (? - ?), move 1..., line 1: \"\\x00\" starts no token of PGN\n"},
    {"what follows a result is the next game's", "[White \"A\"]\n1. e4 1-0\n\n@",
     "e2e4 1-0\nerror: Game 2 (? - ?), line 4: \"@\" starts no token of PGN\n"},
    {"the games before the error are kept", "1. e4 *\n1. d4 *\n1. Ke2 *",
     "e2e4 *\nd2d4 *\nerror: Game 3 (? - ?), move 1., line 3: Ke2 is not a legal move\n"},
};

class PgnErrorTest : public testing::TestWithParam<CErrorCase> {};

TEST_P(PgnErrorTest, NamesTheGameAndTheMove) { EXPECT_EQ(GetParam().read, Read(GetParam().pgn)); }

// The names from CaseName need to be unique within this suite only, so a name may also occur in
// MOVETEXT_CASES.
INSTANTIATE_TEST_SUITE_P(Texts, PgnErrorTest, testing::ValuesIn(ERROR_CASES),
                         [](const testing::TestParamInfo<CErrorCase>& test) {
                             return CaseName(test.param.name);
                         });

TEST(PgnRead, ShowsThePlayersNamesInErrorsCut)
{
    // One name holds a control byte, which the message shows as a blank, and the other is 60
    // letters long, of which it shows 40 and "...". Together they show that text from the input
    // cannot break up or swell the message.
    const CPgnGames read =
        ReadPgnGames("[White \"An\x01na\"]\n[Black \"" + std::string(60, 'b') + "\"]\n1. Ke2 *");
    // Has to be an ASSERT: the next check dereferences the error, which must not happen when there
    // is none.
    ASSERT_TRUE(read.error);
    EXPECT_EQ("Game 1 (An na - " + std::string(40, 'b') + "...), move 1., line 3: Ke2 is not a "
              "legal move",
              PgnErrorText(*read.error));
}

// Inside a quoted value a backslash stands before a quote or another backslash, and reading
// removes it. Tags are neither merged nor dropped: the second White and the empty Round stay in
// the list.
TEST(PgnRead, KeepsTheTagsInOrderUnescaped)
{
    const CPgnGames read = ReadPgnGames(
        "[Event \"The \\\"big\\\" one\"]\n[Site \"C:\\\\games\"]\n[White \"Ann\"]\n"
        "[Black \"Bj\xc3\xb6rn\"]\n[Round \"\"]\n[White \"Again\"]\n\n*");
    // The message after << is evaluated only when the check fails, so the error is dereferenced
    // only when it exists. The other checks of this form rely on the same thing.
    ASSERT_FALSE(read.error) << PgnErrorText(*read.error);
    ASSERT_EQ(1u, read.games.size());
    std::string tags;
    for (const CPgnTag& tag : read.games[0].tags)
        tags += tag.name + "=" + tag.value + ";";
    EXPECT_EQ(
        "Event=The \"big\" one;Site=C:\\games;White=Ann;Black=Bj\xc3\xb6rn;Round=;White=Again;",
        tags);
    // With a name given twice, FindPgnTag returns the first, here "Ann" and not "Again"; a name
    // that is absent gives null, so its result needs a check before use.
    ASSERT_NE(nullptr, FindPgnTag(read.games[0].tags, "White"));
    EXPECT_EQ("Ann", FindPgnTag(read.games[0].tags, "White")->value);
    EXPECT_EQ(nullptr, FindPgnTag(read.games[0].tags, "Date"));
}

// The marks ! and ? are judgements and go, in any combination, while # belongs to the move and
// stays, as in Qxf7#.
TEST(PgnRead, KeepsTheSanAsWrittenWithoutAnnotations)
{
    const CPgnGames read = ReadPgnGames("1. e4! e5 2. Qh5?! Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0");
    ASSERT_FALSE(read.error);
    std::string sans;
    for (const CPgnMove& move : read.games.at(0).moves)
        sans += move.san + " ";
    EXPECT_EQ("e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7# ", sans);
}

// The en passant capture is legal only if the d6 square of the FEN tag reaches the start position.
// After 41. exd6 the pawn on d5 is gone, the halfmove clock is 0, and the move number stays 41
// because it goes up after black's move.
TEST(PgnRead, StartsFromTheFenTag)
{
    const CPgnGames read =
        ReadPgnGames("[SetUp \"1\"]\n[FEN \"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 41\"]\n\n41. exd6 *");
    ASSERT_FALSE(read.error) << PgnErrorText(*read.error);
    const CPgnGame& game = read.games.at(0);
    EXPECT_EQ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 41", BuildFen(game.start.board, game.start.clocks));
    EXPECT_EQ("4k3/8/3P4/8/8/8/8/4K3 b - - 0 41", FinalFen(game));
}

// Our records go on after a forced move from the position it led to,
// where the side that made it may stand in check.
TEST(PgnRead, StartsWhereTheSideNotToMoveIsInCheck)
{
    // The rook on e2 already attacks the king on e8 with white to move. Such a start is accepted
    // and white may move elsewhere; taking the king is refused, as the case in ERROR_CASES shows.
    EXPECT_EQ("e1d1 e8d8 *\n",
              Read("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\"]\n\n1. Kd1 Kd8 *"));
}

// Promotions are written both with and without "=", by both sides, and cover all four pieces. The
// coordinates carry the piece as a small letter whichever side promotes.
TEST(PgnRead, KeepsThePromotionKind)
{
    const CPgnGames read = ReadPgnGames(
        "[FEN \"8/PPPP4/7k/8/8/8/4pppp/K7 w - - 0 1\"]\n\n"
        "1. a8=N f1=B 2. b8Q g1=R 3. c8=R h1Q 4. d8=B *");
    ASSERT_FALSE(read.error) << PgnErrorText(*read.error);
    EXPECT_EQ("a7a8n f2f1b b7b8q g2g1r c7c8r h2h1q d7d8b *\n", Described(read));
}

// A text over the bound is refused whole; one at the bound is read.
TEST(PgnRead, RefusesATextOverSixteenMebibytes)
{
    // The blanks fill the text to exactly the bound. The replacement puts 8 characters in the
    // place of 8, so the size does not change.
    std::string text(MAX_PGN_BYTES, ' ');
    text.replace(0, 8, "1. e4 *\n");
    EXPECT_EQ("e2e4 *\n", Read(text));
    // One byte more, 16777216 + 1, is enough to refuse the text. The error belongs to the text as
    // a whole and so names no game, move or line.
    text += ' ';
    EXPECT_EQ("error: the text has 16777217 bytes, more than the 16 MiB read\n", Read(text));
    EXPECT_EQ("the text has 16777217 bytes, more than the 16 MiB read",
              PgnErrorText(*ListPgnGames(text).error));
}

// The knights out and back, for as many plies as asked.
std::string KnightsMoving(int plies)
{
    static const char* const ROUND[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string text;
    // Four plies bring every knight home, so the round can repeat for any length and each move
    // stays legal. White's plies, the even ones, carry the number: 5 plies give "1. Nf3 Nf6 2. Ng1
    // Ng8 3. Nf3 *".
    for (int ply = 0; ply < plies; ++ply)
        text += std::string(ply % 2 == 0 ? std::to_string(ply / 2 + 1) + ". " : "") + ROUND[ply % 4]
                + " ";
    return text + "*";
}

// The bound counts the moves of both sides: 20000 plies are 10000 numbered moves, so the first one
// too many is white's 10001. The longest game also repeats its positions thousands of times, which
// shows that repetition does not stop the reading. Listing has to keep the same bound with the
// same message.
TEST(PgnRead, BoundsTheMovesOfAGame)
{
    const CPgnGames longest = ReadPgnGames(KnightsMoving(MAX_RECORDED_PLIES));
    ASSERT_FALSE(longest.error) << PgnErrorText(*longest.error);
    EXPECT_EQ((size_t)MAX_RECORDED_PLIES, longest.games.at(0).moves.size());
    const std::string tooLong = KnightsMoving(MAX_RECORDED_PLIES + 1);
    const std::string error =
        "Game 1 (? - ?), move 10001., line 1: a game has more than 20000 moves";
    EXPECT_EQ(error, PgnErrorText(*ReadPgnGames(tooLong).error));
    EXPECT_EQ(error, PgnErrorText(*ListPgnGames(tooLong).error));
}

TEST(PgnRead, BoundsTheTagsOfAGame)
{
    std::string tags;
    for (int i = 0; i < MAX_PGN_TAGS; ++i)
        tags += "[T" + std::to_string(i) + " \"v\"]\n";
    EXPECT_EQ("none\n", Read(tags));
    EXPECT_EQ("error: Game 1 (? - ?), line 257: a game has more than 256 tags\n",
              Read(tags + "[Last \"v\"]\n"));
}

TEST(PgnRead, BoundsTheNestingOfVariations)
{
    // A depth of 2 gives "1. e4 ((1. d4)) *". The main line stays at 1. e4 however deep the text
    // goes, so the error names move 1....
    const auto nested = [](int depth) {
        return "1. e4 " + std::string(depth, '(') + "1. d4" + std::string(depth, ')') + " *";
    };
    EXPECT_EQ("e2e4 *\n", Read(nested(MAX_VARIATION_DEPTH)));
    EXPECT_EQ("error: Game 1 (? - ?), move 1..., line 1: variations nest deeper than 64\n",
              Read(nested(MAX_VARIATION_DEPTH + 1)));
}

struct CTokenBoundCase {
    const char* name;
    std::string within;  // a text with a token at its bound
    std::string over;    // the same token a byte longer
    const char* error;
};

// Each bound is checked from both sides, since an error in the over text alone would not show that
// the bound is where the message says. Sizes count the bytes inside the quotes or braces, without
// these marks.
TEST(PgnRead, BoundsItsTokens)
{
    const std::string symbol(255, 'a'), value(4096, 'v'), comment(64 * 1024, 'c');
    const CTokenBoundCase cases[] = {
        {"a word", "{" + symbol + "} *", "1. " + symbol + "a *",
         "error: Game 1 (? - ?), move 1., line 1: a word is longer than 255 bytes\n"},
        {"a tag value", "[Event \"" + value + "\"]\n*", "[Event \"" + value + "v\"]\n*",
         "error: Game 1 (? - ?), line 1: a string is longer than 4096 bytes\n"},
        {"a comment", "{" + comment + "} *", "{" + comment + "c} *",
         "error: Game 1 (? - ?), line 1: a comment is longer than 65536 bytes\n"},
        {"a run of marks", "1. e4 " + std::string(255, '!') + " *",
         "1. e4 " + std::string(256, '!') + " *",
         "error: Game 1 (? - ?), move 1..., line 1: a run of marks is longer than 255 bytes\n"},
    };
    for (const CTokenBoundCase& c : cases) {
        const CPgnGames within = ReadPgnGames(c.within);
        // Goes on after a failure, with the name of the case in the message, so one wrong bound
        // does not hide the others.
        EXPECT_FALSE(within.error) << c.name << ": " << PgnErrorText(*within.error);
        EXPECT_EQ(c.error, Read(c.over)) << c.name;
    }
}

// A comment to the end of a line longer than the bound keeps its first
// bytes; the line still ends it.
TEST(PgnRead, CutsALongLineComment)
{
    // A brace comment over the bound is an error, but a line comment is cut and the reading goes
    // on. That 1... e5 is still read shows that the bytes past the cut are skipped up to the line
    // end and not taken for moves.
    const CPgnGames read = ReadPgnGames("1. e4 ;" + std::string(70000, 'c') + "\n1... e5 *");
    ASSERT_FALSE(read.error);
    ASSERT_EQ(2u, read.games.at(0).moves.size());
    EXPECT_EQ(MAX_COMMENT_BYTES, read.games[0].moves[0].comments.at(0).size());
}

// The games of another program's file: comments, nested variations, NAGs,
// clock comments, castling in digits, escape lines, a set-up start and a
// game without tags.
struct CFixtureGame {
    size_t tags;
    size_t plies;
    const char* result;
    const char* fen;  // FinalFen()
};

// In the order of the games in the file, as the loop below pairs them by index. The FENs agree
// with the plies: 33 plies end with white's move 17, so black is to move at 17, and 16 plies leave
// white to move at 9. The third game's 7 plies end with white to move, so black began it, at move
// 40.
const CFixtureGame OTHER_PROGRAMS[] = {
    {9, 33, "1-0", "1n1Rkb1r/p4ppp/4q3/4p1B1/4P3/8/PPP2PPP/2K5 b k - 1 17"},
    {8, 25, "*", "r1bq1rk1/pp2nppp/2p5/3n4/2BP4/5N2/PPQN1PPP/R3R1K1 b - - 1 13"},
    {6, 7, "1/2-1/2", "8/5Q2/8/6k1/8/8/8/4K3 w - - 5 44"},
    {0, 16, "*", "rnbq1rk1/p1p1bpp1/1p3n1p/3p4/3P3B/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9"},
};

// Takes the text and not a file name, so that the same expectations hold for the file as it is and
// for the copy with other line ends.
void ExpectOtherProgramsGames(const std::string& text)
{
    const CPgnGames read = ReadPgnGames(text);
    ASSERT_FALSE(read.error) << PgnErrorText(*read.error);
    ASSERT_EQ(4u, read.games.size());
    const CPgnListing listing = ListPgnGames(text);
    ASSERT_FALSE(listing.error) << PgnErrorText(*listing.error);
    // The sizes are asserted before the loop because it indexes both results and the table with
    // the same i.
    ASSERT_EQ(4u, listing.games.size());
    for (size_t i = 0; i < 4; ++i) {
        const CPgnGame& game = read.games[i];
        const CFixtureGame& expected = OTHER_PROGRAMS[i];
        EXPECT_EQ(expected.tags, game.tags.size()) << "game " << i + 1;
        EXPECT_EQ(expected.plies, game.moves.size()) << "game " << i + 1;
        EXPECT_EQ(expected.result, game.result) << "game " << i + 1;
        EXPECT_EQ(expected.fen, FinalFen(game)) << "game " << i + 1;
        // The listing does not play the moves, yet has to agree with the full reading on tags,
        // plies and result.
        EXPECT_EQ(expected.tags, listing.games[i].tags.size()) << "game " << i + 1;
        EXPECT_EQ((int)expected.plies, listing.games[i].plies) << "game " << i + 1;
        EXPECT_EQ(expected.result, listing.games[i].result) << "game " << i + 1;
    }
    // The move indexes below count plies from 0: an even index is a white move, so 22 is white's
    // move 12 and 5 is black's move 3.
    const CPgnGame& opera = read.games[0];
    EXPECT_EQ("Someone \"quoted\" \\ here", opera.tags.back().value);
    EXPECT_EQ(std::vector<std::string>{"A famous short game."}, opera.comments);
    EXPECT_EQ(std::vector<std::string>{"This pin is not good."}, opera.moves.at(5).comments);
    EXPECT_EQ("O-O-O", opera.moves.at(22).san);
    EXPECT_EQ("Rd8#", opera.moves.back().san);
    const CPgnGame& blitz = read.games[1];
    EXPECT_EQ(std::vector<std::string>{"[%clk 0:02:57]"}, blitz.moves.at(3).comments);
    EXPECT_EQ(std::vector<std::string>{"the knight goes round to the king's side"},
              blitz.moves.at(19).comments);
    // The SAN keeps the digits of the file, while the move itself is the king's step e1g1, the
    // same as for O-O.
    EXPECT_EQ("0-0", blitz.moves.at(20).san);
    EXPECT_EQ("e1g1", UciMoveText(blitz.moves.at(20).move.move));
    EXPECT_EQ(std::vector<std::string>{"a comment over two lines"}, blitz.moves.back().comments);
    EXPECT_EQ("a7a8q", UciMoveText(read.games[2].moves.at(1).move.move,
                                   read.games[2].moves.at(1).move.promotion));
}

TEST(PgnRead, ReadsAnotherProgramsFile) { ExpectOtherProgramsGames(Fixture("other_programs.pgn")); }

// Carriage returns must not reach a comment, a tag or a line count; the comment over two lines is
// the place where one would most easily show.
TEST(PgnRead, ReadsAnotherProgramsFileWithCrlfLineEnds)
{
    std::string text;
    for (const char c : Fixture("other_programs.pgn"))
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ExpectOtherProgramsGames(text);
}

// Games are numbered from 1. The chosen game comes back as the only element of games, so the third
// game is at index 0 here.
TEST(PgnReadGame, ReadsTheChosenGameAlone)
{
    const std::string text = Fixture("other_programs.pgn");
    const CPgnGames third = ReadPgnGame(text, 3);
    ASSERT_FALSE(third.error) << PgnErrorText(*third.error);
    ASSERT_EQ(1u, third.games.size());
    EXPECT_EQ(OTHER_PROGRAMS[2].fen, FinalFen(third.games[0]));
    const CPgnGames fifth = ReadPgnGame(text, 5);
    EXPECT_TRUE(fifth.games.empty());
    ASSERT_TRUE(fifth.error);
    EXPECT_EQ("there is no game 5: the text has 4", PgnErrorText(*fifth.error));
    EXPECT_EQ("there is no game 0: the text has 0", PgnErrorText(*ReadPgnGame(text, 0).error));
}

// The games before the chosen one are listed, not read: an illegal move
// there does not stop the reading; an error of form does.
TEST(PgnReadGame, ListsTheGamesBeforeIt)
{
    const CPgnGames second = ReadPgnGame("1. Ke2 *\n\n1. e4 e5 *", 2);
    ASSERT_FALSE(second.error) << PgnErrorText(*second.error);
    EXPECT_EQ("e2e4 e7e5 *\n", Described(second));
    EXPECT_EQ("error: Game 1 (? - ?), move 1..., line 1: ) ends no variation\n",
              Described(ReadPgnGame("1. e4 ) *\n\n1. e4 e5 *", 2)));
    // The chosen game is read in full, so an illegal move in it is an error. Its game and line
    // numbers still count from the start of the text, not from the chosen game.
    EXPECT_EQ("error: Game 2 (? - ?), move 1..., line 3: Ke7 is not a legal move\n",
              Described(ReadPgnGame("1. e4 *\n\n1. e4 Ke7 *", 2)));
}

// The listing gives 3 plies for e4, e5 and Kxe8: the move in the variation is left out, and Kxe8
// is counted although it is illegal.
TEST(PgnList, CountsMovesWithoutJudgingThem)
{
    const CPgnListing listing =
        ListPgnGames("[White \"A\"]\n\n1. e4 e5 (1... c5) 2. Kxe8 1-0\n\n[White \"B\"]\n\n*");
    ASSERT_FALSE(listing.error) << PgnErrorText(*listing.error);
    ASSERT_EQ(2u, listing.games.size());
    EXPECT_EQ(3, listing.games[0].plies);
    EXPECT_EQ("1-0", listing.games[0].result);
    EXPECT_EQ("A", listing.games[0].tags.at(0).value);
    EXPECT_EQ(0, listing.games[1].plies);
    EXPECT_EQ("*", listing.games[1].result);
}

// Our own records, as PgnText writes them, read back move for move.
struct CRecordCase {
    const char* name;
    const char* start;  // a FEN-like text (tests/chess/position.h), "" for the initial position
    const char* moves;  // coordinates, as PlayMoves takes them
    // Each game of the record: its moves in coordinates with the kind each
    // promotion makes, its result; games separated by " | ".
    const char* games;
};

// A refused move ends one game and appears in none: in the second case e1e3 is absent, and the
// next game starts after it with black to move. A promotion given without a letter makes a queen,
// so e2d1 reads back as e2d1q. In the fourth case e1d2 takes the last pawn and leaves bare kings,
// a draw, though later moves are still recorded. In the fifth the first position stands for the
// third time after 8 plies; that draw must be claimed, so the result stays "*".
const CRecordCase RECORDS[] = {
    {"castlings, en passant, promotions and a mate", "",
     "e2e4 g8f6 e4e5 d7d5 e5d6 d8d6 g1f3 c8g4 f1e2 b8c6 e1g1 e8c8 h2h4 e7e5 h4h5 e5e4 "
     "h5h6 e4f3 h6g7 f3e2 g7h8n e2d1 f1d1 g4d1 d2d4 d8e8 c1e3 f6g4 g2g3 e8e3 h8g6 e3e1 "
     "g1g2 d6d5 f2f3 d5f3 g2h3 e1h1",
     "e2e4 g8f6 e4e5 d7d5 e5d6 d8d6 g1f3 c8g4 f1e2 b8c6 e1g1 e8c8 h2h4 e7e5 h4h5 e5e4 "
     "h5h6 e4f3 h6g7 f3e2 g7h8n e2d1q f1d1 g4d1 d2d4 d8e8 c1e3 f6g4 g2g3 e8e3 h8g6 e3e1 "
     "g1g2 d6d5 f2f3 d5f3 g2h3 e1h1 0-1"},
    // A king's leap, refused: the game goes on as a second one.
    {"a forced move continues as a second game", "", "e2e4 e7e5 e1e3 b8c6 e3d3 g8f6 g1f3",
     "e2e4 e7e5 * | b8c6 e3d3 g8f6 g1f3 *"},
    // Then a move of the wrong side: black's knight on white's turn.
    {"two forced moves, three games", "", "e2e4 e7e5 e1e3 b8c6 e3d3 g8f6 f6e4 d7d6 g1f3",
     "e2e4 e7e5 * | b8c6 e3d3 g8f6 * | d7d6 g1f3 *"},
    {"from a position", "4k3/8/8/8/8/8/3p4/4K3 w", "e1d2 e8d8 d2c3 d8c7",
     "e1d2 e8d8 d2c3 d8c7 1/2-1/2"},
    {"a claimable draw", "", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 b1c3",
     "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 b1c3 *"},
    {"no moves", "", "", "*"},
};

// Leaves out comments, unlike Described, since the records carry comments of their own that would
// clutter the moves compared. The separator goes before each game but the first.
std::string CoordinatesOf(const CPgnGames& read)
{
    std::string text;
    for (const CPgnGame& game : read.games) {
        text += text.empty() ? "" : " | ";
        for (const CPgnMove& move : game.moves)
            text += UciMoveText(move.move.move, move.move.promotion) + " ";
        text += game.result;
    }
    return text;
}

class PgnRecordTest : public testing::TestWithParam<CRecordCase> {};

TEST_P(PgnRecordTest, ReadsBackTheMovesPlayed)
{
    const CRecordCase& c = GetParam();
    // An empty start text selects the initial position of CBoard(), so FromFen is called only with
    // a real position.
    CScoresheet sheet(*c.start ? FromFen(c.start) : CBoard(), CMoveClocks());
    PlayMoves(sheet, c.moves);
    CPgnTags tags;
    tags.white = "Anna";
    tags.black = "Ben";
    const std::string text = PgnText(sheet, tags);
    const CPgnGames read = ReadPgnGames(text);
    ASSERT_FALSE(read.error) << PgnErrorText(*read.error) << "\n" << text;
    // Compares the whole record, including the number of games and of moves in each. The loop
    // below walks over the sheet and would not notice extra moves at the end of a game.
    EXPECT_EQ(c.games, CoordinatesOf(read)) << text;

    // Each game: the roster, the sheet's moves as written, the position
    // the sheet reached with the refused move as its start.
    size_t game = 0, at = 0;
    // game and at point to the read move that belongs to the entry. In "e2e4 e7e5 e1e3 b8c6" the
    // first two entries match moves 0 and 1 of game 0; e1e3 is refused, so game becomes 1 and at
    // 0, and b8c6 is matched with the first move there.
    for (const CSheetMove& entry : sheet.Moves()) {
        if (entry.status == EMoveStatus::kRefused) {
            // The step to the next game is made inside the check, so a record with too few games
            // ends the test before the index is used.
            ASSERT_LT(++game, read.games.size());
            EXPECT_EQ(entry.fenAfter,
                      BuildFen(read.games[game].start.board, read.games[game].start.clocks));
            at = 0;
            continue;
        }
        ASSERT_LT(at, read.games[game].moves.size());
        // entry.text is the notation the sheet holds, so the SAN must survive writing and reading
        // unchanged, not just the squares of the move.
        EXPECT_EQ(entry.text, read.games[game].moves[at++].san);
    }
    // Every game of a split record repeats the names, and its Result tag must agree with the
    // result token that ends its moves.
    for (const CPgnGame& each : read.games) {
        ASSERT_NE(nullptr, FindPgnTag(each.tags, "White"));
        EXPECT_EQ("Anna", FindPgnTag(each.tags, "White")->value);
        ASSERT_NE(nullptr, FindPgnTag(each.tags, "Result"));
        EXPECT_EQ(each.result, FindPgnTag(each.tags, "Result")->value);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, PgnRecordTest, testing::ValuesIn(RECORDS),
                         [](const testing::TestParamInfo<CRecordCase>& test) {
                             return CaseName(test.param.name);
                         });

// The comments our records write after a move read back as written.
TEST(PgnRecord, ReadsBackItsComments)
{
    // After the mate by d8h4 both further moves are forced. e1e2 starts a second game, but h4e2
    // takes the king, and from a position without a king no third game can start: hence two games
    // for two refused moves.
    CScoresheet sheet;
    PlayMoves(sheet, "f2f3 e7e5 g2g4 d8h4 e1e2 h4e2");
    const CPgnGames read = ReadPgnGames(PgnText(sheet, CPgnTags()));
    ASSERT_FALSE(read.error) << PgnErrorText(*read.error);
    ASSERT_EQ(2u, read.games.size());
    EXPECT_EQ(std::vector<std::string>{"Checkmate: black wins. 3. e1e2 (forced: not a legal move); "
                                       "the game goes on from the position reached, in the next "
                                       "record."},
              read.games[0].moves.at(3).comments);
    // The second game has no moves to hang a comment on, so its comment is read as one of the
    // game.
    EXPECT_EQ(
        std::vector<std::string>{"3... h4e2 (forced: not a legal move); No longer chess: white "
                                 "has no king. The record ends here."},
        read.games[1].comments);
}

// GoogleTest builds a new fixture object for each test, so every test gets its own folder and file
// names cannot clash.
class PgnFileTest : public testing::Test {
protected:
    CTempDir folder;
};

TEST_F(PgnFileTest, LoadsAFile)
{
    // The stream is a temporary, destroyed at the end of the statement; that writes out and closes
    // the file before it is loaded.
    std::ofstream(folder.File("game.pgn")) << "1. e4 e5 *\n";
    std::string text, error;
    ASSERT_TRUE(LoadPgnFile(folder.File("game.pgn"), text, error)) << error;
    EXPECT_EQ("1. e4 e5 *\n", text);
}

// A file of size bytes (zeros), named name in folder.
std::string SizedFile(const CTempDir& folder, const char* name, size_t size)
{
    const std::string path = folder.File(name);
    // truncate does not create a file, so an empty one is made first. Extending it fills it with
    // zeros without writing 16 MiB from here.
    std::ofstream(path).close();
    // ADD_FAILURE marks the test as failed and goes on; an ASSERT would not compile in a function
    // that returns a value.
    if (truncate(path.c_str(), (off_t)size) != 0)
        ADD_FAILURE() << "cannot make " << path;
    return path;
}

// The pipe has no writer, so opening it for reading in the usual blocking way would hang the test
// instead of failing. The folder and the pipe give the same message, as neither is a regular file.
TEST_F(PgnFileTest, RefusesWhatItCannotRead)
{
    const std::string big = SizedFile(folder, "big.pgn", MAX_PGN_BYTES + 1);
    const std::string limit = SizedFile(folder, "limit.pgn", MAX_PGN_BYTES);
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {big, big + " has more than the 16 MiB read"},
        {folder.File("missing.pgn"),
         "cannot open " + folder.File("missing.pgn") + ": No such file or directory"},
        {folder.path, folder.path + " is not a regular file"},
        {pipe, pipe + " is not a regular file"},
    };
    for (const auto& c : cases) {
        // text starts with a value of its own to show that a refused load leaves the caller's text
        // as it was.
        std::string text = "kept", error;
        EXPECT_FALSE(LoadPgnFile(c.path, text, error)) << c.path;
        EXPECT_EQ(c.error, error);
        EXPECT_EQ("kept", text);
    }
    std::string text, error;
    // A file exactly at the bound loads, though it holds nothing but zeros: loading checks the
    // kind and size of the file, not whether its text is PGN.
    EXPECT_TRUE(LoadPgnFile(limit, text, error)) << error;
    EXPECT_EQ(MAX_PGN_BYTES, text.size());
}

}  // namespace
