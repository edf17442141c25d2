// The Ctrl rule of a drop, with real input: the X server's test extension
// moves the pointer, holds the keys and presses the button, so the board
// section's handlers run inside GLUT's own mouse callback and read the
// modifiers that are really held.
#include <vector>

// Before Xlib, whose macros (None) clash with names of its own.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/keysym.h>

#include "chess/pieces.h"
#include "fake_input.h"
#include "main_win_fixture.h"
#include "tests/support/glut_test_env.h"
#include "tests/support/sent_bytes.h"

namespace {

struct Square {
    int column;
    int row;
    unsigned char Code() const { return SquareCode(column, row); }
};

const Square D1 = {3, 0}, D3 = {3, 2}, E2 = {4, 1}, E4 = {4, 3};

class ForcedDrop : public MainWinFixture {
protected:
    void SetUp() override
    {
        MainWinFixture::SetUp();
        ASSERT_TRUE(input.Usable()) << "the X server has no test extension";
        window = (Window)glXGetCurrentDrawable();
        section = mainWin->boardSection;
    }
    void TearDown() override
    {
        *mainWin->GetBoard() = CBoard();
        MainWinFixture::TearDown();
    }

    void MoveTo(Square square)
    {
        input.MoveTo(window, SquareWindowX(square.column), SquareWindowY(square.row));
    }

    // Drags the piece on from to to in a new game in the server, the keys
    // held from before the release to after it.
    void Drag(Square from, Square to, const std::vector<KeySym>& keys)
    {
        *mainWin->GetBoard() = CBoard();
        localColour = COLOUR_WHITE;
        MoveTo(from);
        input.LeftButton(true);
        bool pickedUp = PumpUntil([this] { return section->heldPiece != nullptr; });
        input.MoveTo(window, SquareWindowX(to.column) + 3, SquareWindowY(to.row) + 3);
        for (KeySym key : keys)
            input.Key(key, true);
        input.LeftButton(false);
        bool dropped = PumpUntil([this] { return section->heldPiece == nullptr; });
        for (KeySym key : keys)
            input.Key(key, false);
        for (int i = 0; i < 5; ++i)
            glutMainLoopEvent();
        EXPECT_TRUE(pickedUp) << "nothing picked up";
        EXPECT_TRUE(dropped) << "no release seen";
        EXPECT_EQ(section->move.to, to.Code()) << "the drop was not on the square aimed at";
    }

    CFakeInput input;
    Window window = 0;
    CSectionBoard* section = nullptr;
};

TEST_F(ForcedDrop, OnlyCtrlAloneForcesAMoveTheRulesRefuse)
{
    struct Case {
        const char* what;
        std::vector<KeySym> keys;
        Square from, to;
        bool carriedOut;
    };
    // The queen on d1 cannot jump its own pawn to d3; the pawn on e2 may go to e4.
    const Case cases[] = {
        {"Ctrl alone", {XK_Control_L}, D1, D3, true},
        {"no modifier", {}, D1, D3, false},
        {"Ctrl and Shift", {XK_Control_L, XK_Shift_L}, D1, D3, false},
        {"Ctrl and Alt", {XK_Control_L, XK_Alt_L}, D1, D3, false},
        {"Ctrl alone, back on the square it was taken from", {XK_Control_L}, D1, D1, false},
        {"a legal drop, whatever is held", {XK_Control_L, XK_Shift_L}, E2, E4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSentBytes sent;
        Drag(c.from, c.to, c.keys);
        CBoard* board = mainWin->GetBoard();
        int kind = CBoard().squares[c.from.column][c.from.row]->GetKind();
        EXPECT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_LEFT_ARROW);
        if (c.carriedOut) {
            EXPECT_EQ(board->squares[c.from.column][c.from.row]->GetKind(), KIND_EMPTY);
            EXPECT_EQ(board->squares[c.to.column][c.to.row]->GetKind(), kind);
            EXPECT_EQ(board->turn, COLOUR_BLACK);
            EXPECT_EQ(sent.Take(), (std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2,
                                                               c.from.Code(), c.to.Code()}));
        } else {
            EXPECT_EQ(board->squares[c.from.column][c.from.row]->GetKind(), kind);
            EXPECT_EQ(board->turn, COLOUR_WHITE);
            EXPECT_TRUE(sent.Take().empty());
        }
    }
}

}  // namespace
