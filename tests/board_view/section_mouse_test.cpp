// Dragging pieces on a board section in a real GLUT window, with what the
// section sends read from the other end of a socket pair.
#include <GL/glut.h>

#include <vector>

#include <gtest/gtest.h>

#include "board_view/section_board.h"
#include "chess/pieces.h"
#include "tests/support/section_fixture.h"
#include "tests/support/sent_bytes.h"

namespace {

// Valid pixel coordinates run from 0 to 299 on both axes; 300 is the first one outside, which the
// edge cases below depend on.
const int SIDE = 300;  // the section's size in pixels; 37.5 per square

int PixelX(int column) { return SquarePixelX(SIDE, column); }
int PixelY(int row) { return SquarePixelY(SIDE, row); }

// Fixture for a section that is driven by direct calls to Mouse and Motion. The board starts in
// the initial position with white to move, and sent collects what a drop sends.
class SectionMouse : public testing::Test {
protected:
    // The image names are never opened: constructing a section loads no texture, and no test here
    // calls LoadTextures.
    SectionMouse() : section(nullptr, "unused.png", "unused.png", CBoard())
    {
        // No reshape sets the size here, and turning pixels into squares divides by it, so it has
        // to be set before the first press.
        section.width = SIDE;
        section.height = SIDE;
        // localColour lives outside the fixture and keeps its value between tests. Setting it here
        // lets a test change it without restoring it.
        localColour = COLOUR_WHITE;
    }
    // Some tests end with a piece still held. This body runs before the members are destroyed, so
    // the section is still whole when the drag is cancelled.
    ~SectionMouse() override { section.CancelDrag(); }

    void Press(int px, int py, int button = GLUT_LEFT_BUTTON)
    {
        section.Mouse(button, GLUT_DOWN, px, py);
    }
    void Release(int px, int py, int button = GLUT_LEFT_BUTTON)
    {
        section.Mouse(button, GLUT_UP, px, py);
    }
    void PressOn(int column, int row) { Press(PixelX(column), PixelY(row)); }
    void ReleaseOn(int column, int row) { Release(PixelX(column), PixelY(row)); }
    void Drag(int fromColumn, int fromRow, int toColumn, int toRow)
    {
        PressOn(fromColumn, fromRow);
        section.Motion(PixelX(toColumn), PixelY(toRow));
        ReleaseOn(toColumn, toRow);
    }
    // An empty square holds a piece object of kind KIND_EMPTY, not a null pointer, so this works
    // for every square on the board.
    int KindAt(int column, int row) { return section.board.squares[column][row]->GetKind(); }
    // Reads the cursor back from GLUT, so it shows what the window really has and needs a current
    // window.
    int Cursor() { return glutGet(GLUT_WINDOW_CURSOR); }

    // Declared before section, so it is created first and destroyed last: the section never
    // outlives it.
    CSentBytes sent;
    CSectionBoard section;
};

TEST_F(SectionMouse, ServerPicksUpOnlyWhiteAtStart)
{
    PressOn(4, 6);  // black pawn
    EXPECT_EQ(section.heldPiece, nullptr);
    PressOn(4, 3);  // empty square
    EXPECT_EQ(section.heldPiece, nullptr);
    PressOn(6, 0);  // white knight
    ASSERT_NE(section.heldPiece, nullptr);
    EXPECT_EQ(section.heldPiece->GetKind(), KIND_KNIGHT);
    // A held piece belongs to no board, whereas a piece on a square points to the board that owns
    // it.
    EXPECT_EQ(section.heldPiece->board, nullptr);
    // A square code has the row in the high four bits and the column in the low four, so column 6,
    // row 0 is 0x06.
    EXPECT_EQ(section.move.from, SquareCode(6, 0));
    // Straight after the press the pointer is still over the piece's own square, where a release
    // would move nothing.
    EXPECT_EQ(Cursor(), GLUT_CURSOR_DESTROY);
    // The grab point is the pointer's place within the square, as a fraction of the square's side.
    EXPECT_GE(section.grabX, 0.0f);
    EXPECT_LT(section.grabX, 1.0f);
    EXPECT_GE(section.grabY, 0.0f);
    EXPECT_LT(section.grabY, 1.0f);
}

TEST_F(SectionMouse, ClientPicksUpNothingUntilTurnFlips)
{
    localColour = COLOUR_BLACK;
    PressOn(4, 1);  // white pawn: not the client's colour
    EXPECT_EQ(section.heldPiece, nullptr);
    PressOn(4, 6);  // black pawn, but white's turn
    EXPECT_EQ(section.heldPiece, nullptr);
    // Both conditions must hold: the piece has the local colour, and that colour is to move. Only
    // the turn changes here, so the same press now succeeds.
    section.board.turn = COLOUR_BLACK;
    PressOn(4, 6);
    ASSERT_NE(section.heldPiece, nullptr);
    EXPECT_EQ(section.heldPiece->colour, COLOUR_BLACK);
}

// The watcher's colour is none: whichever side is to move, no square (an
// empty one has colour none too) gives a piece to drag, so no drop moves or
// sends anything and the cursor is never touched.
TEST_F(SectionMouse, SpectatorPicksUpNothing)
{
    localColour = COLOUR_NONE;
    // Packs kind and colour into one number per square, so one vector comparison covers the whole
    // board.
    auto pieces = [this] {
        std::vector<int> seen;
        for (int column = 0; column < 8; ++column)
            for (int row = 0; row < 8; ++row)
                seen.push_back(KindAt(column, row) * 4
                               + section.board.squares[column][row]->colour);
        return seen;
    };
    const std::vector<int> start = pieces();
    for (int turn : {COLOUR_WHITE, COLOUR_BLACK}) {
        section.board.turn = turn;
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 8; ++row) {
                SCOPED_TRACE(testing::Message() << "turn " << turn << ", square " << column << row);
                // The section sets other cursors while dragging, so finding this one afterwards
                // shows that it set none. It is set anew for each square.
                glutSetCursor(GLUT_CURSOR_INFO);
                PressOn(column, row);
                EXPECT_EQ(section.heldPiece, nullptr);
                // Two rows towards the other side: a pawn's double step.
                const int toRow = row < 4 ? row + 2 : row - 2;
                section.Motion(PixelX(column), PixelY(toRow));
                ReleaseOn(column, toRow);
                EXPECT_EQ(Cursor(), GLUT_CURSOR_INFO);
                EXPECT_EQ(section.board.turn, turn);
            }
        }
    }
    EXPECT_EQ(pieces(), start);
    // Checked once, after all 128 attempted drags (64 squares for each side to move).
    EXPECT_TRUE(sent.Take().empty());
}

TEST_F(SectionMouse, LegalDropAppliesSendsTenBytesAndFlipsTurn)
{
    PressOn(4, 1);
    section.Motion(PixelX(4), PixelY(3));
    EXPECT_EQ(Cursor(), GLUT_CURSOR_CROSSHAIR);
    ReleaseOn(4, 3);
    EXPECT_EQ(section.heldPiece, nullptr);
    EXPECT_EQ(Cursor(), GLUT_CURSOR_LEFT_ARROW);
    EXPECT_EQ(KindAt(4, 1), KIND_EMPTY);
    EXPECT_EQ(KindAt(4, 3), KIND_PAWN);
    EXPECT_EQ(section.board.turn, COLOUR_BLACK);
    // The last two bytes are the from and to squares: column 4, row 1 gives 0x14 and column 4, row
    // 3 gives 0x34. Eight bytes go ahead of them.
    EXPECT_EQ(sent.Take(), (std::vector<unsigned char>{0, 0, 0, 1, 0, 0, 0, 2, 0x14, 0x34}));

    // The turn has passed: no white piece can be picked up now.
    PressOn(3, 1);
    EXPECT_EQ(section.heldPiece, nullptr);
}

// A drop that the rules refuse asks for the modifier keys, which only GLUT's
// own mouse callback can answer: forced_drop_test.cpp drops with real input.
TEST_F(SectionMouse, DropsThatMoveNothing)
{
    struct Case {
        const char* what;
        int releaseX;
        int releaseY;
    };
    // Apart from the first, each release is just outside: SIDE is one pixel past the last valid
    // one, and -1 is one before the first.
    const Case cases[] = {
        {"own square", PixelX(4), PixelY(1)},
        {"right of the section", SIDE, PixelY(3)},
        {"below the section", PixelX(4), SIDE},
        {"left of the section", -1, PixelY(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PressOn(4, 1);
        // Each case relies on the one before having left the turn with white and the pawn in
        // place; otherwise this press would pick up nothing.
        ASSERT_NE(section.heldPiece, nullptr);
        Release(c.releaseX, c.releaseY);
        EXPECT_EQ(section.heldPiece, nullptr);
        EXPECT_EQ(Cursor(), GLUT_CURSOR_LEFT_ARROW);
        EXPECT_EQ(KindAt(4, 1), KIND_PAWN);
        EXPECT_EQ(section.board.turn, COLOUR_WHITE);
        EXPECT_TRUE(sent.Take().empty());
    }
}

TEST_F(SectionMouse, MotionOntoIllegalSquareShowsDestroyCursor)
{
    PressOn(4, 1);
    section.Motion(PixelX(4), PixelY(3));
    EXPECT_EQ(Cursor(), GLUT_CURSOR_CROSSHAIR);
    // A white pawn on column 4 can reach column 5 only by capturing one row ahead, so row 3 is
    // refused.
    section.Motion(PixelX(5), PixelY(3));
    EXPECT_EQ(Cursor(), GLUT_CURSOR_DESTROY);
    // The target follows the pointer even onto a square the piece may not go to.
    EXPECT_EQ(section.move.to, SquareCode(5, 3));
}

TEST_F(SectionMouse, CursorIsSetOnlyWhenANewSquareIsEntered)
{
    PressOn(4, 1);
    section.Motion(PixelX(4), PixelY(3));
    // Replaces the crosshair behind the section's back. If Motion set the cursor on every call,
    // this one would be lost.
    glutSetCursor(GLUT_CURSOR_INFO);
    section.Motion(PixelX(4) + 5, PixelY(3) - 5);  // same square
    EXPECT_EQ(Cursor(), GLUT_CURSOR_INFO);
    // The pointer still follows within the square. It is kept in squares, not pixels: five pixels
    // are 8 * 5 / 300, about 0.13 of a column.
    EXPECT_FLOAT_EQ(section.pointerX, (float)(8 * (PixelX(4) + 5)) / SIDE);
}

TEST_F(SectionMouse, MotionOutsideIsIgnored)
{
    PressOn(4, 1);
    float x = section.pointerX;
    float y = section.pointerY;
    section.Motion(SIDE, PixelY(3));
    section.Motion(PixelX(4), -1);
    EXPECT_EQ(section.pointerX, x);
    EXPECT_EQ(section.pointerY, y);
    // The press made the target equal to the starting square, and motion outside leaves it there
    // without ending the drag.
    EXPECT_EQ(section.move.to, SquareCode(4, 1));
    EXPECT_NE(section.heldPiece, nullptr);
}

TEST_F(SectionMouse, SectionEdges)
{
    localColour = COLOUR_BLACK;
    section.board.turn = COLOUR_BLACK;
    Press(0, 0);  // top pixel row: row 7, black castle
    ASSERT_NE(section.heldPiece, nullptr);
    EXPECT_EQ(section.heldPiece->GetKind(), KIND_CASTLE);
    EXPECT_EQ(section.move.from, SquareCode(0, 7));
    // The vertical axis is flipped: pixel 0 gives 8 - 0 = 8.0, which would be row 8. It counts as
    // row 7, so the grab point is a full 1.0 above that row's lower edge.
    EXPECT_FLOAT_EQ(section.grabY, 1.0f);
    // Dropping on the own square moves nothing and frees the hand for the next press, with black
    // still to move.
    Release(0, 0);

    Press(SIDE - 1, 0);  // last column inside
    ASSERT_NE(section.heldPiece, nullptr);
    // Pixel 299 gives 8 * 299 / 300, about 7.97, so column 7.
    EXPECT_EQ(section.move.from, SquareCode(7, 7));
    Release(SIDE - 1, 0);

    Press(SIDE, 0);
    EXPECT_EQ(section.heldPiece, nullptr);
    // The bottom row holds white pieces. With black to move, the next press would be refused for
    // its colour and would say nothing about the edge.
    section.board.turn = COLOUR_WHITE;
    localColour = COLOUR_WHITE;
    Press(0, SIDE);  // one below the bottom row
    EXPECT_EQ(section.heldPiece, nullptr);
    Press(0, SIDE - 1);
    ASSERT_NE(section.heldPiece, nullptr);
    // Pixel 299 gives about 8 - 7.97 = 0.03, so row 0. The castle stays in hand until the fixture
    // cancels the drag.
    EXPECT_EQ(section.move.from, SquareCode(0, 0));
}

TEST_F(SectionMouse, OtherButtonsOnlyMoveThePointer)
{
    PressOn(4, 1);
    Press(PixelX(6), PixelY(5), GLUT_RIGHT_BUTTON);
    Release(PixelX(4), PixelY(3), GLUT_RIGHT_BUTTON);
    EXPECT_NE(section.heldPiece, nullptr);
    // The right button updates the pointer position but neither drops the piece nor changes its
    // target or the cursor.
    EXPECT_EQ(section.move.to, SquareCode(4, 1));
    EXPECT_FLOAT_EQ(section.pointerX, (float)(8 * PixelX(4)) / SIDE);
    EXPECT_FLOAT_EQ(section.pointerY, 8.0f - (float)(8 * PixelY(3)) / SIDE);
    EXPECT_EQ(Cursor(), GLUT_CURSOR_DESTROY);
    EXPECT_TRUE(sent.Take().empty());

    // No Motion call came before this release, so the drop takes its target from the release
    // position itself.
    ReleaseOn(4, 3);
    EXPECT_EQ(KindAt(4, 3), KIND_PAWN);
    EXPECT_EQ(sent.Take().size(), 10u);
}

TEST_F(SectionMouse, ReleaseWithoutPieceDoesNothing)
{
    ReleaseOn(4, 3);
    EXPECT_EQ(KindAt(4, 1), KIND_PAWN);
    EXPECT_TRUE(sent.Take().empty());
}

}  // namespace
