// Drawing of the board section, checked on the window's pixels.

#include <string>
#include <tuple>
#include <vector>

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "board_view/section_board.h"
#include "tests/support/glut_test_env.h"
#include "tests/support/section_fixture.h"
#include "window/window_manager.h"

namespace {

const int BACK_RANK[8] = {KIND_CASTLE, KIND_KNIGHT, KIND_BISHOP, KIND_QUEEN,
                          KIND_KING,   KIND_BISHOP, KIND_KNIGHT, KIND_CASTLE};
const Rgb DARK_RED = {77, 0, 0};

// Kind on (c, r) in the initial position, KIND_EMPTY when none.
int InitialKind(int r, int c)
{
    if (r == 0 || r == 7)
        return BACK_RANK[c];
    if (r == 1 || r == 6)
        return KIND_PAWN;
    return KIND_EMPTY;
}

class SectionBoardTest : public SectionImagesTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SectionImagesTest::SetUp());
        section = new CSectionBoard(&CGlutEnvironment::plain, boardFile, pieceFile, CBoard());
        section->LoadTextures();
        // The main window's drawing state.
        glViewport(0, 0, windowManager->width, windowManager->height);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        delete section;
        glDisable(GL_BLEND);
    }
    // Picks up the piece on (c, r) as the mouse handlers would, with the
    // grab point and pointer given in board units.
    void Hold(int c, int r, int toC, int toR, float grabX, float grabY, float px, float py)
    {
        section->heldPiece = section->board.squares[c][r]->Clone(nullptr);
        section->move = CMove(SquareCode(c, r), SquareCode(toC, toR));
        section->grabX = grabX;
        section->grabY = grabY;
        section->pointerX = px;
        section->pointerY = py;
    }
    void Draw()
    {
        section->Display();
        glFinish();
    }
    // Upper-left quarter of a square shows the piece's opaque pixel, the
    // lower-right quarter what lies under the piece's transparent pixels.
    Rgb UpperLeft(int c, int r) { return BoardPixel(*section, c + 0.25f, r + 0.75f); }
    Rgb LowerRight(int c, int r) { return BoardPixel(*section, c + 0.75f, r + 0.25f); }

    CSectionBoard* section = nullptr;  // owned
};

// Every square shows its board quarter, every piece its own cell, white on
// rows 0 and 1 at the bottom; nothing red while no piece is held.
TEST_F(SectionBoardTest, InitialPositionWithWhiteAtTheBottom)
{
    Draw();
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            SCOPED_TRACE(::testing::Message() << "square " << c << "," << r);
            int kind = InitialKind(r, c);
            Rgb expected =
                kind == KIND_EMPTY ? BoardColour(c, r) : PieceColour(kind, r < 4 ? 0 : 1);
            EXPECT_TRUE(NearColour(UpperLeft(c, r), expected));
            EXPECT_TRUE(NearColour(LowerRight(c, r), BoardColour(c, r)));
        }
    }
}

// As constructed, the section covers 300 by 300 pixels 20 pixels from the
// window's left and top edges.
TEST_F(SectionBoardTest, NewSectionCoversItsRectangle)
{
    Draw();
    const int top = windowManager->height - 20;  // GL counts rows from the bottom
    struct Case {
        const char* what;
        int px, py;
        bool drawn;
    };
    const Case cases[] = {
        {"left column", 20, top - 150, true},   {"left of it", 19, top - 150, false},
        {"right column", 319, top - 150, true}, {"right of it", 320, top - 150, false},
        {"top row", 170, top - 1, true},        {"above it", 170, top, false},
        {"bottom row", 170, top - 300, true},   {"below it", 170, top - 301, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(NearColour(BackPixel(c.px, c.py), {0, 0, 0}), c.drawn);
    }
}

TEST_F(SectionBoardTest, SectionSitsAtItsOffsetFromTheTopLeft)
{
    Draw();
    // Just outside the section: the cleared background.
    EXPECT_TRUE(NearColour(BoardPixel(*section, -0.1f, 4.0f), {0, 0, 0}));
    EXPECT_TRUE(NearColour(BoardPixel(*section, 8.1f, 4.0f), {0, 0, 0}));
    EXPECT_TRUE(NearColour(BoardPixel(*section, 4.0f, 8.1f), {0, 0, 0}));
    EXPECT_TRUE(NearColour(BoardPixel(*section, 4.0f, -0.1f), {0, 0, 0}));
    // The bottom comes from the manager's window height, not from GL.
    glClear(GL_COLOR_BUFFER_BIT);
    int realHeight = windowManager->height;
    windowManager->height = realHeight - 60;
    section->Display();
    glFinish();
    Rgb lowered = BoardPixel(*section, 2.5f, 3.25f);  // square (2, 3) in the lie
    windowManager->height = realHeight;
    EXPECT_TRUE(NearColour(lowered, BoardColour(2, 3)));
    EXPECT_TRUE(NearColour(BoardPixel(*section, 2.5f, 7.5f), {0, 0, 0}));
}

// e2 held over e4: e4 dark red, the shadow on e2, the piece at the pointer.
TEST_F(SectionBoardTest, HeldPieceOverLegalSquare)
{
    Hold(4, 1, 4, 3, 0.25f, 0.75f, 0.25f, 4.75f);  // drawn on (0, 4)
    Draw();
    EXPECT_TRUE(NearColour(UpperLeft(4, 3), DARK_RED));
    EXPECT_TRUE(NearColour(LowerRight(4, 3), DARK_RED));
    Rgb pawn = PieceColour(KIND_PAWN, 0);
    EXPECT_TRUE(NearColour(UpperLeft(4, 1), {pawn[0] / 2, 0, 0}));
    EXPECT_TRUE(NearColour(LowerRight(4, 1), BoardColour(4, 1)));
    EXPECT_TRUE(NearColour(UpperLeft(0, 4), pawn));
    EXPECT_TRUE(NearColour(LowerRight(0, 4), BoardColour(0, 4)));
}

TEST_F(SectionBoardTest, NoRedOverIllegalSquare)
{
    Hold(4, 1, 4, 4, 0.5f, 0.5f, 4.5f, 4.5f);
    Draw();
    for (int c = 0; c < 8; ++c)
        for (int r = 2; r < 6; ++r)
            if (c != 4 || r != 4) {
                EXPECT_TRUE(NearColour(UpperLeft(c, r), BoardColour(c, r)));
            }
    EXPECT_TRUE(NearColour(LowerRight(4, 4), BoardColour(4, 4)));
    EXPECT_TRUE(NearColour(UpperLeft(4, 4), PieceColour(KIND_PAWN, 0)));  // dragged piece
}

// A capture: the red shows around the piece standing on the target.
TEST_F(SectionBoardTest, RedUnderTheCapturedPiece)
{
    section->board.ApplyMove(CMove(SquareCode(4, 1), SquareCode(4, 3)));
    section->board.ApplyMove(CMove(SquareCode(3, 6), SquareCode(3, 4)));
    Hold(4, 3, 3, 4, 0.5f, 0.5f, 6.5f, 3.5f);
    Draw();
    EXPECT_TRUE(NearColour(LowerRight(3, 4), DARK_RED));
    EXPECT_TRUE(NearColour(UpperLeft(3, 4), PieceColour(KIND_PAWN, 1)));
}

// The shadow of a black piece is made from the white (upper) row; the
// dragged copy keeps its own colour and cell, offset by the grab point.
TEST_F(SectionBoardTest, BlackShadowUsesUpperRow)
{
    Hold(1, 7, 2, 5, 0.3f, 0.6f, 5.3f, 4.6f);  // knight; drawn on (5, 4)
    Draw();
    Rgb whiteKnight = PieceColour(KIND_KNIGHT, 0);
    EXPECT_TRUE(NearColour(UpperLeft(1, 7), {whiteKnight[0] / 2, 0, 0}));
    EXPECT_TRUE(NearColour(UpperLeft(5, 4), PieceColour(KIND_KNIGHT, 1)));
    EXPECT_TRUE(NearColour(UpperLeft(2, 5), DARK_RED));  // legal knight move
}

// A piece image without alpha is opaque: each piece covers its whole cell.
TEST_F(SectionBoardTest, OpaquePieceImageCoversWholeSquare)
{
    PngImage opaque = PieceImage();
    opaque.colourType = PNG_COLOR_TYPE_RGB;
    std::vector<unsigned char> rgb;
    for (size_t i = 0; i < opaque.data.size(); i += 4)
        rgb.insert(rgb.end(), opaque.data.begin() + (long)i, opaque.data.begin() + (long)i + 3);
    opaque.data = rgb;
    section->pieceImageFile = dir.File("opaque.png");
    ASSERT_TRUE(WritePng(section->pieceImageFile, opaque));
    section->LoadTextures();
    Draw();
    EXPECT_TRUE(NearColour(LowerRight(4, 0), PieceColour(KIND_KING, 0)));
    EXPECT_TRUE(NearColour(LowerRight(3, 7), PieceColour(KIND_QUEEN, 1)));
    EXPECT_TRUE(NearColour(LowerRight(3, 3), BoardColour(3, 3)));
}

struct GlState {
    GLint viewport[4];
    GLint modelviewDepth, projectionDepth, matrixMode;
    GLfloat modelview[16], projection[16];
    GLboolean texture2d;
};

GlState ReadGlState()
{
    GlState s;
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    s.texture2d = glIsEnabled(GL_TEXTURE_2D);
    return s;
}

TEST_F(SectionBoardTest, RestoresGlState)
{
    Hold(4, 1, 4, 3, 0.5f, 0.5f, 4.5f, 3.5f);
    glViewport(5, 6, 400, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glPushMatrix();
    glScalef(2.0f, 2.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 3, -2, 5, -1, 1);
    GlState before = ReadGlState();
    section->Display();
    GlState after = ReadGlState();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.viewport[i], before.viewport[i]);
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after.modelview[i], before.modelview[i]) << i;
        EXPECT_EQ(after.projection[i], before.projection[i]) << i;
    }
    EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
    EXPECT_FALSE(after.texture2d);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    glPopMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// Every field but savedViewport, where Display keeps the viewport it restores;
// the board by the kind and colour on each square, and whose turn it is.
auto SectionFields(const CSectionBoard& s)
{
    std::vector<int> squares;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            squares.insert(squares.end(),
                           {s.board.squares[c][r]->GetKind(), s.board.squares[c][r]->colour});
    return std::make_tuple(s.x, s.y, s.width, s.height, s.owner, s.boardTexture, s.pieceTexture,
                           s.boardImageFile, s.pieceImageFile, s.heldPiece, s.grabX, s.grabY,
                           s.pointerX, s.pointerY, s.move.from, s.move.to, squares, s.board.turn);
}

TEST_F(SectionBoardTest, DisplayChangesNoField)
{
    Hold(4, 1, 4, 3, 0.25f, 0.75f, 0.25f, 4.75f);
    auto before = SectionFields(*section);
    Draw();
    EXPECT_EQ(SectionFields(*section), before);
    EXPECT_EQ(section->move.from, SquareCode(4, 1));
    EXPECT_EQ(section->move.to, SquareCode(4, 3));
    EXPECT_EQ(section->board.squares[4][1]->GetKind(), KIND_PAWN);
    EXPECT_EQ(section->board.squares[4][3]->GetKind(), KIND_EMPTY);
}

}  // namespace
