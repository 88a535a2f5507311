/*
 * Checks how the data directory is chosen, created and reported when it cannot be made. The chosen
 * directory and the environment are shared by the whole process, so each test clears the directory
 * with an empty Set when done, and ScopedEnv puts the variables back. Everything is created under
 * a temporary directory.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;
using Testing::WriteFile;

// Sets an environment variable (or removes it, for nullopt) until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        // Copied into a string, because setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was unset, which the destructor keeps apart from set but
        // empty.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Not copied: the name must outlive the object, as the string literals used here do.
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataDirectoryTest, DefaultsToXdgDataHomeThenTheHomeDirectoryAndCreatesIt) {
    TempDir temp;
    const fs::path xdg = temp.path / "xdg";
    const fs::path home = temp.path / "home";
    struct Case {
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    const Case cases[] = {
        {xdg.string(), xdg / "whip"},
        {std::nullopt, home / ".local" / "share" / "whip"},
        {"", home / ".local" / "share" / "whip"},
        {"relative/dir", home / ".local" / "share" / "whip"},  // not absolute: ignored
    };
    // Keeps the fallback cases out of the real home directory.
    ScopedEnv homeEnv("HOME", home.string());
    DataDirectory::Set({});
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataDirectory::Get(), c.expected) << c.xdgDataHome.value_or("(unset)");
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }

    // A set directory wins over both.
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.string());
    DataDirectory::Set(temp.path / "given");
    EXPECT_EQ(DataDirectory::Get(), temp.path / "given");
    EXPECT_TRUE(fs::is_directory(temp.path / "given"));
    DataDirectory::Set({});
    EXPECT_EQ(DataDirectory::Get(), xdg / "whip");
}

TEST(DataDirectoryTest, ADirectoryThatCannotBeCreatedIsReportedOnce) {
    TempDir temp;
    // A plain file where a parent directory is needed makes creation fail whatever the user's
    // permissions are.
    WriteFile(temp.path / "file", "in the way");
    const fs::path dir = temp.path / "file" / "whip";
    std::vector<std::string> errors;
    int listener = Log::AddListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    DataDirectory::Set(dir);
    EXPECT_EQ(DataDirectory::Get(), dir);
    // The second call must return the same path without logging another error.
    EXPECT_EQ(DataDirectory::Get(), dir);
    Log::RemoveListener(listener);
    DataDirectory::Set({});

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot create " + dir.string()), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Engine
