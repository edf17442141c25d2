#include "board_view/section_board.h"

#include <GL/glut.h>

#include <algorithm>

#include "chess/fatal_error.h"
#include "net/frame_writer.h"
#include "net/net_stream.h"

int localColour = 0;

namespace {

// Whether the pixel (px, py), relative to the section's top-left corner, lies
// in the section.
bool InsideSection(const CSectionBoard& section, int px, int py)
{
    return px >= 0 && px < section.width && py >= 0 && py < section.height;
}

// Board units: 8x and 8y as integers, divided in floating point; y upwards.
void StorePointer(CSectionBoard& section, int px, int py)
{
    section.pointerX = (float)(8 * px) / (float)section.width;
    section.pointerY = 8.0f - (float)(8 * py) / (float)section.height;
}

// Only meaningful while the pointer is inside the section. The top pixel
// row gives pointerY 8, which belongs to row 7.
int PointerColumn(const CSectionBoard& section) { return std::min(7, (int)section.pointerX); }
int PointerRow(const CSectionBoard& section) { return std::min(7, (int)section.pointerY); }

unsigned char PointerSquare(const CSectionBoard& section)
{
    return SquareCode(PointerColumn(section), PointerRow(section));
}

void PickUp(CSectionBoard& section)
{
    int column = PointerColumn(section);
    int row = PointerRow(section);
    const unsigned char square = SquareCode(column, row);
    const CBasePiece& piece = PieceOn(section.board, square);
    if (piece.colour != section.board.turn || piece.colour != localColour)
        return;
    section.move.from = section.move.to = square;
    delete section.heldPiece;
    section.heldPiece = nullptr;
    RunOrExitOnFatal([&] { section.heldPiece = piece.Clone(nullptr); });
    section.grabX = section.pointerX - (float)column;
    section.grabY = section.pointerY - (float)row;
    glutSetCursor(GLUT_CURSOR_DESTROY);
}

// Whether the drag still belongs to the board as it is: the piece picked up
// still stands on its square and it is still the player's turn. A received
// move can change either while the piece is held (the pump ends the drag
// then; this is checked again at the drop all the same).
bool DragStillHolds(const CSectionBoard& section)
{
    const CBasePiece& onSquare = PieceOn(section.board, section.move.from);
    return onSquare.colour == section.heldPiece->colour
           && onSquare.GetKind() == section.heldPiece->GetKind()
           && section.board.turn == localColour;
}

// Carries out the dropped move when the piece's rules accept it or when Ctrl
// alone is held, sends it to the peer and hands the turn over. A drop back on
// the square the piece was taken from moves nothing, so it is never a move,
// not even with Ctrl: the player keeps his turn. Nor is a drop whose drag
// no longer holds (DragStillHolds).
void Drop(CSectionBoard& section, int px, int py)
{
    const bool holds = DragStillHolds(section);
    section.CancelDrag();
    if (!InsideSection(section, px, py) || !holds)
        return;
    section.move.to = PointerSquare(section);
    if (section.move.to == section.move.from)
        return;
    if (!PieceOn(section.board, section.move.from).IsValidMove(section.move)
        && glutGetModifiers() != GLUT_ACTIVE_CTRL)
        return;
    section.board.ApplyMove(section.move);
    *netStream << MoveFrame(section.move);
    PassTurn(section.board);
}

}  // namespace

void CSectionBoard::Mouse(int button, int state, int px, int py)
{
    StorePointer(*this, px, py);
    if (button != GLUT_LEFT_BUTTON)
        return;
    if (state == GLUT_DOWN && InsideSection(*this, px, py))
        PickUp(*this);
    else if (state == GLUT_UP && heldPiece)
        Drop(*this, px, py);
    glutPostRedisplay();
}

void CSectionBoard::CancelDrag()
{
    if (!heldPiece)
        return;
    delete heldPiece;
    heldPiece = nullptr;
    glutSetCursor(GLUT_CURSOR_LEFT_ARROW);
}

void CSectionBoard::Motion(int px, int py)
{
    if (!InsideSection(*this, px, py))
        return;
    StorePointer(*this, px, py);
    unsigned char square = PointerSquare(*this);
    if (square != move.to) {
        move.to = square;
        if (heldPiece) {
            bool legal = PieceOn(board, move.from).IsValidMove(move);
            glutSetCursor(legal ? GLUT_CURSOR_CROSSHAIR : GLUT_CURSOR_DESTROY);
        }
    }
    glutPostRedisplay();
}
