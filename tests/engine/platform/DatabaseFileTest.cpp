/*
 * Checks that a database file is built completely from a schema, or not at all. Each test creates
 * a store in its own temporary directory, then looks at the result from outside: the directory
 * listing, the file mode, the raw bytes, and queries through a separate read-only connection.
 */
#include "engine/platform/DatabaseFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

namespace Engine {
namespace {

using Testing::ReadFile;
using Testing::TempDir;
using Testing::WriteFile;

namespace fs = std::filesystem;

constexpr const char* Schema = "CREATE TABLE a(x); CREATE TABLE b(y); INSERT INTO a VALUES(42)";

// Returns the first column of the first row as text, or "(none)" if opening, preparing or stepping
// fails. The text is copied before finalize frees it, and the handle is closed even after a failed
// open, as SQLite requires.
std::string Query(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string first = "(none)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return first;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted for comparison.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DatabaseFile, MakesAWholePrivateWriteAheadStoreAndLeavesNothingBeside) {
    TempDir temp;
    const fs::path file = temp.path / "store.sqlite";
    // Under this mask a file made with ordinary permissions would be readable by others, so 0600
    // has to come from Create. The old mask is restored before the first assertion can leave the
    // test.
    mode_t old = umask(022);
    std::string why;
    bool made = DatabaseFile::Create(file, Schema, why);
    umask(old);
    ASSERT_TRUE(made) << why;
    EXPECT_EQ(Names(temp.path), std::vector<std::string>{"store.sqlite"});
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Bytes 18 and 19 of the header say write-ahead logging, so opening it writes nothing to switch modes.
    const std::string bytes = ReadFile(file);
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(bytes[18], 2);
    EXPECT_EQ(bytes[19], 2);
    EXPECT_EQ(Query(file, "PRAGMA quick_check"), "ok");
    EXPECT_EQ(Query(file, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), "2");
    EXPECT_EQ(Query(file, "SELECT x FROM a"), "42");
}

TEST(DatabaseFile, AFileAlreadyThereIsKeptAsItIs) {
    TempDir temp;
    const fs::path file = temp.path / "store.sqlite";
    // The content is not a database, so success here means the file was left alone.
    WriteFile(file, "someone else's");
    std::string why;
    EXPECT_TRUE(DatabaseFile::Create(file, Schema, why)) << why;
    EXPECT_EQ(ReadFile(file), "someone else's");
    EXPECT_EQ(Names(temp.path), std::vector<std::string>{"store.sqlite"});
}

TEST(DatabaseFile, AFailedBuildSaysWhyAndLeavesNoFile) {
    TempDir temp;
    std::string why;
    // The second statement fails after the first has worked, so a partly built file has to be
    // removed.
    EXPECT_FALSE(DatabaseFile::Create(temp.path / "store.sqlite", "CREATE TABLE a(x); CREATE TABLE a(x)", why));
    EXPECT_NE(why.find("already exists"), std::string::npos) << why;
    EXPECT_TRUE(Names(temp.path).empty());
    EXPECT_FALSE(DatabaseFile::Create(temp.path / "missing" / "store.sqlite", Schema, why));
    EXPECT_NE(why.find("missing/store.sqlite.new-"), std::string::npos) << why;
}

}  // namespace
}  // namespace Engine
