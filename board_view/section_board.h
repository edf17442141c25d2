#ifndef BOARD_VIEW_SECTION_BOARD_H
#define BOARD_VIEW_SECTION_BOARD_H

#include <string>

#include "board_view/texture.h"
#include "board_view/window_section.h"
#include "chess/board.h"
#include "chess/pieces.h"

// The board section of the main window: draws the board and its pieces and
// turns left-button drags into moves sent to the peer.
class CSectionBoard : public CWindowSection {
public:
    CSectionBoard(CWindow* sectionOwner, const std::string& boardFile, const std::string& pieceFile,
                  const CBoard& startBoard);
    ~CSectionBoard() override;
    // Owns its textures and the dragged copy: a copy would free them twice.
    CSectionBoard(const CSectionBoard&) = delete;
    CSectionBoard& operator=(const CSectionBoard&) = delete;

    void SetProjection() override;
    void Display();
    void Mouse(int button, int state, int px, int py);
    void Motion(int px, int py);
    // Ends a drag as a release outside the section does: the dragged copy is
    // deleted and the cursor becomes the left arrow; nothing is moved. Does
    // nothing when no piece is held.
    void CancelDrag();
    void LoadTextures();

    CBoard board;
    CTexture* boardTexture;  // owned, null until LoadTextures
    CTexture* pieceTexture;  // owned, null until LoadTextures
    std::string boardImageFile;
    std::string pieceImageFile;
    CBasePiece* heldPiece;  // owned detached copy while dragging, else null
    float grabX;
    float grabY;
    float pointerX;
    float pointerY;
    CMove move;

private:
    // Steps of Display.
    void DrawTarget();
    void DrawPieces();
    void DrawHeldPiece();
};

// The colour of the local player's pieces, set once at start-up.
extern int localColour;

#endif
