/*
 * Checks that AtomicFile replaces a file as a whole or not at all. Write hands a temporary path to
 * a callback that fills it, and the target changes only if the callback returns true. After both
 * outcomes the tests read the target and count the folder's entries, which shows up a leftover
 * temporary. Targets that are not regular files must be refused before the callback runs.
 */
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct AtomicFileTest : ::testing::Test {
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool WriteText(const std::string& path, const std::string& text) {
        std::string why;
        return AtomicFile::Write(
            path, [&](const std::string& temporary, std::string&) { return static_cast<bool>(std::ofstream(temporary) << text); },
            why);
    }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    // Declared before dir, which is initialised from it; members are built in the order they are
    // declared.
    Testing::TempDir temp{"whip-atomic"};
    std::string dir = temp.Text();
};

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryBehind) {
    const std::string path = dir + "/out.json";
    ASSERT_TRUE(WriteText(path, "first"));
    EXPECT_EQ(Read(path), "first");

    std::string why;
    bool ok = AtomicFile::Write(
        path,
        [&](const std::string& temporary, std::string& reason) {
            std::ofstream(temporary) << "half";  // written in part, then the disk is full
            reason = "disk full";
            return false;
        },
        why);
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, "disk full");
    EXPECT_EQ(Read(path), "first");
    // One entry means the target alone: the half-written temporary is gone.
    EXPECT_EQ(Entries(), 1u);

    ASSERT_TRUE(WriteText(path, "second"));
    EXPECT_EQ(Read(path), "second");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, ATargetThatIsNotARegularFileIsRefused) {
    // A pipe, a folder and a device stand for the kinds of target that a replacing write must not
    // touch.
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& target : {fifo, dir, std::string("/dev/null")}) {
        std::string why;
        EXPECT_FALSE(AtomicFile::CheckTarget(target, why)) << target;
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
        bool called = false;
        // The callback would report success if it ran, so the false result has to come from
        // Write's own check of the target.
        EXPECT_FALSE(AtomicFile::Write(target, [&](const std::string&, std::string&) { return called = true; }, why));
        EXPECT_FALSE(called) << target;
    }
    std::string why;
    // A missing file is a good target, as the first write of any file needs.
    EXPECT_TRUE(AtomicFile::CheckTarget(dir + "/new.png", why));
}

}  // namespace
}  // namespace Engine
