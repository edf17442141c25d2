/*
 * Checks how FindEngine picks an engine from a requested name, a search path and a fallback, using
 * real files in a temporary folder. Each test builds its own tree under root and passes the search
 * path as an argument, so the PATH of the environment is not changed. Failures are compared by
 * their full message, which also shows which places were tried and in what order.
 */
#include "engine/engine_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine_error.h"

namespace {

// A temporary folder with sub-folders holding files, removed at the end.
class EnginePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/engine_path_test.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
    }
    void TearDown() override { ASSERT_EQ(0, std::system(("rm -rf '" + root + "'").c_str())); }

    // Makes root/folder/name with the given mode; returns its path.
    std::string File(const std::string& folder, const std::string& name, mode_t mode = 0755)
    {
        // The result is ignored, since the folder may exist already from an earlier call.
        mkdir((root + "/" + folder).c_str(), 0755);
        const std::string path = root + "/" + folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n";
        // Set explicitly because a newly created file gets no execute permission, and the umask
        // could alter a mode given at creation.
        chmod(path.c_str(), mode);
        return path;
    }
    std::string Folder(const std::string& folder)
    {
        mkdir((root + "/" + folder).c_str(), 0755);
        return root + "/" + folder;
    }

    std::string root;
};

std::string ErrorOf(const std::string& requested, const std::string& path,
                    const std::string& fallback)
{
    try {
        FindEngine(requested, path.c_str(), fallback);
    } catch (const CEngineError& error) {
        return error.message;
    }
    // Reached when an engine was found, which fails the test even if the caller's own comparison
    // would pass.
    ADD_FAILURE() << "no CEngineError";
    return "";
}

TEST_F(EnginePathTest, DefaultIsTheFirstExecutableOnPathThenTheFallback)
{
    const std::string plain = File("a", "stockfish", 0644);  // not executable: skipped
    const std::string second = File("b", "stockfish");
    const std::string fallback = File("games", "stockfish");
    const std::string path = root + "/a:" + root + "/b";
    EXPECT_EQ(second, FindEngine("", path.c_str(), fallback));
    EXPECT_EQ(fallback, FindEngine("", (root + "/a").c_str(), fallback));
    // A null path stands for a PATH that is not set.
    EXPECT_EQ(fallback, FindEngine("", nullptr, fallback));
}

TEST_F(EnginePathTest, ANamedEngineIsTakenAsGivenOrSearchedWhenBare)
{
    const std::string engine = File("bin", "myengine");
    // The fallback really exists, so wrongly falling back for the missing engine below would
    // succeed and ErrorOf would notice.
    File("games", "stockfish");
    const std::string fallback = root + "/games/stockfish";
    EXPECT_EQ(engine, FindEngine(engine, "", fallback));
    EXPECT_EQ(engine, FindEngine("myengine", (root + "/bin").c_str(), fallback));
    // A named engine that is missing does not fall back to the default.
    const std::string error = ErrorOf(root + "/bin/other", (root + "/bin").c_str(), fallback);
    EXPECT_EQ("No chess engine found: tried " + root + "/bin/other. Debian's stockfish package"
              " provides one (apt-get install stockfish); another UCI engine can be given with"
              " --engine PATH.",
              error);
}

TEST_F(EnginePathTest, EmptyAndRelativePathEntriesAreNotSearched)
{
    // Were "" or "." searched, the engine in the working folder would run.
    const std::string here = Folder("cwd");
    File("cwd", "stockfish");
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(here.c_str()));
    // The entries are "", ".", "cwd", "" and one absolute folder. From inside cwd, the entry "cwd"
    // would lead to cwd/cwd, which does not exist, so only the list of tried paths in the message
    // shows that it was skipped.
    const std::string error = ErrorOf("", ":.:cwd::" + root + "/none", root + "/games/stockfish");
    // Restored before the comparison, as the working folder belongs to the whole process and
    // TearDown deletes this one.
    ASSERT_EQ(0, chdir(previous));
    EXPECT_EQ("No chess engine found: tried " + root + "/none/stockfish, " + root
              + "/games/stockfish. Debian's stockfish package provides one (apt-get install"
                " stockfish); another UCI engine can be given with --engine PATH.",
              error);
}

TEST_F(EnginePathTest, AFolderIsNotAnEngine)
{
    Folder("bin");
    // A folder with mode 0755 passes a plain test for execute permission, so the file type must
    // count too. The search and the fallback both lead to this same folder.
    Folder("bin/stockfish");
    EXPECT_NE("", ErrorOf("", (root + "/bin").c_str(), root + "/bin/stockfish"));
}

}  // namespace
