// LoadTextures when the memory for a texture cannot be had. This program
// replaces the nothrow operator new so that it can refuse on demand.

#include <new>
#include <string>

#include <gtest/gtest.h>

#include "board_view/section_board.h"

namespace {
bool refuseNothrowNew = false;
}  // namespace

// Allocates through the ordinary operator new, so that delete matches it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (refuseNothrowNew)
        return nullptr;
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

TEST(TextureMemoryTest, RefusedTextureMemoryIsAFatalError)
{
    CBoard start;
    CSectionBoard section(nullptr, "board.png", "pieces.png", start);
    refuseNothrowNew = true;
    std::string message = "<no error>";
    try {
        section.LoadTextures();
    } catch (const CFatalError& error) {
        message = error.GetMessage();
    }
    refuseNothrowNew = false;
    EXPECT_EQ(message, "Not sufficient memory.\n");
    EXPECT_EQ(section.boardTexture, nullptr);
    EXPECT_EQ(section.pieceTexture, nullptr);
}

}  // namespace
