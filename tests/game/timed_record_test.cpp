// The record of a game with a clock: its TimeControl tag, each move's time
// left and the result of a flag fall.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/pgn_writer.h"
#include "game/scoresheet.h"
#include "tests/chess/position.h"

namespace {

// The tag text is set by hand and nothing here ties it to the times the tests pass in: one test
// gives 3599 s left under "300+3".
CPgnTags TimedTags()
{
    CPgnTags tags;
    tags.white = "Ann";
    tags.black = "Bob";
    tags.timeControl = "300+3";
    return tags;
}

// Plays moves in coordinates, each sent by the side to move, with both
// times left given in seconds after each ("e2e4@297,300"); returns the
// sheet's lines.
std::string PlayTimed(CScoresheet& sheet, const std::string& moves)
{
    std::istringstream words(moves);
    std::string lines;
    for (std::string word; words >> word;) {
        const size_t at = word.find('@');
        const size_t comma = word.find(',', at);
        // White's time comes first, and seconds become milliseconds. In "e2e4@297,300" the @ is at
        // 4 and the comma at 8, so the first number is the 8 - 4 - 1 = 3 characters "297", stored
        // as 297000.
        const CTimesLeft times{std::stoll(word.substr(at + 1, comma - at - 1)) * 1000,
                               std::stoll(word.substr(comma + 1)) * 1000};
        const std::string move = word.substr(0, at);
        for (const std::string& line :
             sheet.Play(Mv(move.c_str()), KIND_QUEEN, sheet.Board().turn, times).Lines())
            lines += line + "\n";
    }
    return lines;
}

const char TIMED_HEAD[] =
    "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
    "[White \"Ann\"]\n[Black \"Bob\"]\n";

// The whole text of a one-game record: the blank lines after the tags and after the moves count
// too, as the tests compare it with EXPECT_EQ.
std::string Timed(const std::string& result, const std::string& movetext)
{
    return std::string(TIMED_HEAD) + "[Result \"" + result + "\"]\n[TimeControl \"300+3\"]\n\n"
           + movetext + "\n\n";
}

// Only the mover's own time is written: after e7e5@297,295 the comment shows black's 295 s as
// 0:04:55. Black's move needs its number again (1... e5) because a comment stands between it and
// white's move.
TEST(TimedRecord, EachMoveCarriesItsSendersTimeAndBlackIsNumberedAfterIt)
{
    CScoresheet sheet;
    PlayTimed(sheet, "e2e4@297,300 e7e5@297,295 g1f3@3599,295");
    EXPECT_EQ(Timed("*",
                    "1. e4 {[%clk 0:04:57]} 1... e5 {[%clk 0:04:55]} 2. Nf3 {[%clk "
                    "0:59:59]} *"),
              PgnText(sheet, TimedTags()));
}

TEST(TimedRecord, AFlagFallEndsTheGameWithItsResultAfterTheLastMove)
{
    struct CCase {
        const char* why;
        const char* moves;
        int flagged;
        const char* line;
        const char* result;
        const char* movetext;
    };
    // Line breaks are part of the expected text. In the last row "2..." ends at column 75, and "
    // Qh4#" would bring the line to 80, over the 79 allowed, so the break falls between number and
    // move.
    const CCase cases[] = {
        {"white's flag before any move", "", COLOUR_WHITE, "White's time is up: black wins.", "0-1",
         "{White's time is up: black wins.} 0-1"},
        {"black's flag after white's move", "e2e4@297,300", COLOUR_BLACK,
         "Black's time is up: white wins.", "1-0",
         "1. e4 {[%clk 0:04:57] Black's time is up: white wins.} 1-0"},
        {"a mate comes first: the flag after it changes nothing",
         "f2f3@299,300 e7e5@299,299 g2g4@298,299 d8h4@298,298", COLOUR_WHITE,
         "White's time is up: black wins.", "0-1",
         "1. f3 {[%clk 0:04:59]} 1... e5 {[%clk 0:04:59]} 2. g4 {[%clk 0:04:58]} 2...\n"
         "Qh4# {[%clk 0:04:58] Checkmate: black wins. White's time is up: black wins.}\n0-1"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.why);
        CScoresheet sheet;
        PlayTimed(sheet, c.moves);
        EXPECT_EQ(c.line, EndingText(sheet.FlagFell(c.flagged)));
        EXPECT_EQ(Timed(c.result, c.movetext), PgnText(sheet, TimedTags()));
    }
}

TEST(TimedRecord, AFlagAgainstASideThatCannotMateDrawsTheGame)
{
    // Black has its king only: white's flag falling cannot make it win.
    CScoresheet sheet(FromFen("4k3/8/8/8/8/8/8/R3K3 w"), CMoveClocks());
    PlayTimed(sheet, "a1a7@10,20");
    // It is black's turn after Ra7, yet the flag is white's: the side that fell is the argument,
    // not taken from the turn.
    EXPECT_EQ("White's time is up, but black cannot checkmate: the game is drawn.",
              EndingText(sheet.FlagFell(COLOUR_WHITE)));
    const std::string pgn = PgnText(sheet, TimedTags());
    EXPECT_NE(std::string::npos, pgn.find("[Result \"1/2-1/2\"]")) << pgn;
    EXPECT_NE(std::string::npos, pgn.find("1. Ra7 {[%clk 0:00:10] White's time is up, but black "
                                          "cannot checkmate: the game\nis drawn.} 1/2-1/2"))
        << pgn;
}

// The game was over: the moves the windows still play are the next game,
// whose mate cannot contradict the result on time.
TEST(TimedRecord, TheMovesAfterAFlagFallAreTheNextGame)
{
    const char* const next = "the game goes on from the position reached, in the next record.";
    CScoresheet sheet;
    PlayTimed(sheet, "f2f3@299,300");
    sheet.FlagFell(COLOUR_BLACK);
    PlayTimed(sheet, "e7e5@299,1 g2g4@298,1 d8h4@298,0");
    std::string movetext = "1. f3 {[%clk 0:04:59] Black's time is up: white wins. T";
    movetext += std::string(next + 1) + "} 1-0";
    std::string pgn = PgnText(sheet, TimedTags());
    // The writer wraps long comments, so newlines become spaces before the search; the blank line
    // between tags and moves then reads as two spaces, which the strings below expect.
    std::replace(pgn.begin(), pgn.end(), '\n', ' ');
    EXPECT_NE(std::string::npos, pgn.find(movetext)) << pgn;
    // The second game opens from the FEN after 1. f3, with black to move, so it starts at 1... and
    // ends 0-1 although the first ended 1-0.
    EXPECT_NE(std::string::npos,
              pgn.find("[FEN \"rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR b KQkq - 0 1\"]  1... "
                       "e5 {[%clk 0:00:01]} 2. g4 {[%clk 0:04:58]} 2... Qh4# {[%clk 0:00:00] "
                       "Checkmate: black wins.} 0-1"))
        << pgn;

    // A flag before any move: the first game is only that.
    CScoresheet early;
    early.FlagFell(COLOUR_WHITE);
    PlayTimed(early, "e2e4@1,300");
    pgn = PgnText(early, TimedTags());
    std::replace(pgn.begin(), pgn.end(), '\n', ' ');
    EXPECT_NE(std::string::npos, pgn.find("{White's time is up: black wins. T")) << pgn;
    // Nothing was played before the flag, so the next game starts from the initial position and no
    // FEN tag stands between TimeControl and 1. e4.
    EXPECT_NE(std::string::npos, pgn.find("[Result \"*\"] [TimeControl \"300+3\"]  1. e4")) << pgn;
}

TEST(TimedRecord, AClockCommentIsNeverBrokenAcrossLines)
{
    // Long enough to wrap many times, at every place in a line.
    std::string moves;
    // The two rounds alternate so that clock comments differ in width: 36000 s is 10:00:00, one
    // character more than 0:01:40 for 100 s, which shifts where the lines break.
    for (int i = 0; i < 40; ++i)
        moves += i % 2 == 0 ? "g1f3@100,100 g8f6@100,100 f3g1@100,100 f6g8@100,100 "
                            : "b1c3@7200,100 b8c6@100,36000 c3b1@100,100 c6b8@100,100 ";
    CScoresheet sheet;
    PlayTimed(sheet, moves);
    std::istringstream lines(PgnText(sheet, TimedTags()));
    int comments = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
        for (size_t at = line.find("[%clk"); at != std::string::npos;
             at = line.find("[%clk", at + 1)) {
            ++comments;
            // The search for the bracket stays within one line, so a clock split by a wrap fails
            // here.
            EXPECT_NE(std::string::npos, line.find(']', at)) << line;
        }
        EXPECT_EQ(std::string::npos, line.find('\x01')) << line;
    }
    // 40 rounds of 4 moves, one clock for each move.
    EXPECT_EQ(160, comments);
}

TEST(TimedRecord, AnUntimedRecordHasNeitherTagNorClock)
{
    CScoresheet sheet;
    // Called without the times argument, so the move has no clock to write; the tag is left out
    // separately, by its empty text below.
    sheet.Play(Mv("e2e4"), KIND_QUEEN, COLOUR_WHITE);
    CPgnTags tags = TimedTags();
    tags.timeControl.clear();
    const std::string pgn = PgnText(sheet, tags);
    EXPECT_EQ(std::string::npos, pgn.find("TimeControl")) << pgn;
    EXPECT_EQ(std::string::npos, pgn.find("%clk")) << pgn;
}

}  // namespace
