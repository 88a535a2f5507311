/*
 * Exercises a settings store kept in a SQLite file by setting values, closing it, reopening it and
 * comparing what comes back. The store is static, so the fixture closes it around each test,
 * points it at a temporary directory and collects error lines from the log. That lets a test
 * assert both its values and how many errors were reported. Harsher cases use a killed child,
 * overwritten bytes, a missing directory, file permissions and a lock held elsewhere. The store is
 * closed before a child or lock holder starts, so no open connection crosses a fork.
 */
#include "engine/platform/StoredSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/LockHolder.h"
#include "tests/support/KilledChild.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace Engine {
namespace {

using Testing::ReadFile;
using Testing::TempDir;
using Testing::WriteFile;

namespace fs = std::filesystem;

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store left open from earlier would keep answering from its own file instead of this
        // test's directory.
        StoredSettings::Close();
        // A store opened on first use lands in the temporary directory too.
        DataDirectory::Set(temp.path);
        // The listener captures this, so TearDown has to remove it before the fixture is
        // destroyed. It keeps errors only; a test that cares about warnings adds its own listener.
        listener = Log::AddListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }

    void TearDown() override {
        // The temp member is destroyed only after TearDown returns, so the store lets go of its
        // files while their directory still exists.
        StoredSettings::Close();
        DataDirectory::Set({});
        Log::RemoveListener(listener);
    }

    fs::path File() const { return temp.path / "settings.sqlite"; }

    // The files beside the store that hold a moved-aside store (not its companions).
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(temp.path)) {
            std::string name = entry.path().filename().string();
            // A store moved aside takes its log along under the same stem plus -wal. Skipping the
            // companions makes the size of the result equal the number of stores moved aside.
            bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("settings.sqlite.corrupt-") && !companion) found.push_back(entry.path());
        }
        // Directory iteration has no fixed order, so sorting gives the callers a stable one.
        std::sort(found.begin(), found.end());
        return found;
    }

    TempDir temp;
    std::vector<std::string> errors;
    int listener = 0;
};

TEST_F(StoredSettingsTest, ValuesRoundTripThroughTheFileAndMissingKeysGiveTheDefault) {
    StoredSettings::OpenAt(temp.path);
    ASSERT_EQ(StoredSettings::FilePath(), File());

    // Nothing is stored yet, so these are the fallbacks: zero or an empty string without a second
    // argument, and the caller's own value with one.
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 0);
    EXPECT_EQ(StoredSettings::GetInt("LevelID", 7), 7);
    EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.0f);
    EXPECT_EQ(StoredSettings::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(StoredSettings::GetString("name"), "");
    EXPECT_EQ(StoredSettings::GetString("name", "none"), "none");

    // The quote would end a string literal if a key or value were pasted into the SQL text. It is
    // used below as both key and value, so both paths are covered.
    const std::string tricky = "it's'); DROP TABLE settings; --";
    // The explicit length keeps all three bytes. Built from the literal alone, the string would
    // stop at the zero byte and hold just "a".
    const std::string withNul("a\0b", 3);
    StoredSettings::SetInt("LevelID", 12);
    StoredSettings::SetInt("min", INT_MIN);
    StoredSettings::SetFloat("volume", 0.1f);
    StoredSettings::SetFloat("far", -std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so this value comes back only if the store
    // keeps floats in a way that avoids that.
    StoredSettings::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    StoredSettings::SetString("name", "h\xC3\xA9llo");
    StoredSettings::SetString(tricky, tricky);
    StoredSettings::SetString("nul", withNul);
    StoredSettings::SetString("", "empty key");
    StoredSettings::SetString("blank", "");

    // Read back from the file, not from what this connection remembers.
    StoredSettings::Close();
    StoredSettings::OpenAt(temp.path);
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 12);
    EXPECT_EQ(StoredSettings::GetInt("min"), INT_MIN);
    // Exact equality is intended: the float must return with the same value, not merely a close
    // one.
    EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.1f);
    EXPECT_EQ(StoredSettings::GetFloat("far"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, hence isnan. The default of 1.0f makes a lost value visible, since
    // a missing key would return 1.
    EXPECT_TRUE(std::isnan(StoredSettings::GetFloat("nan", 1.0f)));
    EXPECT_EQ(StoredSettings::GetString("name"), "h\xC3\xA9llo");
    EXPECT_EQ(StoredSettings::GetString(tricky), tricky);
    EXPECT_EQ(StoredSettings::GetString("nul"), withNul);
    EXPECT_EQ(StoredSettings::GetString(""), "empty key");
    // A stored empty string counts as a value, so the default must not take its place.
    EXPECT_EQ(StoredSettings::GetString("blank", "default"), "");
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoredSettingsTest, HasKeyDeleteKeyAndDeleteAll) {
    StoredSettings::OpenAt(temp.path);
    StoredSettings::SetInt("a", 1);
    StoredSettings::SetFloat("b", 2.0f);
    StoredSettings::SetString("c", "3");
    EXPECT_TRUE(StoredSettings::HasKey("a"));
    EXPECT_TRUE(StoredSettings::HasKey("b"));
    EXPECT_TRUE(StoredSettings::HasKey("c"));
    EXPECT_FALSE(StoredSettings::HasKey("d"));

    StoredSettings::DeleteKey("b");
    // Deleting an absent key must do nothing, and the checks below confirm that "a" is untouched.
    StoredSettings::DeleteKey("never there");
    EXPECT_FALSE(StoredSettings::HasKey("b"));
    EXPECT_EQ(StoredSettings::GetFloat("b", -1.0f), -1.0f);
    EXPECT_TRUE(StoredSettings::HasKey("a"));

    // Reopening after the delete shows that the rows are gone from the file and not just from the
    // open connection.
    StoredSettings::DeleteAll();
    StoredSettings::Close();
    StoredSettings::OpenAt(temp.path);
    EXPECT_FALSE(StoredSettings::HasKey("a"));
    EXPECT_FALSE(StoredSettings::HasKey("c"));
    EXPECT_EQ(StoredSettings::GetInt("a", -1), -1);
}

TEST_F(StoredSettingsTest, AKeyHoldsOneTypeAndSettingAnotherReplacesIt) {
    StoredSettings::OpenAt(temp.path);
    // One set on the key "k" and what each getter must then return. The values -1, -1.0f and
    // "none" are the defaults passed below, so they mean that the key holds another type. After
    // the string "5" is set, for example, GetInt gives -1 and not 5: nothing is converted.
    struct Step {
        std::function<void()> set;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Step steps[] = {
        {[] { StoredSettings::SetInt("k", 5); }, 5, -1.0f, "none"},
        {[] { StoredSettings::SetString("k", "5"); }, -1, -1.0f, "5"},
        {[] { StoredSettings::SetFloat("k", 5.0f); }, -1, 5.0f, "none"},
        {[] { StoredSettings::SetInt("k", 6); }, 6, -1.0f, "none"},
    };
    // The steps share one key and must run in order, since each checks that the type left by the
    // step before is replaced.
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].set();
        EXPECT_EQ(StoredSettings::GetInt("k", -1), steps[i].asInt) << "step " << i;
        EXPECT_EQ(StoredSettings::GetFloat("k", -1.0f), steps[i].asFloat) << "step " << i;
        EXPECT_EQ(StoredSettings::GetString("k", "none"), steps[i].asString) << "step " << i;
        EXPECT_TRUE(StoredSettings::HasKey("k"));
    }
}

TEST_F(StoredSettingsTest, ASetThatReturnedSurvivesSigkill) {
    // The child opens its own connection after the fork; the parent has none, because SetUp closed
    // the store. It reports 'f' for a store on file and 'm' for one in memory, as an empty
    // FilePath means that no file is in use.
    const KilledChild child = KilledChild::Run([&] {
        StoredSettings::OpenAt(temp.path);
        StoredSettings::SetInt("LevelID", 7);
        StoredSettings::SetString("pauseTime", "1766431200");
        return StoredSettings::FilePath().empty() ? 'm' : 'f';
    });
    ASSERT_NE(child.report, 0) << "the child ended before its sets returned";
    ASSERT_EQ(child.report, 'f') << "the child's store was not a file";
    // A child that ended normally could have closed its store on the way out, and then nothing
    // would be left to recover.
    ASSERT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL);
    // Killed with the log not folded into the main file: reading back goes through recovery.
    EXPECT_TRUE(fs::exists(temp.path / "settings.sqlite-wal"));

    StoredSettings::OpenAt(temp.path);
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 7);
    EXPECT_EQ(StoredSettings::GetString("pauseTime"), "1766431200");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Garbage in place of the file, and a real store with its table page overwritten.
TEST_F(StoredSettingsTest, ABrokenStoreIsMovedAsideIntactAndAFreshOneStarted) {
    const std::string garbage = "this is no database, just bytes \x01\x02\x03 of nothing";
    const std::string walGarbage = "and no log either";
    WriteFile(File(), garbage);
    // The log beside the store is garbage too, to check that both files move together and that
    // neither is altered.
    WriteFile(temp.path / "settings.sqlite-wal", walGarbage);

    EXPECT_EQ(StoredSettings::GetInt("LevelID", 3), 3);  // opens in the data directory on first use
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string() + " is unreadable"), std::string::npos) << errors[0];
    std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(errors[0].find("moved aside to " + aside[0].string()), std::string::npos) << errors[0];
    EXPECT_EQ(ReadFile(aside[0]), garbage);
    EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), walGarbage);

    // The fresh store works and keeps what is set in it.
    ASSERT_EQ(StoredSettings::FilePath(), File());
    StoredSettings::SetInt("LevelID", 4);
    StoredSettings::Close();
    StoredSettings::OpenAt(temp.path);
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 4);
    EXPECT_EQ(errors.size(), 1u);
    // Closing folds the log into the main file, so the bytes read next are a complete store and no
    // leftover log can repair the damage.
    StoredSettings::Close();

    // Break the sound store's table page: the second aside must not take the first one's name.
    std::string sound = ReadFile(File());
    ASSERT_GE(sound.size(), 8192u);
    std::string damaged = sound;
    // With 4096-byte pages this overwrites the whole second page and leaves the first, which holds
    // the database header. The file still looks like a database from its start, unlike the plain
    // garbage used above.
    std::fill(damaged.begin() + 4096, damaged.begin() + 8192, '\x5a');
    WriteFile(File(), damaged);
    StoredSettings::OpenAt(temp.path);
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), -1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find(File().string() + " is unreadable"), std::string::npos) << errors[1];
    aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // The contents are counted instead of tied to a position in the list, so the test does not
    // depend on how the names sort. Each comparison adds 0 or 1, and both totals must be exactly
    // 1.
    int foundGarbage = 0;
    int foundDamaged = 0;
    for (const fs::path& file : aside) {
        std::string bytes = ReadFile(file);
        foundGarbage += bytes == garbage;
        foundDamaged += bytes == damaged;
    }
    EXPECT_EQ(foundGarbage, 1);
    EXPECT_EQ(foundDamaged, 1);
    StoredSettings::SetInt("LevelID", 5);
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 5);
}

TEST_F(StoredSettingsTest, WithoutAStoreFileValuesLiveInMemoryForTheRun) {
    // This directory is never created, so SQLite cannot make a file in it. The last check confirms
    // that the store did not create it either.
    const fs::path missing = temp.path / "missing";
    StoredSettings::OpenAt(missing);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((missing / "settings.sqlite").string()), std::string::npos) << errors[0];
    EXPECT_TRUE(StoredSettings::FilePath().empty());

    EXPECT_EQ(StoredSettings::GetInt("LevelID", 2), 2);
    StoredSettings::SetInt("LevelID", 9);
    StoredSettings::SetString("s", "kept");
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 9);
    EXPECT_EQ(StoredSettings::GetString("s"), "kept");
    // Still the one error from opening: working in memory adds no further reports.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(StoredSettingsTest, TheDataDirectoryIsPrivateAndSoIsTheStore) {
    // Two levels are missing here, so the checks cover the intermediate directory as well as the
    // last one.
    const fs::path dir = temp.path / "share" / "whip";
    DataDirectory::Set(dir);
    StoredSettings::SetInt("LevelID", 1);  // opens in the data directory on first use
    ASSERT_EQ(StoredSettings::FilePath(), dir / "settings.sqlite");

    auto mode = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
        // sticky bits. A regular file's 0100600 becomes 0600.
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(temp.path / "share"), 0700u);
    EXPECT_EQ(mode(dir), 0700u);
    EXPECT_EQ(mode(dir / "settings.sqlite"), 0600u);
    // Checked while the store is open, because closing it removes the log.
    EXPECT_EQ(mode(dir / "settings.sqlite-wal"), 0600u);
}

// Another process holds the write lock past the read wait: the store stays on the file, sets wait in memory
// without stalling the caller, reads see them, and they reach the file once it is free.
TEST_F(StoredSettingsTest, AStoreLockedByAnotherProcessKeepsItsSetsUntilItIsFree) {
    StoredSettings::OpenAt(temp.path);
    StoredSettings::SetInt("session", 1);
    StoredSettings::Close();  // the holder must not inherit an open connection
    std::vector<std::string> warnings;
    int watch = Log::AddListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    {
        // The inner block bounds the holder's life. The set after the block relies on the lock
        // having been released by then.
        Testing::LockHolder holder(File());
        ASSERT_TRUE(holder.holding());
        StoredSettings::OpenAt(temp.path);
        // The limit covers all three writes together, so even one of them waiting half a second
        // fails the test.
        auto start = std::chrono::steady_clock::now();
        StoredSettings::SetInt("session", 2);
        StoredSettings::SetString("pause", "1766431200");
        StoredSettings::DeleteKey("gone");
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5)
            << "a set waited for the lock";
        // The lock is still held after this pause, so the reads below must be answered from the
        // waiting sets and not from the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(StoredSettings::GetInt("session"), 2);
        EXPECT_EQ(StoredSettings::GetString("pause"), "1766431200");
        EXPECT_EQ(StoredSettings::FilePath(), File()) << "the store moved into memory";
        // Several calls met the lock, yet a single warning is expected: the condition is reported
        // once, not per call.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("is locked by another process"), std::string::npos) << warnings[0];
    }
    StoredSettings::SetInt("later", 3);  // the next call writes what waited
    // After a close and reopen the values can only come from the file, which proves that the
    // waiting sets were written.
    StoredSettings::Close();
    StoredSettings::OpenAt(temp.path);
    EXPECT_EQ(StoredSettings::GetInt("session"), 2);
    EXPECT_EQ(StoredSettings::GetString("pause"), "1766431200");
    EXPECT_EQ(StoredSettings::GetInt("later"), 3);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The listener refers to the local vector, so it is removed before that vector goes out of
    // scope.
    Log::RemoveListener(watch);
}

// A store the user may not read or write is not broken: it is reported as what it is and stays in place.
// Root reads anything, so then the check runs in a child that gives up root first.
TEST_F(StoredSettingsTest, AStoreTheUserMayNotUseIsReportedAndLeftWhereItIs) {
    StoredSettings::OpenAt(temp.path);
    StoredSettings::SetInt("LevelID", 7);
    StoredSettings::Close();
    const std::string before = ReadFile(File());
    // Opening the directory to everyone leaves the file's own mode as the sole reason for refusal,
    // even for a child that has changed user.
    chmod(temp.path.c_str(), 0777);
    // Mode 0 shuts out an ordinary owner but not root. When the test runs as root the file stays
    // 0600, and the child is refused because it becomes another user.
    chmod(File().c_str(), geteuid() == 0 ? 0600 : 0);  // root's file is out of reach of the child's user
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, since a process that has given up root may no longer
        // change its group. Exit code 3 tells the parent that this step failed, apart from code 4
        // for a wrong result.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string error;
        int errorCount = 0;
        int id = Log::AddListener([&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) {
                error = line;
                ++errorCount;
            }
        });
        // The fork gave the child its own copy of the logger's state, so the parent's echo setting
        // is unaffected.
        Log::SetEcho(false);
        StoredSettings::OpenAt(temp.path);
        bool inMemory = StoredSettings::FilePath().empty();
        StoredSettings::SetInt("LevelID", 1);  // kept for the run
        bool kept = StoredSettings::GetInt("LevelID") == 1;
        Log::RemoveListener(id);
        bool said = error.find("Permission denied") != std::string::npos &&
                    error.find("left it where it is") != std::string::npos;
        // _exit leaves without running destructors or TearDown, so the child does not clean up the
        // fixture that the parent is still using.
        _exit(errorCount == 1 && said && inMemory && kept ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code means something only if the child exited by itself, so a crash is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not report the refused store as expected";
    // An ordinary user needs read permission back before the file can be compared with its earlier
    // bytes.
    chmod(File().c_str(), 0600);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(ReadFile(File()), before);
    StoredSettings::OpenAt(temp.path);
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 7);
}


// A first launch finds a complete store: the table, write-ahead logging, nothing left beside it.
TEST_F(StoredSettingsTest, AFirstLaunchMakesACompleteStore) {
    StoredSettings::OpenAt(temp.path);
    EXPECT_EQ(StoredSettings::FilePath(), File());
    for (const auto& entry : fs::directory_iterator(temp.path)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "settings.sqlite" || name == "settings.sqlite-wal" || name == "settings.sqlite-shm") << name;
    }
    const std::string bytes = ReadFile(File());
    ASSERT_GE(bytes.size(), 20u);
    // Byte 18 of a SQLite header is the write version: 2 for write-ahead logging, 1 for a rollback
    // journal. The size check above keeps the index in range.
    EXPECT_EQ(bytes[18], 2) << "not in write-ahead mode";
    StoredSettings::SetInt("LevelID", 4);
    EXPECT_EQ(StoredSettings::GetInt("LevelID"), 4);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Killed right after the first open (nothing set yet) and right after a first set: the next launch opens the
// store as it was, with no error and nothing moved aside.
TEST_F(StoredSettingsTest, AKillRightAfterTheFirstOpenLeavesAUsableStore) {
    // Each pass has its own directory, so the second starts with a first launch again and not with
    // the store of the first.
    for (bool set : {false, true}) {
        SCOPED_TRACE(set ? "after a set" : "after the open");
        TempDir dir;
        const KilledChild child = KilledChild::Run([&] {
            StoredSettings::OpenAt(dir.path);
            if (set) StoredSettings::SetInt("LevelID", 9);
            return StoredSettings::FilePath().empty() ? 'm' : 'f';
        });
        ASSERT_EQ(child.report, 'f');

        StoredSettings::OpenAt(dir.path);
        EXPECT_EQ(StoredSettings::FilePath(), dir.path / "settings.sqlite");
        // Without a set the default -1 must come back, showing an empty but usable table. With
        // one, the 9 written just before the kill must be there.
        EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), set ? 9 : -1);
        StoredSettings::SetInt("LevelID", 10);
        EXPECT_EQ(StoredSettings::GetInt("LevelID"), 10);
        // Closed before the directory goes out of scope and before the next pass forks.
        StoredSettings::Close();
        for (const auto& entry : fs::directory_iterator(dir.path))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// Save leaves a short log alone (every set is on disk in it already) and folds a long one into the main file.
TEST_F(StoredSettingsTest, SaveFoldsALongLogIntoTheMainFile) {
    // Returns the number of rows, or -1 if the file cannot be opened or queried. An empty table
    // (0) is thus distinct from a missing one.
    auto mainFileRows = [&] {
        // The main file alone, without its log.
        sqlite3* db = nullptr;
        // With immutable=1 SQLite takes no locks and ignores the log, so rows still waiting there
        // are not counted, even while the store is open. The parameter is read only because
        // SQLITE_OPEN_URI is passed.
        std::string uri = "file:" + File().string() + "?immutable=1";
        int rows = -1;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                rows = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
        }
        // SQLite can hand back a handle even when opening fails, so the close sits outside the
        // success branch. Closing a null handle does nothing.
        sqlite3_close(db);
        return rows;
    };
    StoredSettings::OpenAt(temp.path);
    StoredSettings::SetInt("a", 1);
    StoredSettings::Save();
    // The query succeeds with 0 rows: the table is already in the main file, while the row for "a"
    // is still in the log alone.
    EXPECT_EQ(mainFileRows(), 0);
    // Two hundred values of 2000 bytes send at least 400,000 bytes through the log, enough for
    // Save to treat it as long.
    const std::string text(2000, 'x');
    for (int i = 0; i < 200; ++i) StoredSettings::SetString("k" + std::to_string(i), text);
    StoredSettings::Save();
    // The 201 rows are "a" and the keys k0 to k199.
    EXPECT_EQ(mainFileRows(), 201);
    StoredSettings::Close();
    EXPECT_EQ(mainFileRows(), 201);
    EXPECT_FALSE(fs::exists(temp.path / "settings.sqlite-wal"));
}

}  // namespace
}  // namespace Engine
