// The main window's layout, drawing, forwarding and keys, in the GLUT window
// the test program opened (the main window is current there).
#include <GL/freeglut.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "main_win_fixture.h"
#include "net/receiver.h"
#include "tests/support/section_fixture.h"
#include "tests/support/sent_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/texture_names.h"
#include "tests/support/window_pixels.h"
#include "window/win_stream.h"
#include "window/window_manager.h"
#include "window_program/main_win.h"
#include "window_program/message_pump.h"
#include "window_program/start_up_win.h"

namespace {

// The main window owns its board section: a copy would free it twice.
static_assert(!std::is_copy_constructible<CMainWin>::value
              && !std::is_copy_assignable<CMainWin>::value);

class MainWin : public MainWinFixture {};

// White plays from the starting position; what the window sends is read back.
class MainWinDrag : public MainWinFixture {
protected:
    void SetUp() override
    {
        MainWinFixture::SetUp();
        *board = CBoard();
        localColour = COLOUR_WHITE;
    }
    // Takes up the e2 pawn and holds it over e4.
    void HoldE2PawnOverE4()
    {
        mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, SquareWindowX(4), SquareWindowY(1));  // e2
        mainWin->Motion(SquareWindowX(4), SquareWindowY(3));                              // over e4
        ASSERT_NE(section->heldPiece, nullptr);
    }

    CSentBytes sent;
    CBoard* board = mainWin->GetBoard();
    CSectionBoard* section = mainWin->boardSection;
};

TEST_F(MainWin, ReshapeHalvesTheSectionAndTakesTheLiveSizeForText)
{
    ASSERT_TRUE(ResizeWindow(501, 301));
    mainWin->Reshape(501, 301);
    EXPECT_EQ(mainWin->boardSection->width, 250);
    EXPECT_EQ(mainWin->boardSection->height, 150);
    EXPECT_EQ(winStream.width, 501);
    EXPECT_EQ(winStream.height, 301);
    EXPECT_EQ(mainWin->boardSection->x, 20);
    EXPECT_EQ(mainWin->boardSection->y, 20);

    // The size given is what the section gets; the text takes the window's.
    mainWin->Reshape(-1, -1);
    EXPECT_EQ(mainWin->boardSection->width, -1);
    EXPECT_EQ(winStream.width, 501);
}

TEST_F(MainWin, MouseAndMotionReachTheSectionRelativeToIt)
{
    mainWin->Mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 20, 20);
    EXPECT_FLOAT_EQ(mainWin->boardSection->pointerX, 0.0f);
    EXPECT_FLOAT_EQ(mainWin->boardSection->pointerY, 8.0f);
    mainWin->Motion(20 + 125, 20 + 125);  // the middle of a 250-pixel section
    EXPECT_FLOAT_EQ(mainWin->boardSection->pointerX, 4.0f);
    EXPECT_FLOAT_EQ(mainWin->boardSection->pointerY, 4.0f);
}

TEST_F(MainWin, OnlyUpperCaseWSwitchesAndTheBoardWorksAtOnceAfterwards)
{
    mainWin->Keyboard('w', 0, 0);
    EXPECT_EQ(windowManager->current, mainWin);
    mainWin->Keyboard('W', 0, 0);
    EXPECT_EQ(windowManager->current, startUpWin);
    startUpWin->Keyboard('w', 0, 0);
    EXPECT_EQ(windowManager->current, startUpWin);

    mainWin->boardSection->width = -1;  // as a reshape to nothing would leave it
    mainWin->boardSection->height = -1;
    startUpWin->Keyboard('W', 0, 0);
    EXPECT_EQ(windowManager->current, mainWin);
    EXPECT_EQ(mainWin->boardSection->width, 250);
    EXPECT_EQ(mainWin->boardSection->height, 250);
}

// Leaving for the welcome window while a piece is held drops it as a release
// outside the board does, so nothing of that drag is left for a later click.
TEST_F(MainWinDrag, SwitchingWindowsInTheMiddleOfADragEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(HoldE2PawnOverE4());
    ASSERT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_CROSSHAIR);

    mainWin->Keyboard('W', 0, 0);
    EXPECT_EQ(section->heldPiece, nullptr);
    EXPECT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_LEFT_ARROW);
    startUpWin->Keyboard('W', 0, 0);
    ASSERT_EQ(windowManager->current, mainWin);

    // A plain click on the square the pawn was last over moves nothing.
    mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, SquareWindowX(4), SquareWindowY(3));
    mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_UP, SquareWindowX(4), SquareWindowY(3));
    EXPECT_EQ(board->squares[4][1]->GetKind(), KIND_PAWN);
    EXPECT_EQ(board->squares[4][3]->GetKind(), KIND_EMPTY);
    EXPECT_EQ(board->turn, COLOUR_WHITE);
    EXPECT_TRUE(sent.Take().empty());

    // The next drag is an ordinary one.
    mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, SquareWindowX(3), SquareWindowY(1));  // d2
    mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_UP, SquareWindowX(3), SquareWindowY(3));    // d4
    EXPECT_EQ(sent.Take(), (std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2, 0x13, 0x33}));
    *board = CBoard();
}

// White holds the e2 pawn; a hostile peer's move, out of turn, puts the
// black queen on e2. Dropped on e4, the drag must not move that queen and
// send it as white's move.
TEST_F(MainWinDrag, AMoveReceivedDuringADragEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(HoldE2PawnOverE4());

    const CMove queenTakes(SquareCode(3, 7), SquareCode(4, 1));  // d8 takes e2
    receivedMessages->Push(ReceivedMessageOf(CNetMessage(MSG_MOVE, 2, &queenTakes)));
    EXPECT_TRUE(PumpReceived());
    EXPECT_EQ(section->heldPiece, nullptr);
    EXPECT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_LEFT_ARROW);

    mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_UP, SquareWindowX(4), SquareWindowY(3));  // e4
    EXPECT_EQ(board->squares[4][1]->GetKind(), KIND_QUEEN);
    EXPECT_EQ(board->squares[4][3]->GetKind(), KIND_EMPTY);
    EXPECT_EQ(board->turn, COLOUR_BLACK);  // flipped by the peer's move only
    EXPECT_TRUE(sent.Take().empty());

    // A promotion message changes no square: a drag outlives it.
    *board = CBoard();
    mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, SquareWindowX(3), SquareWindowY(1));  // d2
    const unsigned char knight[4] = {0, 0, 0, KIND_KNIGHT};
    receivedMessages->Push(ReceivedMessageOf(CNetMessage(MSG_PROMOTION, 4, knight)));
    EXPECT_FALSE(PumpReceived());
    mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_UP, SquareWindowX(3), SquareWindowY(3));  // d4
    EXPECT_EQ(sent.Take(), (std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2, 0x13, 0x33}));
    *board = CBoard();
}

// Were the board changed under a held piece some other way, the drop itself
// refuses: the piece held must still stand on its square, and it must still
// be the player's turn.
TEST_F(MainWin, ADropChecksThePieceHeldAndTheTurn)
{
    const struct {
        const char* name;
        void (*change)(CBoard& board);
    } cases[] = {
        {"another piece on the square",
         [](CBoard& board) { board.ApplyMove(CMove(SquareCode(3, 7), SquareCode(4, 1))); }},
        {"the square emptied",
         [](CBoard& board) { board.ApplyMove(CMove(SquareCode(4, 1), SquareCode(4, 2))); }},
        {"the turn passed", [](CBoard& board) { PassTurn(board); }},
    };
    CSectionBoard* section = mainWin->boardSection;
    localColour = COLOUR_WHITE;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSentBytes sent;
        CBoard* board = mainWin->GetBoard();
        *board = CBoard();
        mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, SquareWindowX(4), SquareWindowY(1));  // e2
        ASSERT_NE(section->heldPiece, nullptr);
        c.change(*board);
        std::ostringstream before;
        before << *board << board->turn;
        // e4, with Ctrl or without: either way nothing moves.
        mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_UP, SquareWindowX(4), SquareWindowY(3));
        EXPECT_EQ(section->heldPiece, nullptr);
        std::ostringstream after;
        after << *board << board->turn;
        EXPECT_EQ(before.str(), after.str());
        EXPECT_TRUE(sent.Take().empty());
    }
    *mainWin->GetBoard() = CBoard();
}

TEST_F(MainWin, FrameShowsRoleInYellowOverGreenAndEmptiesTheTextStream)
{
    mainWin->Display();
    glFinish();
    EXPECT_TRUE(winStream.str().empty());

    Rgb background = BackPixel(5, 5);
    EXPECT_EQ(background[0], 0);
    EXPECT_NEAR(background[1], 76, 2);
    EXPECT_EQ(background[2], 0);

    bool yellow = false;
    for (int py = 100; py < 115 && !yellow; ++py) {
        for (int px = 100; px < 170 && !yellow; ++px) {
            Rgb p = BackPixel(px, py);
            yellow = p[0] > 200 && p[1] > 200 && p[2] < 60;
        }
    }
    EXPECT_TRUE(yellow) << "no yellow role text near (100, 100)";

    Rgb board = BackPixel(20 + 125, 500 - 20 - 125);
    EXPECT_NE(board, background) << "the board section was not drawn";
}

// The images are loaded from "images/" under the working directory. When the
// piece image cannot be loaded, the construction fails with the texture
// error, and the section made so far, with the board texture it had loaded,
// is freed.
TEST(MainWinConstruction, UnloadablePieceImageFailsAndFreesTheSection)
{
    CTempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("images")));
    ASSERT_TRUE(WritePng(dir.File("images/board1.png"), BoardImage()));
    std::set<unsigned int> before = LiveTextureNames();
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    std::string message = "<no error>";
    try {
        CMainWin window("Main Window", -1, -1);
    } catch (const CTextureError& error) {
        message = error.message;
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(message, "Unable to load texture.");
    EXPECT_EQ(LiveTextureNames(), before);
}

TEST(MainWinDeathTest, FailedSendEndsTheProgramWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto dropWithPeerGone = [] {
        CSentBytes sent;
        sent.ClosePeer();
        mainWin->Reshape(500, 500);
        CBoard* board = mainWin->GetBoard();
        board->turn = COLOUR_WHITE;
        localColour = COLOUR_WHITE;
        // e2 to e4 on a 250-pixel section at (20, 20): 31.25 pixels a square.
        mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 20 + 140, 20 + 203);
        mainWin->Mouse(GLUT_LEFT_BUTTON, GLUT_UP, 20 + 140, 20 + 140);
        std::cerr << "still running" << std::endl;
    };
    // A death test matches standard error alone. It is matched as it is
    // (nothing may be written there), then in place of standard output
    // (which must hold the failure's text and nothing else).
    const struct {
        bool showStandardOutput;
        const char* expected;
    } streams[] = {
        {false, "^$"},
        {true, "^Unable to send correctly: Broken pipe\n$"},
    };
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.showStandardOutput ? "standard output" : "standard error");
        EXPECT_EXIT(
            {
                if (stream.showStandardOutput) {
                    std::cout.flush();
                    fflush(stdout);
                    dup2(STDERR_FILENO, STDOUT_FILENO);
                    dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
                }
                dropWithPeerGone();
            },
            testing::ExitedWithCode(1), stream.expected);
    }
}

}  // namespace
