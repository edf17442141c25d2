#include "game/pgn_writer.h"

#include <algorithm>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/chess/position.h"
#include "tests/game/sheet_play.h"

namespace {

CPgnTags Tags()
{
    CPgnTags tags;
    tags.event = "Casual game";
    tags.site = "Lyon";
    tags.date = "2026.12.19";
    tags.round = "1";
    tags.white = "Ann";
    tags.black = "Bob";
    return tags;
}

const char ROSTER[] =
    "[Event \"Casual game\"]\n[Site \"Lyon\"]\n[Date \"2026.12.19\"]\n[Round \"1\"]\n"
    "[White \"Ann\"]\n[Black \"Bob\"]\n";

std::string Pgn(const std::string& moves)
{
    CScoresheet sheet;
    PlayMoves(sheet, moves);
    return PgnText(sheet, Tags());
}

// The record of moves played from a position given as FEN's first two
// fields, its half-move clock at halfMoves.
std::string PgnFrom(const char* fen, const std::string& moves, int halfMoves = 0)
{
    CMoveClocks clocks;
    clocks.halfMoves = halfMoves;
    CScoresheet sheet(FromFen(fen), clocks);
    PlayMoves(sheet, moves);
    return PgnText(sheet, Tags());
}

// The record of one game with Tags(), from the position fen (a FEN with its
// six fields) or from the initial one: its movetext ends with the result,
// which its Result tag names too.
std::string Record(const std::string& movetext, const char* fen = nullptr)
{
    const std::string result = movetext.substr(movetext.find_last_of(" \n") + 1);
    std::string record = std::string(ROSTER) + "[Result \"" + result + "\"]\n";
    if (fen)
        record += std::string("[SetUp \"1\"]\n[FEN \"") + fen + "\"]\n";
    return record + "\n" + movetext + "\n\n";
}

// The text with its lines joined, wherever they break.
std::string Flat(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

int Games(const std::string& pgn)
{
    int games = 0;
    for (size_t at = pgn.find("[Event "); at != std::string::npos; at = pgn.find("[Event ", at + 1))
        ++games;
    return games;
}

TEST(PgnText, AGameWithoutMovesIsUndecided) { EXPECT_EQ(Record("*"), Pgn("")); }

// The computer's side is told after the roster, in every game of the record.
TEST(PgnText, TheComputersSideIsATagOfItsOwn)
{
    CScoresheet sheet;
    PlayMoves(sheet, "e2e4 e1e3");
    CPgnTags tags = Tags();
    tags.blackType = PROGRAM_PLAYER;
    const std::string text = PgnText(sheet, tags);
    const std::string told = "[Result \"*\"]\n[BlackType \"program\"]\n";
    EXPECT_NE(std::string::npos, text.find(told)) << text;
    EXPECT_NE(std::string::npos, text.find(told, text.find(told) + 1)) << text;
    EXPECT_EQ(std::string::npos, text.find("WhiteType")) << text;
}

TEST(PgnText, AMateGivesTheResultAndItsComment)
{
    EXPECT_EQ(Record("1. f3 e5 2. g4 Qh4# {Checkmate: black wins.} 0-1"),
              Pgn("f2f3 e7e5 g2g4 d8h4"));
}

TEST(PgnText, AClaimableDrawIsAComment)
{
    EXPECT_EQ(Record("1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 {Threefold repetition: a draw "
                     "may\nbe claimed.} 5. Nf3 Nf6 *"),
              Pgn("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6"));
}

// A forced move ends the game; the next one starts from where it led.
TEST(PgnText, ARefusedMoveStartsANewGameFromItsPosition)
{
    EXPECT_EQ(Record("1. e4 e5 {2. e1e3 (forced: not a legal move); the game goes on from "
                     "the\nposition reached, in the next record.} *")
                  + Record("2... Nc6 3. Kd3 *",
                           "rnbqkbnr/pppp1ppp/8/4p3/4P3/4K3/PPPP1PPP/RNBQ1BNR b kq - 1 2"),
              Pgn("e2e4 e7e5 e1e3 b8c6 e3d3"));
}

// A forced move that mates: the new game is decided at its start.
TEST(PgnText, AnEndingAtTheStartOfAGameComesFirst)
{
    EXPECT_EQ(Record("1. Kg2 Kh8 {2. f1a8 (forced: not a legal move); the game goes on from "
                     "the\nposition reached, in the next record.} *",
                     "6k1/5ppp/8/8/8/8/8/5RK1 w - - 0 1")
                  + Record("{Checkmate: white wins.} 1-0", "R6k/5ppp/8/8/8/8/6K1/8 b - - 3 2"),
              PgnFrom("6k1/5ppp/8/8/8/8/8/5RK1 w", "g1g2 g8h8 f1a8"));
}

TEST(PgnText, APositionNoLongerChessEndsTheRecord)
{
    EXPECT_EQ(Record("1. e4 {1... d8e1 (forced: not a legal move); No longer chess: white has "
                     "no\nking. The record ends here.} *"),
              Pgn("e2e4 d8e1 e1e2 a7a6"));
}

// A draw by the counters ends the game with its result: a mate played after
// it (the windows go on) is the next game's, which it decides, and no game
// of the record has a result its moves contradict.
TEST(PgnText, ADrawByTheCountersEndsTheGameAndTheMovesAfterItAreTheNext)
{
    EXPECT_EQ(
        Record("1. Ra2 Kh8 {Draw: seventy-five moves without a capture or a pawn move. The "
               "game\ngoes on from the position reached, in the next record.} 1/2-1/2",
               "6k1/5ppp/8/8/8/8/8/R5K1 w - - 148 1")
            + Record("2. Ra8# {Checkmate: white wins.} 1-0", "7k/5ppp/8/8/8/8/R7/6K1 w - - 150 2"),
        PgnFrom("6k1/5ppp/8/8/8/8/8/R5K1 w", "a1a2 g8h8 a2a8", 148));
    // The fifth time of a position, then a forced move: the game is over
    // already, the refused move is named at its end.
    const std::string round = "g1f3 g8f6 f3g1 f6g8 ";
    const std::string fivefold = round + round + round + round;
    const std::string forced = Pgn(fivefold + "e1e3 e7e5");
    EXPECT_NE(std::string::npos,
              Flat(forced).find("8. Ng1 Ng8 {Draw: fivefold repetition. 9. e1e3 (forced: not a "
                                "legal move); the game goes on from the position reached, in the "
                                "next record.} 1/2-1/2 "))
        << forced;
    EXPECT_NE(std::string::npos, forced.find("\n9... e5 *\n")) << forced;
    EXPECT_EQ(2, Games(forced));
    // Nothing after the draw: the record is the one game.
    const std::string drawn = Pgn(fivefold);
    EXPECT_EQ(1, Games(drawn));
    EXPECT_NE(std::string::npos, Flat(drawn).find("Ng8 {Draw: fivefold repetition.} 1/2-1/2 "))
        << drawn;
}

TEST(PgnText, ABlackMoveAfterACommentIsNumbered)
{
    EXPECT_NE(std::string::npos,
              PgnFrom("4k3/8/8/8/8/8/3p4/4K3 w", "e1d2 e8d8")
                  .find("\n1. Kxd2 {Draw: insufficient material.} 1... Kd8 1/2-1/2\n"));
}

// A reader takes one comment between two moves: comments that follow one
// another are written as one.
TEST(PgnText, CommentsInARowAreOne)
{
    EXPECT_EQ(Record("1. f3 e5 2. g4 Qh4# {Checkmate: black wins. 3. e1e2 (forced: not a legal "
                     "move);\nthe game goes on from the position reached, in the next record.} "
                     "0-1")
                  + Record("{3... h4e2 (forced: not a legal move); No longer chess: white has no "
                           "king. The\nrecord ends here.} *",
                           "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPK2P/RNBQ1BNR b kq - 0 3"),
              Pgn("f2f3 e7e5 g2g4 d8h4 e1e2 h4e2"));
}

// Every tag's value from outside is made fit for every reader, on one line
// (PgnTagValue): no escape, no control character, UTF-8 only.
TEST(PgnText, TagValuesFitEveryReaderOnOneLine)
{
    CPgnTags tags;
    tags.event = "an \"open\"\tevent";
    tags.site = "host\\name";
    tags.round = "1\r\n2";
    tags.white = "say \"hi\" \\ there\nnow";
    tags.black = "M\xfcller \xc3\xa9";
    CScoresheet sheet;
    const std::string text = PgnText(sheet, tags);
    for (const char* tag :
         {"[Event \"an 'open'event\"]\n", "[Site \"host/name\"]\n", "[Round \"12\"]\n",
          "[White \"say 'hi' / therenow\"]\n", "[Black \"M\xef\xbf\xbdller \xc3\xa9\"]\n"})
        EXPECT_NE(std::string::npos, text.find(tag)) << tag << " in\n" << text;
}

// Long games wrap under 80 columns, and every move and comment stays whole.
TEST(PgnText, MovetextWrapsUnderEightyColumns)
{
    std::string moves;
    for (int i = 0; i < 40; ++i)
        moves += "b1c3 b8c6 c3b1 c6b8 ";
    const std::string pgn = Pgn(moves);
    std::istringstream lines(pgn);
    std::string line, joined;
    bool inMovetext = false;
    while (std::getline(lines, line)) {
        EXPECT_LT(line.size(), 80u) << line;
        if (!line.empty() && line[0] != '[') {
            inMovetext = true;
            joined += (joined.empty() ? "" : " ") + line;
        }
    }
    EXPECT_TRUE(inMovetext);
    EXPECT_NE(std::string::npos,
              joined.find("4. Nb1 Nb8 {Threefold repetition: a draw may be claimed.}"));
    EXPECT_NE(std::string::npos,
              joined.find("8. Nb1 Nb8 {Draw: fivefold repetition. The game goes on from the "
                          "position reached, in the next record.} 1/2-1/2 9. Nc3"));
    // The seventy-five-move rule ends a game at half-move 150: the last
    // game, from there, is undecided.
    EXPECT_NE(std::string::npos,
              joined.find("75. Nc3 Nc6 {Draw: seventy-five moves without a capture or a pawn move. "
                          "The game goes on from the position reached, in the next record.} "
                          "1/2-1/2 76. Nb1"));
    EXPECT_EQ(joined.size() - 2, joined.rfind(" *"));
}

TEST(PgnDate, IsYearMonthDay)
{
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 5;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    EXPECT_EQ("2026.01.05", PgnDate(std::mktime(&day)));
}

}  // namespace
