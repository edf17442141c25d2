/*
 * Checks that a game's PGN text can be read back and gone on with, or is refused with an error
 * that says why. The helpers play coordinate moves on a sheet and turn it into text under fixed
 * tags. Accepted texts are read, their moves played into a new record and the two texts compared.
 * Refused ones are empty, edited, joined or cut, or come from games that are over or stopped, and
 * a piece of the error is looked for.
 */
#include "game/resumable_record.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/sheet_play.h"
#include "tests/support/temp_dir.h"

namespace {

CPgnTags OurTags()
{
    CPgnTags tags;
    // Reading refuses a record with another event, so every good record here needs this one.
    tags.event = RECORD_EVENT;
    tags.site = "box";
    tags.date = "2026.12.31";
    tags.white = "Ann";
    tags.black = "Bob";
    // Only black is marked as a program; whiteType keeps its default, and must come back empty.
    tags.blackType = PROGRAM_PLAYER;
    return tags;
}

// The record of ours of the moves (PlayMoves: coordinates, "/w" or "/b"
// for the side that sent one).
std::string OurRecord(const std::string& moves)
{
    CScoresheet sheet;
    PlayMoves(sheet, moves);
    return PgnText(sheet, OurTags());
}

// An under-promotion: 5. bxa8=N.
const char UNDER_PROMOTION[] = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8n";

struct CResumeCase {
    const char* name;
    const char* moves;    // played on a sheet and recorded
    int turn;             // the side to move after them
    const char* senders;  // a letter a move: the side whose program sent it
};

// Each record goes on with every move the windows played, a refused move
// between two games of the record included, and who sent it.
TEST(ResumableRecord, EveryMoveOfTheRecordIsResumedWithItsSender)
{
    // The turn passes with each move, whoever sent it. In "e2e4 f2f3/w e7e5" white sends the
    // second move although black is to move; the third then falls to white, which gives the
    // senders "www" and leaves black to move.
    const CResumeCase cases[] = {
        {"no move yet", "", COLOUR_WHITE, ""},
        {"a few moves", "e2e4 e7e5 g1f3", COLOUR_BLACK, "wbw"},
        {"an under-promotion", UNDER_PROMOTION, COLOUR_BLACK, "wbwbwbwbw"},
        {"a move forced with Ctrl", "e2e4 e7e5 e1e3 d7d5 e3d3", COLOUR_BLACK, "wbwbw"},
        {"a move sent out of turn", "e2e4 f2f3/w e7e5", COLOUR_BLACK, "www"},
        {"a forced under-promotion", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7c8r g8f6",
         COLOUR_WHITE, "wbwbwbwbwb"},
        {"two refused moves in a row", "e2e4 e1e3/w e8e6/b g1f3", COLOUR_WHITE, "wwbb"},
    };
    for (const CResumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = OurRecord(c.moves);
        const CResumableGame game = ReadResumableText(record);
        EXPECT_EQ(c.turn, game.turn);
        std::string senders;
        for (const CResumedMove& resumed : game.moves)
            senders += resumed.sender == COLOUR_WHITE ? 'w' : 'b';
        // There is one letter a move, so a lost or added move fails here as well as a wrong
        // sender.
        EXPECT_EQ(c.senders, senders);
        // Played again, the moves make the same record: the game goes on
        // where it stopped, with the same tags.
        CGameRecord again(game.tags, "");
        PlayResumedMoves(game, again);
        // Both texts are made with OurTags, so this compares the games and their moves; the tags
        // that were read are checked in the next test.
        EXPECT_EQ(record, PgnText(again.Sheet(), OurTags()));
    }
}

TEST(ResumableRecord, TheTagsAndAnUnderPromotionAreKept)
{
    const CResumableGame game = ReadResumableText(OurRecord(UNDER_PROMOTION));
    EXPECT_EQ(RECORD_EVENT, game.tags.event);
    EXPECT_EQ("2026.12.31", game.tags.date);
    EXPECT_EQ("Ann", game.tags.white);
    EXPECT_EQ("Bob", game.tags.black);
    EXPECT_EQ("", game.tags.whiteType);
    EXPECT_EQ(PROGRAM_PLAYER, game.tags.blackType);
    ASSERT_EQ(9u, game.moves.size());
    EXPECT_EQ(KIND_KNIGHT, game.moves.back().move.promotion);
    EXPECT_EQ(KIND_KNIGHT, ResumedPromotionKind(game.moves.back()));
    // The first move, a2a4, promotes nothing, and queen is the kind expected for such a move.
    EXPECT_EQ(KIND_QUEEN, ResumedPromotionKind(game.moves.front()));
}

// The record's text with from replaced by to, once.
std::string Edited(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // An edit that finds nothing must fail the test, or the case would go on with an unchanged
    // record. The check does not end the function, so the replacement below is guarded: at npos it
    // would throw.
    EXPECT_NE(std::string::npos, at) << from << " in " << text;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

struct CRefusedCase {
    const char* name;
    std::string text;
    const char* error;
};

// What cannot go on is refused with a text naming the game and the move.
TEST(ResumableRecord, WhatCannotGoOnIsRefusedNamingTheGameAndTheMove)
{
    // Four plies bring the start position back. It stands once before any move and once after each
    // round, so four rounds make it five times, at ply 16, which is move 8 of black; the e2e4
    // after them comes too late.
    const std::string round = "g1f3 g8f6 f3g1 f6g8 ";
    // The king cannot go to e3, so the record splits there: game 1 ends by naming 2. e1e3 as
    // refused, and game 2 starts from the position after it, with black to move. Several cases
    // below break one side of that join.
    const std::string twoGames = OurRecord("e2e4 e7e5 e1e3 d7d5");
    const CRefusedCase cases[] = {
        {"nothing", "", "it holds no game"},
        {"a move the reader refuses", Edited(OurRecord("e2e4 e7e5 g1f3"), "Nf3", "Ke3"),
         "Game 1 (Ann - Bob), move 2., line 10: Ke3 is not a legal move"},
        {"another program's game", Edited(OurRecord("e2e4"), RECORD_EVENT, "Casual game"),
         "Game 1 (Ann - Bob): its Event is \"Casual game\", not \"Velmora chess game\": only a "
         "record of ours can be resumed (it can be opened)"},
        {"a set-up start",
         Edited(OurRecord("e2e4"), "[Result",
                "[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w Qkq - 0 "
                "1\"]\n[Result"),
         "Game 1 (Ann - Bob): it starts from a set-up position"},
        {"a checkmate", OurRecord("f2f3 e7e5 g2g4 d8h4"),
         "Game 1 (Ann - Bob), move 2...: the game is over: Checkmate: black wins. It can be "
         "opened, not resumed."},
        {"a checkmate, then a forced move", OurRecord("f2f3 e7e5 g2g4 d8h4 e1e2"),
         "Game 1 (Ann - Bob), move 2...: the game is over: Checkmate: black wins."},
        {"a fivefold repetition", OurRecord(round + round + round + round + "e2e4"),
         "move 8...: the game is over: Draw: fivefold repetition."},
        {"a result without an ending",
         Edited(Edited(OurRecord("e2e4"), "\"*\"", "\"1-0\""), "e4 *", "e4 1-0"),
         "Game 1 (Ann - Bob): the game is over (1-0). It can be opened, not resumed."},
        {"a king taken", OurRecord("e2e4 d8e1"),
         "Game 1 (Ann - Bob), move 1...: the record stops (\"1... d8e1 (forced: not a legal move); "
         "No longer chess: white has no king. The record ends here.\"): the game cannot go on "
         "from there"},
        {"a game that the one before did not lead to", twoGames + OurRecord("d2d4"),
         "Game 3 (Ann - Bob): game 2 does not end with the refused move that would lead to it"},
        {"a next game from elsewhere", Edited(twoGames, "RNBQ1BNR b kq", "RNBQ1BN1 b kq"),
         "Game 2 (Ann - Bob): it does not start from the position game 1 reached"},
        {"a refused move and no game after it", twoGames.substr(0, twoGames.find("\n\n[Event") + 2),
         "Game 1 (Ann - Bob), move 2.: the record names a refused move but no game follows it"},
        {"a refused move the record misplaces", Edited(twoGames, "{2. e1e3", "{3. e1e3"),
         "Game 1 (Ann - Bob), move 2.: the refused move 3. e1e3 does not stand where the game "
         "stopped"},
        {"a refused move that is legal", Edited(twoGames, "{2. e1e3", "{2. e1e2"),
         "Game 1 (Ann - Bob), move 2.: e1e2 is a legal move, not the refused move the record "
         "names"},
    };
    for (const CRefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadResumableText(c.text);
            ADD_FAILURE() << "resumed:\n" << c.text;
        } catch (const CResumeError& failure) {
            // The expected text is only a part of the message, so a case may leave out the game's
            // name or what follows.
            EXPECT_NE(std::string::npos, failure.message.find(c.error)) << failure.message;
        }
    }
}

TEST(ResumableRecord, AFileIsReadAndItsErrorsNameIt)
{
    CTempDir folder;
    const std::string path = folder.File("game.pgn");
    std::ofstream(path) << OurRecord("e2e4 e7e5");
    EXPECT_EQ(2u, ReadResumableRecord(path).moves.size());
    // Opening the file again empties it, so the mated game replaces the first one; the unnamed
    // stream is closed at the end of the statement, before the file is read.
    std::ofstream(path) << OurRecord("f2f3 e7e5 g2g4 d8h4");
    // Three ways to fail: a game that is over, a file that is not there, and a folder.
    for (const std::string& bad : {path, folder.File("none.pgn"), folder.path}) {
        try {
            ReadResumableRecord(bad);
            ADD_FAILURE() << bad;
        } catch (const CResumeError& failure) {
            // Position 0 means that the message starts with the path, whatever the reason after
            // it.
            EXPECT_EQ(0u, failure.message.find("Unable to resume " + bad + ": "))
                << failure.message;
        }
    }
}

}  // namespace
