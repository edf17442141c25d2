// Draws a position with the given board and piece images in the GLUT
// window and writes the window's pixels to a PNG file:
//   board_screenshot BOARD.png PIECES.png OUT.png [drag]
// With "drag" the e2 pawn is shown held over e4.

#include <cstdio>
#include <string>
#include <vector>

#include <GL/freeglut.h>
#include "board_view/section_board.h"
#include "tests/support/glut_test_env.h"
#include "tests/support/png_fixture.h"
#include "window/window.h"
#include "window/window_manager.h"

namespace {

class CShotWindow : public CWindow {
public:
    CShotWindow() : CWindow("Screenshot")
    {
        handlers.display = static_cast<HandlerVoid>(&CShotWindow::Display);
        callbackMask |= CB_DISPLAY;
    }
    void Init() override {}
    void Display() {}
};

// GL rows run bottom-up; the file's run top-down.
bool WriteRgbPng(const char* path, int w, int h, const std::vector<unsigned char>& rgb)
{
    PngImage image;
    image.width = w;
    image.height = h;
    image.colourType = PNG_COLOR_TYPE_RGB;
    for (int row = h - 1; row >= 0; --row) {
        auto first = rgb.begin() + (ptrdiff_t)row * w * 3;
        image.data.insert(image.data.end(), first, first + w * 3);
    }
    return WritePng(path, image);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s BOARD.png PIECES.png OUT.png [drag]\n", argv[0]);
        return 2;
    }
    OpenTestWindow(argc, argv, "Screenshot");
    CShotWindow window;
    windowManager->SetCurrentWindow(&window);
    for (int i = 0; i < 5; ++i)
        glutMainLoopEvent();

    CBoard start;  // the initial position
    CSectionBoard section(&window, argv[1], argv[2], start);
    section.width = windowManager->width / 2;
    section.height = windowManager->height / 2;
    section.LoadTextures();
    if (argc > 4 && std::string(argv[4]) == "drag") {
        section.heldPiece = section.board.squares[4][1]->Clone(nullptr);
        section.move = CMove(SquareCode(4, 1), SquareCode(4, 3));
        section.grabX = 0.5f;
        section.grabY = 0.5f;
        section.pointerX = 4.7f;
        section.pointerY = 3.3f;
    }
    glViewport(0, 0, windowManager->width, windowManager->height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    section.Display();
    glFinish();
    int w = windowManager->width;
    int h = windowManager->height;
    std::vector<unsigned char> pixels((size_t)w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return WriteRgbPng(argv[3], w, h, pixels) ? 0 : 1;
}
