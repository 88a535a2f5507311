// A launch and a win killed at random moments: whatever counter the store shows moved, the outbox (its events
// or its pending table) holds the report that counter caused.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "game/flow/LevelManager.h"
#include "game/sdk/LocalAnalytics.h"
#include "game/sdk/LocalAttribution.h"
#include "tests/game/sdk/SdkTestWorld.h"

using namespace SdkTesting;
using TarvoGames::Internal::GameState::LevelManager;

namespace {

namespace fs = std::filesystem;

// One launch that wins a level, in a child process; each launch an hour after the one before, so it starts a
// new session. The child ends at once after the win, without closing anything.
void LaunchAndWin(const fs::path& dir, int launch, bool offline) {
    SdkTestWorld w(dir);
    w.keepDataDir = true;
    LocalAttribution::Register();
    LocalAnalytics::Register();
    w.clock.Advance(launch * 3600.0);
    if (offline) w.network = Engine::NetworkReachability::NotReachable;
    w.MakeMadrigo();
    w.Step(2);
    auto* level = w.Create("Level")->AddComponent<LevelManager>();
    level->OnInGameEnter();
    w.Step();
    level->OnWinEnter();
    w.Step();
    _exit(0);
}

// Runs one launch; killed after delay unless delay is negative. Returns the child's run time in seconds.
double RunChild(const fs::path& dir, int launch, bool offline, std::chrono::microseconds delay) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) LaunchAndWin(dir, launch, offline);
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A stored int of the settings file in dir; 0 when missing. Read through a connection of its own, closed
// again before the next child is forked.
int StoredInt(const fs::path& dir, const char* key) {
    sqlite3* db = nullptr;
    int value = 0;
    fs::path file = dir / "settings.sqlite";
    if (fs::exists(file) && sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1 AND type = 1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// The names of the design and progression reports the outbox holds, sent or still kept.
std::multiset<std::string> Reports(const fs::path& dir, size_t& pending) {
    std::multiset<std::string> names;
    std::vector<OutboxRow> rows;
    std::vector<PendingRow> kept;
    std::string error;
    EXPECT_TRUE(AnalyticsOutbox::ReadAll(dir / AnalyticsOutbox::FileName, rows, error)) << error;
    EXPECT_TRUE(AnalyticsOutbox::ReadPending(dir / AnalyticsOutbox::FileName, kept, error)) << error;
    for (const OutboxRow& row : rows) names.insert(row.name);
    for (const PendingRow& row : kept) {
        const auto& args = row.call.args;
        size_t at = row.call.method == "TrackProgressionEvent" ? 1 : 0;
        if (at < args.size() && std::holds_alternative<std::string>(args[at]))
            names.insert(std::get<std::string>(args[at]));
    }
    pending = kept.size();
    return names;
}

// What the counters say must have been reported but is not in the outbox; empty when all of it is.
std::string Missing(const fs::path& dir, size_t& pending) {
    std::multiset<std::string> reports = Reports(dir, pending);
    std::vector<std::string> due;
    if (StoredInt(dir, AnalyticsHelper::FIRST_TIME_GAME_LAUNCH_KEY) == 1) due.push_back("GameLaunched");
    int sessions = StoredInt(dir, AnalyticsHelper::SESSION_NUMBER_KEY);
    for (int n = 1; n <= sessions && n < AnalyticsHelper::MAX_SESSION_COUNT; ++n)
        due.push_back("Session:" + std::to_string(n) + ":Started");
    int won = StoredInt(dir, LevelManager::LevelKey);
    for (int level = 0; level < won; ++level) due.push_back("Win_Level_" + std::to_string(level));
    std::string missing;
    for (const std::string& name : due)
        if (!reports.count(name)) missing += (missing.empty() ? "" : ", ") + name;
    return missing;
}

}  // namespace

// WHIP_KILL_RUNS sets the number of killed launches (the short form runs 200).
TEST(AnalyticsKill, EveryCounterThatMovedHasItsReportInTheOutboxWhereverTheProcessIsKilled) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const char* given = std::getenv("WHIP_KILL_RUNS");
    const int runs = given ? std::max(1, std::atoi(given)) : 200;

    // One whole launch first: how long the window to kill in is.
    int launch = 0;
    double whole = RunChild(dir, launch++, false, std::chrono::microseconds(-1));
    size_t pending = 0;
    ASSERT_EQ(Missing(dir, pending), "");
    ASSERT_EQ(StoredInt(dir, LevelManager::LevelKey), 1);

    std::mt19937 random(19);
    std::uniform_int_distribution<int> at(0, static_cast<int>(whole * 1.1e6));
    int offline = 0;
    for (int run = 0; run < runs; ++run, ++launch) {
        bool offlineRun = random() % 3 == 0;
        offline += offlineRun;
        RunChild(dir, launch, offlineRun, std::chrono::microseconds(at(random)));
        std::string missing = Missing(dir, pending);
        ASSERT_EQ(missing, "") << "killed launch " << run << (offlineRun ? " (offline)" : "") << " left counters ahead of the outbox";
    }
    EXPECT_GT(StoredInt(dir, LevelManager::LevelKey), 1) << "no killed launch got as far as a win";

    // A last launch that finds the network hands every kept call on.
    RunChild(dir, launch, false, std::chrono::microseconds(-1));
    EXPECT_EQ(Missing(dir, pending), "");
    EXPECT_EQ(pending, 0u) << "calls still kept after a whole online launch";
    std::error_code ec;
    fs::remove_all(dir, ec);
}
