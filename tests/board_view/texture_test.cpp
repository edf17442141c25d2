// Textures of the board section: loading, replacing, failing.

#include <set>
#include <string>
#include <type_traits>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "board_view/section_board.h"
#include "board_view/texture.h"
#include "tests/support/glut_test_env.h"
#include "tests/support/section_fixture.h"
#include "tests/support/texture_names.h"

namespace {

// Owners of GL texture names and pieces: a copy would free them twice.
static_assert(!std::is_copy_constructible<CTexture>::value
              && !std::is_copy_assignable<CTexture>::value);
static_assert(!std::is_copy_constructible<CSectionBoard>::value
              && !std::is_copy_assignable<CSectionBoard>::value);

// Adds unloadable files to the good images of the base fixture, and a board for sections to copy.
// googletest builds a new fixture object for each test, so the files are written anew every time
// and no test sees what another left behind.
class TextureTest : public SectionImagesTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the steps below read boardFile and write into
        // dir. A fatal assertion leaves just the function it stands in, so the macro is what stops
        // this function when the base one failed.
        ASSERT_NO_FATAL_FAILURE(SectionImagesTest::SetUp());
        corruptFile = dir.File("corrupt.png");
        std::vector<unsigned char> bytes = ReadFileBytes(boardFile);
        // The first half of a real image: the file opens and begins like the good one, so loading
        // fails on its contents. That is a different path from missing.png, which fails on
        // opening.
        bytes.resize(bytes.size() / 2);
        WriteFileBytes(corruptFile, bytes);
        // A valid 2 MB file of 26800 x 26800 black pixels: too large to load.
        hugeFile = dir.File("huge.png");
        // 26800 x 26800 is 718,240,000 pixels. At three bytes a pixel that makes 2,154,720,000
        // bytes, just above 2,147,483,647, the largest signed 32-bit value; at four bytes it makes
        // 2,872,960,000.
        PngImage huge;
        huge.width = 26800;
        huge.height = 26800;
        ASSERT_TRUE(WriteBlankPng(hugeFile, huge, BlankData::kComplete));
    }
    // Returns the text of the texture error, or a marker that equals no expected text, so a load
    // that succeeds fails the comparison too. LoadTextures does change the section; the cast is
    // defined because the callers pass sections that were not declared const.
    std::string Message(const CSectionBoard& section)
    {
        try {
            const_cast<CSectionBoard&>(section).LoadTextures();
        } catch (const CTextureError& error) {
            return error.message;
        }
        return "<no error>";
    }

    std::string corruptFile, hugeFile;
    CBoard startBoard;  // the initial position
};

TEST_F(TextureTest, LoadsWithRepeatNearestAndOneLevel)
{
    CTexture texture(pieceFile);
    EXPECT_NE(texture.name, 0u);
    EXPECT_EQ(texture.width, 12u);
    EXPECT_EQ(texture.height, 4u);
    EXPECT_EQ(texture.fileName, pieceFile);
    GLint value = 0;
    // The queries below read the texture bound to GL_TEXTURE_2D and take no name, so without this
    // binding they would describe another texture.
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_REPEAT);
    // GL's default here is a filter that reads mipmaps, and with it a texture of one level is
    // incomplete and cannot be sampled. The filter must therefore be set explicitly.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &value);
    EXPECT_EQ(value, GL_RGBA);
    // One level only: no mipmaps below the image.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
    // GL reports width 0 for a level that was never defined.
    EXPECT_EQ(value, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, DestructorReleasesTheName)
{
    GLuint name = 0;
    {
        CTexture texture(boardFile);
        name = texture.name;
        // glIsTexture is true only for a name that has been bound at least once, so this also
        // shows that the constructor went beyond reserving a name.
        EXPECT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureTest, UnloadableFileThrowsItsText)
{
    // Four ways to fail: no file, damaged contents, a directory in place of a file, and an image
    // that is too large.
    for (const std::string& file : {dir.File("missing.png"), corruptFile, dir.path, hugeFile}) {
        std::set<GLuint> before = LiveTextureNames();
        try {
            CTexture texture(file);
            ADD_FAILURE() << "no error for " << file;
        } catch (const CTextureError& error) {
            EXPECT_EQ(error.message, "Unable to load texture.");
        }
        // The constructor threw, so no destructor of the object runs. A name generated before the
        // failure must have been released by the constructor itself, or it would show up here.
        EXPECT_EQ(LiveTextureNames(), before);
    }
}

// The main window loads the images right after construction, not the
// constructor: no texture is made before LoadTextures.
TEST_F(TextureTest, SectionConstructionLoadsNothing)
{
    std::set<GLuint> before = LiveTextureNames();
    CSectionBoard section(&CGlutEnvironment::plain, boardFile, pieceFile, startBoard);
    EXPECT_EQ(LiveTextureNames(), before);
    EXPECT_EQ(section.boardTexture, nullptr);
    EXPECT_EQ(section.pieceTexture, nullptr);
    EXPECT_EQ(section.heldPiece, nullptr);
    // The board is a copy: its pieces belong to the section's board.
    EXPECT_EQ(section.board.squares[4][0]->GetKind(), KIND_KING);
    EXPECT_EQ(section.board.squares[4][0]->board, &section.board);
    EXPECT_NE(section.board.squares[4][0], startBoard.squares[4][0]);
}

// With both file names unchanged, a second call must keep the objects as well as the GL names. The
// names are recorded after the first load, so the set already holds both textures.
TEST_F(TextureTest, SecondLoadCreatesNoName)
{
    CSectionBoard section(&CGlutEnvironment::plain, boardFile, pieceFile, startBoard);
    section.LoadTextures();
    ASSERT_NE(section.boardTexture, nullptr);
    ASSERT_NE(section.pieceTexture, nullptr);
    EXPECT_EQ(section.boardTexture->fileName, boardFile);
    EXPECT_EQ(section.pieceTexture->fileName, pieceFile);
    CTexture* board = section.boardTexture;
    CTexture* pieces = section.pieceTexture;
    std::set<GLuint> before = LiveTextureNames();
    section.LoadTextures();
    EXPECT_EQ(section.boardTexture, board);
    EXPECT_EQ(section.pieceTexture, pieces);
    EXPECT_EQ(LiveTextureNames(), before);
}

// The final comparison is with the whole set of live names: an old piece texture that was not
// released would appear as a third.
TEST_F(TextureTest, NewPieceFileReplacesOnlyThePieceTexture)
{
    std::string otherPieces = dir.File("other.png");
    ASSERT_TRUE(WritePng(otherPieces, BoardImage()));
    CSectionBoard section(&CGlutEnvironment::plain, boardFile, pieceFile, startBoard);
    section.LoadTextures();
    GLuint boardName = section.boardTexture->name;
    section.pieceImageFile = otherPieces;
    section.LoadTextures();
    EXPECT_EQ(section.boardTexture->name, boardName);
    EXPECT_TRUE(glIsTexture(boardName));
    EXPECT_EQ(section.pieceTexture->fileName, otherPieces);
    // The replacement has the board image's width of 2, where the first piece image has 12, so the
    // new pixels were read and not just the file name changed.
    EXPECT_EQ(section.pieceTexture->width, 2u);
    // The old name is released (or reused for the new image).
    EXPECT_EQ(LiveTextureNames(), std::set<GLuint>({boardName, section.pieceTexture->name}));
}

// The board image comes first: when it fails the piece image is not tried,
// even when it could be loaded.
TEST_F(TextureTest, FailingBoardImageStopsBeforeThePieces)
{
    for (const std::string& bad : {dir.File("missing.png"), corruptFile, hugeFile}) {
        CSectionBoard section(&CGlutEnvironment::plain, bad, pieceFile, startBoard);
        EXPECT_EQ(Message(section), "Unable to load texture.");
        EXPECT_EQ(section.boardTexture, nullptr);
        EXPECT_EQ(section.pieceTexture, nullptr);
    }
}

// The exception must leave the section usable: the board texture loaded before the failure stays,
// and the piece pointer is null, so a retry has nothing half made to deal with.
TEST_F(TextureTest, FailingPieceImageKeepsTheBoard)
{
    CSectionBoard section(&CGlutEnvironment::plain, boardFile, corruptFile, startBoard);
    EXPECT_EQ(Message(section), "Unable to load texture.");
    EXPECT_NE(section.boardTexture, nullptr);
    EXPECT_EQ(section.pieceTexture, nullptr);
    // A later call with a good file completes the pair.
    section.pieceImageFile = pieceFile;
    section.LoadTextures();
    EXPECT_NE(section.pieceTexture, nullptr);
}

TEST_F(TextureTest, SectionDestructorReleasesBothTextures)
{
    GLuint names[2] = {0, 0};
    {
        CSectionBoard section(&CGlutEnvironment::plain, boardFile, pieceFile, startBoard);
        section.LoadTextures();
        names[0] = section.boardTexture->name;
        names[1] = section.pieceTexture->name;
        // Gives the destructor a held piece to deal with beside the textures. The test keeps no
        // pointer to the clone and does not delete it.
        section.heldPiece = section.board.squares[0][1]->Clone(nullptr);
    }
    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
}

}  // namespace
