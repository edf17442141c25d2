#ifndef WINDOW_PROGRAM_MAIN_WIN_H
#define WINDOW_PROGRAM_MAIN_WIN_H

#include <string>

#include "board_view/section_board.h"
#include "chess/board.h"
#include "window/window.h"

// The window the game is played in: the role text and the board section.
// Space ends the program, "W" switches to the welcome window.
class CMainWin : public CWindow {
public:
    CMainWin(const std::string& windowTitle, int windowWidth, int windowHeight);
    ~CMainWin() override;
    // Owns its board section: a copy would free it twice.
    CMainWin(const CMainWin&) = delete;
    CMainWin& operator=(const CMainWin&) = delete;
    void Init() override;

    CBoard* GetBoard();

    void Display();
    void Reshape(int newWidth, int newHeight);
    void Keyboard(unsigned char key, int px, int py);
    // Applies what was received (PumpAndRequestRedraw).
    void Entry(int state);
    void Mouse(int button, int state, int px, int py);
    void Motion(int px, int py);

    CSectionBoard* boardSection;  // owned
    std::string pieceImageFile;
    std::string boardImageFile;
};

// The main window and the role text it shows, set once at start-up.
extern CMainWin* mainWin;
extern std::string role;

#endif
