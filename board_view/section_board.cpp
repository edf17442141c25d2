/*
 * Draws a chess board with fixed-function OpenGL, one unit per square, inside its section of the
 * window. LoadTextures must run before Display, since the constructor leaves both textures null
 * and loading needs a current GL context. Display then draws the board, the target mark, the
 * pieces and the held piece in that order. The drag state it reads (heldPiece, move, grab and
 * pointer positions) is written by the class's mouse handlers.
 */
#include "board_view/section_board.h"

#include <cassert>

#include <GL/gl.h>
#include <GL/glu.h>

#include "chess/fatal_error.h"
#include "window/matrix_scope.h"
#include "window/window_manager.h"

CSectionBoard::CSectionBoard(CWindow* sectionOwner, const std::string& boardFile,
                             const std::string& pieceFile, const CBoard& startBoard)
    : CWindowSection(sectionOwner),
      board(startBoard),
      boardTexture(nullptr),
      pieceTexture(nullptr),
      boardImageFile(boardFile),
      pieceImageFile(pieceFile),
      heldPiece(nullptr),
      grabX(0.0f),
      grabY(0.0f),
      pointerX(0.0f),
      pointerY(0.0f),
      move(0, 0)
{
}

CSectionBoard::~CSectionBoard()
{
    delete boardTexture;
    delete pieceTexture;
    delete heldPiece;
}

// gluOrtho2D multiplies the current matrix instead of replacing it, so the identity must be loaded
// beforehand.
void CSectionBoard::SetProjection() { gluOrtho2D(0, 8, 0, 8); }

namespace {

const float CELL_WIDTH = 1.0f / 6.0f;

// One piece picture: the image cell of kind and colour (t0 = colour * 0.5)
// on the unit square whose lower-left corner is (c, r).
void PieceQuad(float c, float r, int kind, float t0)
{
    // Six kinds lie side by side, so kind must be 0 to 5: kind 2 spans s from 0.333 to 0.5.
    float s0 = kind / 6.0f;
    float s1 = s0 + CELL_WIDTH;
    glBegin(GL_QUADS);
    // The lower corners take the larger t, which puts the image row at t0 at the top of the
    // square.
    glTexCoord2f(s0, t0 + 0.5f);
    glVertex2f(c, r);
    glTexCoord2f(s0, t0);
    glVertex2f(c, r + 1.0f);
    glTexCoord2f(s1, t0);
    glVertex2f(c + 1.0f, r + 1.0f);
    glTexCoord2f(s1, t0 + 0.5f);
    glVertex2f(c + 1.0f, r);
    glEnd();
}

void BoardQuad()
{
    glBegin(GL_QUADS);
    // Coordinates up to 4 repeat the image four times each way (the texture wraps with GL_REPEAT),
    // so one copy covers two by two squares.
    glTexCoord2f(0.0f, 4.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 8.0f);
    glTexCoord2f(4.0f, 0.0f);
    glVertex2f(8.0f, 8.0f);
    glTexCoord2f(4.0f, 4.0f);
    glVertex2f(8.0f, 0.0f);
    glEnd();
}

void SquareQuad(float c, float r)
{
    glBegin(GL_QUADS);
    glVertex2f(c, r);
    glVertex2f(c + 1.0f, r);
    glVertex2f(c + 1.0f, r + 1.0f);
    glVertex2f(c, r + 1.0f);
    glEnd();
}

}  // namespace

void CSectionBoard::Display()
{
    assert(windowManager != nullptr);
    assert(boardTexture != nullptr && pieceTexture != nullptr);
    glGetFloatv(GL_VIEWPORT, savedViewport);
    // GL counts y from the bottom, the section from the top: in a window 600 high, y 20 and height
    // 300 give 280.
    glViewport(x, windowManager->height - height - y, width, height);
    {
        CMatrixScope matrices;
        SetProjection();

        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, boardTexture->name);
        glColor3f(1.0f, 1.0f, 1.0f);
        BoardQuad();
        // Drawn before the pieces, so that the red square does not cover a piece standing there.
        if (heldPiece != nullptr)
            DrawTarget();
        DrawPieces();
        if (heldPiece != nullptr && heldPiece->GetKind() != KIND_EMPTY)
            DrawHeldPiece();

        glDisable(GL_TEXTURE_2D);
    }
    glViewport((GLint)savedViewport[0], (GLint)savedViewport[1], (GLsizei)savedViewport[2],
               (GLsizei)savedViewport[3]);
}

// Fills the square under the pointer dark red when the held piece may go there.
void CSectionBoard::DrawTarget()
{
    // Asks the piece on the board, not heldPiece, which is a copy cloned without a board.
    if (!PieceOn(board, move.from).IsValidMove(move))
        return;
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.3f, 0.0f, 0.0f, 1.0f);
    SquareQuad((float)SquareX(move.to), (float)SquareY(move.to));
    glEnable(GL_TEXTURE_2D);
}

void CSectionBoard::DrawPieces()
{
    glBindTexture(GL_TEXTURE_2D, pieceTexture->name);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            const CBasePiece* piece = board.squares[i][j];
            int kind = piece->GetKind();
            if (kind == KIND_EMPTY)
                continue;
            // White also replaces the dark red that DrawTarget may have left as the current
            // colour.
            glColor3f(1.0f, 1.0f, 1.0f);
            PieceQuad((float)piece->x, (float)piece->y, kind, piece->colour * 0.5f);
        }
    }
}

// A dark red shadow of the piece on its source square (always from the
// upper row of the image), then the piece itself with its grab point under
// the pointer.
void CSectionBoard::DrawHeldPiece()
{
    int kind = heldPiece->GetKind();
    glColor3f(0.5f, 0.0f, 0.0f);
    PieceQuad((float)heldPiece->x, (float)heldPiece->y, kind, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    // Grabbed 0.3 into its square with the pointer now at 6.5, the piece's left edge lands at 6.2.
    glTranslatef(pointerX - grabX, pointerY - grabY, 0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    PieceQuad(0.0f, 0.0f, kind, heldPiece->colour * 0.5f);
    glPopMatrix();
}

void CSectionBoard::LoadTextures()
{
    // A texture is reloaded only when its file name has changed. The pointer is nulled after the
    // delete so that, if loading throws, the destructor does not delete it twice.
    if (boardTexture != nullptr && boardTexture->fileName != boardImageFile) {
        delete boardTexture;
        boardTexture = nullptr;
    }
    if (pieceTexture != nullptr && pieceTexture->fileName != pieceImageFile) {
        delete pieceTexture;
        pieceTexture = nullptr;
    }
    if (boardTexture == nullptr)
        boardTexture = NewOrThrow<CTexture>(boardImageFile);
    if (pieceTexture == nullptr)
        pieceTexture = NewOrThrow<CTexture>(pieceImageFile);
}
