// The local outbox the shipped back-ends write: its rows, batching, durability, damaged files and the dump.
#include "game/sdk/AnalyticsOutbox.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/sdk/LocalAnalytics.h"
#include "game/sdk/LocalAttribution.h"
#include "tests/support/KilledChild.h"
#include "tests/game/sdk/SdkTestWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LockHolder.h"
#include "tests/support/RunWhip.h"

using namespace SdkTesting;

namespace {

std::vector<OutboxRow> Rows(const std::filesystem::path& dir) {
    std::vector<OutboxRow> rows;
    std::string error;
    // Reads the file by its path and not through the shared outbox, so it sees only what has been
    // written. A failed read marks the test as failed but still returns, so callers assert the
    // size before they index.
    EXPECT_TRUE(AnalyticsOutbox::ReadAll(dir / AnalyticsOutbox::FileName, rows, error)) << error;
    return rows;
}

// Returns the first match, or null when there is none, so callers assert before they dereference.
// The pointer leads into rows and is good only while that vector lives unchanged.
const OutboxRow* FindRow(const std::vector<OutboxRow>& rows, const std::string& kind, const std::string& name) {
    for (auto& r : rows)
        if (r.kind == kind && r.name == name) return &r;
    return nullptr;
}

}  // namespace

TEST(AnalyticsOutbox, TheShippedBackEndsRecordEveryKindOfCallAsRows) {
    SdkTestWorld w;
    LocalAttribution::Register();
    LocalAnalytics::Register();
    Madrigo* m = w.MakeMadrigo();
    w.Step();
    // Set before the events, because the payloads of the reports that follow carry it, as the
    // progression row checked below shows.
    m->SetCustomDimension01("hard-mode");
    m->TrackProgressionEvent(ProgressionStatus::Start, "Start_Level_0", 0);
    m->TrackDesignEvent("Tutorial:Done", 2.5f);
    m->TrackAdEvent(AdAction::Show, AdType::RewardedVideo, "dev", "rv-1");
    m->TrackErrorEvent(ErrorSeverity::Warning, "low memory");
    m->TrackResourceEvent(ResourceFlowType::Sink, "coins", 30, "shop", "hat");
    m->TrackInAppPurchaseEvent("gems_100", "EUR", 1.99, "t-1", "receipt", false);
    m->SetTailoredAdsConsentGranted(false);
    m->events.onRewardedVideoAdRewarded.Raise({"rv-1", "coins", 1});
    w.Step();

    auto rows = Rows(w.dataDir);
    const OutboxRow* start = FindRow(rows, "progression", "Start_Level_0");
    ASSERT_TRUE(start);
    // A progression report keeps its score in the payload and leaves the value empty.
    EXPECT_FALSE(start->value);
    // Compared as parsed JSON, so the order of the keys in the stored text does not matter.
    EXPECT_EQ(nlohmann::json::parse(*start->payload),
              nlohmann::json({{"status", "Start"}, {"score", 0}, {"customDimension01", "hard-mode"}}));
    EXPECT_NEAR(start->time, w.clock.UnixTime(), 1.0);

    struct Expect {
        const char* kind;
        const char* name;
        // Compared as an optional, so nullopt demands a row without a value, which differs from
        // 0.0: the ad row has none, while the refused consent is stored as 0.0.
        std::optional<double> value;
        const char* payloadKey;  // one key the payload must hold
    };
    for (Expect e : {Expect{"design", "Tutorial:Done", 2.5, "customDimension01"},
                     Expect{"ad", "Show", std::nullopt, "placement"}, Expect{"error", "low memory", std::nullopt, "severity"},
                     Expect{"resource", "hat", 30.0, "flow"}, Expect{"purchase", "gems_100", 1.99, "transactionId"},
                     Expect{"consent", "TailoredAdsConsentGranted", 0.0, "customDimension01"},
                     Expect{"attribution", "count_rv-is_watched", std::nullopt, nullptr},
                     Expect{"design", "Session:1:Started", 0.0, nullptr}}) {
        SCOPED_TRACE(std::string(e.kind) + " " + e.name);
        const OutboxRow* row = FindRow(rows, e.kind, e.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value, e.value);
        // A null key skips the payload check for that row.
        if (e.payloadKey) {
            ASSERT_TRUE(row->payload);
            EXPECT_TRUE(nlohmann::json::parse(*row->payload).contains(e.payloadKey));
        }
    }
}

// A report is on disk before the game stores the counter that caused it (a win, then the level index).
TEST(AnalyticsOutbox, AReportIsOnDiskWhenTheCallReturns) {
    SdkTestWorld w;
    LocalAnalytics::Register();
    Madrigo* m = w.MakeMadrigo();
    w.Step();
    AnalyticsOutbox& outbox = AnalyticsOutbox::Shared();
    // Goes into the same outbox that the analytics back-end writes to, so the order of the two
    // reports can be checked by their ids.
    outbox.Add("design", "a", 1);
    m->TrackProgressionEvent(ProgressionStatus::Complete, "Win_Level_0", 0);
    // No frame has been stepped since the two reports, so nothing but the calls themselves can
    // have written them.
    EXPECT_EQ(outbox.unwrittenCount(), 0);
    auto rows = Rows(w.dataDir);  // read through a connection of its own, in the middle of the frame
    ASSERT_GE(rows.size(), 2u);
    // Looked up from the back, because the rows of the launch come first.
    EXPECT_EQ(rows[rows.size() - 2].name, "a");
    EXPECT_EQ(rows.back().name, "Win_Level_0");
    EXPECT_LT(rows[rows.size() - 2].id, rows.back().id);

    outbox.Add("design", "before reset", 3);
    // Resetting the frame loop must not lose a report made just before it.
    Engine::FrameLoop::Reset();
    EXPECT_EQ(Rows(w.dataDir).back().name, "before reset");
}

// A design event made during play (a reachability change) goes from the SDK to the file without a heap
// allocation once its kind has been reported before.
TEST(AnalyticsOutbox, ADesignEventReportedAgainAllocatesNothingAndIsOnDisk) {
    Engine::AllocationCounter::RequireInstalled("game_sdk_tests");
    SdkTestWorld w;
    LocalAnalytics::Register();
    Madrigo* m = w.MakeMadrigo();
    w.Step();
    // Built outside the measured scope, so that the string's own allocation is not counted.
    const std::string name = "NetworkReachability:Reachable";
    // The first report of this kind may allocate; only the repeat below has to do without.
    m->TrackDesignEvent(name, 0);
    size_t before = Rows(w.dataDir).size();
    long long allocations = 0;
    {
        Engine::AllocationScope scope;
        m->TrackDesignEvent(name, 0);
        // Taken while the scope is open and before the rows are read back, which does allocate.
        allocations = scope.allocations();
    }
    EXPECT_EQ(allocations, 0);
    auto rows = Rows(w.dataDir);
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_EQ(rows.back().kind, "design");
    EXPECT_EQ(rows.back().name, name);
    EXPECT_EQ(rows.back().value, 0.0);
    EXPECT_FALSE(rows.back().payload);
}

// The launch and its first session were counted offline; the reports they made reach the back-ends on the
// next launch that finds the network, stamped when they were made.
TEST(AnalyticsOutbox, ReportsOfAnOfflineLaunchAreDeliveredByTheNextOnlineOneWithTheirOwnTimes) {
    std::filesystem::path dir;
    double offlineAt = 0;
    {
        SdkTestWorld first;
        // Without this the data directory would not be left for the second world, which opens the
        // same one.
        first.keepDataDir = true;
        dir = first.dataDir;
        LocalAnalytics::Register();
        // Set before MakeMadrigo, so the launch is offline from its first call.
        first.network = Engine::NetworkReachability::NotReachable;
        first.MakeMadrigo();
        first.Step(3);
        offlineAt = first.clock.UnixTime();
        EXPECT_EQ(Engine::StoredSettings::GetInt(AnalyticsHelper::FIRST_TIME_GAME_LAUNCH_KEY), 1);
        EXPECT_TRUE(Rows(dir).empty());
        // These are GameLaunched and Session:1:Started. They wait in the pending table and are not
        // yet rows, while the launch counter has already moved.
        EXPECT_EQ(PendingCalls(dir).size(), 2u);
    }  // the process ends, still offline
    SdkTestWorld second(dir);
    // An hour apart, the two launches cannot be confused within the one second of tolerance below,
    // so the times show which launch made each report.
    second.clock.Advance(3600);
    LocalAnalytics::Register();
    second.MakeMadrigo();
    second.Step();
    auto rows = Rows(dir);
    const OutboxRow* launched = FindRow(rows, "design", "GameLaunched");
    const OutboxRow* started = FindRow(rows, "design", "Session:1:Started");
    const OutboxRow* ready = FindRow(rows, "design", "Madrigo_Initialized");
    ASSERT_TRUE(launched && started && ready);
    EXPECT_NEAR(launched->time, offlineAt, 1.0);
    EXPECT_NEAR(started->time, offlineAt, 1.0);
    EXPECT_NEAR(ready->time, second.clock.UnixTime(), 1.0);
    EXPECT_LT(launched->id, ready->id) << "kept reports go first, in the order they were made";
    EXPECT_LT(launched->id, started->id);
    // Delivered calls leave the pending table, so a later launch does not send them again.
    EXPECT_TRUE(PendingCalls(dir).empty());
}

TEST(AnalyticsOutbox, TheOutboxAndItsLogArePrivateFiles) {
    SdkTestWorld w;
    // With this mask, files made with the usual mode 0666 would end up as 0644, so 0600 has to
    // come from the outbox itself. The mask belongs to the whole process and is put back right
    // after the files are made.
    mode_t old = umask(022);
    AnalyticsOutbox::Shared().Add("design", "a", 1);
    umask(old);
    // The last two are SQLite's write-ahead log and its shared memory. They are there to check
    // because the shared outbox still has the file open.
    for (const char* name : {"analytics.sqlite", "analytics.sqlite-wal", "analytics.sqlite-shm"}) {
        struct stat st {};
        ASSERT_EQ(stat((w.dataDir / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

// Another process holds the write lock for a while: no frame waits for it, and nothing is lost.
TEST(AnalyticsOutbox, AFileLockedByAnotherProcessStallsNoFrameAndItsRowsAreWrittenOnceFree) {
    SdkTestWorld w;
    AnalyticsOutbox::Shared().Add("design", "before", 1);
    AnalyticsOutbox::CloseShared();  // the holder must not inherit an open connection to the file
    Engine::Testing::LockHolder holder(w.dataDir / AnalyticsOutbox::FileName);
    ASSERT_TRUE(holder.holding());

    AnalyticsOutbox& outbox = AnalyticsOutbox::Shared();
    for (int frame = 0; frame < 12; ++frame) {
        auto start = std::chrono::steady_clock::now();
        outbox.Add("design", "while locked " + std::to_string(frame), frame);
        w.Step();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The time covers both the call and the frame, since either of them could wait for the
        // lock.
        ASSERT_LT(seconds, 0.5) << "frame " << frame << " waited for the lock";
    }
    // All twelve reports wait in memory, and the lock is mentioned once and not once per frame.
    EXPECT_EQ(outbox.unwrittenCount(), 12);
    EXPECT_EQ(w.CountLines("is locked by another process"), 1);

    holder.Release();
    // One frame after the release is enough to write everything that waited. The file then holds 1
    // + 12 = 13 rows, the newest last.
    w.Step();
    EXPECT_EQ(outbox.unwrittenCount(), 0);
    auto rows = Rows(w.dataDir);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.back().name, "while locked 11");
    EXPECT_TRUE(w.LinesWith({"[error]"}).empty());
}

// Damage found after the outbox opened: one error, the file moved aside as it was, a fresh one takes the rows.
TEST(AnalyticsOutbox, DamageFoundAfterOpeningMovesTheFileAsideIntactWithOneError) {
    SdkTestWorld w;
    const std::filesystem::path file = w.dataDir / AnalyticsOutbox::FileName;
    AnalyticsOutbox::Shared().Add("design", "old", 1);
    // Closing the last connection lets SQLite move its log into the main file, so the row is part
    // of the bytes read and damaged below.
    AnalyticsOutbox::CloseShared();
    AnalyticsOutbox& outbox = AnalyticsOutbox::Shared();  // opened sound, its pages not read yet
    std::string damaged;
    {
        std::ifstream in(file, std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GE(damaged.size(), 8192u);
    std::fill(damaged.begin() + 4096, damaged.begin() + 8192, '\x5a');  // the events table's page
    // Opening for reading and writing keeps the file from being truncated, so the bytes change in
    // place under the connection that is already open.
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << damaged;

    outbox.Add("design", "after", 2);
    w.Step();
    outbox.Add("design", "later", 3);
    w.Step(3);
    auto errors = w.LinesWith({"[error]"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is unreadable; moved it to " + file.string() + ".corrupt"), std::string::npos) << errors[0];
    std::ifstream aside(file.string() + ".corrupt", std::ios::binary);
    // The whole file is compared with the damaged bytes, which shows that nothing was written to
    // it before it was moved.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), std::istreambuf_iterator<char>()), damaged);
    auto rows = Rows(w.dataDir);
    // The report that ran into the damage is not lost but goes into the fresh file. The row "old"
    // stays behind in the one moved aside.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "after");
    EXPECT_EQ(rows[1].name, "later");
    EXPECT_EQ(outbox.unwrittenCount(), 0);
}

TEST(AnalyticsOutbox, TextIsStoredAsGivenNeverAsSql) {
    SdkTestWorld w;
    // Pasted into a statement, this name would end the string and drop the table. It has to come
    // back unchanged as one row.
    const std::string name = "Level'); DROP TABLE events; --";
    AnalyticsOutbox::Shared().Add("progression", name, std::nullopt, {{"note", std::string("\"quoted\"\n")}});
    w.Step();
    auto rows = Rows(w.dataDir);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, name);
    EXPECT_EQ(nlohmann::json::parse(*rows[0].payload)["note"], "\"quoted\"\n");
}

TEST(AnalyticsOutbox, AnUnreadableFileIsMovedAsideAndAFreshOneTakesTheRows) {
    SdkTestWorld w;
    // Here the file is bad before the outbox first opens it, unlike damage that turns up later.
    std::ofstream(w.dataDir / AnalyticsOutbox::FileName) << "not a database, just text that is long enough to read";
    AnalyticsOutbox::Shared().Add("design", "after", 1);
    w.Step();
    EXPECT_TRUE(w.HasLine("is unreadable; moved it to"));
    EXPECT_TRUE(std::filesystem::exists(w.dataDir / "analytics.sqlite.corrupt"));
    auto rows = Rows(w.dataDir);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "after");
}

TEST(AnalyticsOutbox, WhenNoFileCanBeOpenedTheRowsWaitInMemoryWithOneError) {
    SdkTestWorld w;
    // An outbox of its own, so that the path can be chosen. SQLite creates a missing file but not
    // a missing folder, so the open fails.
    AnalyticsOutbox outbox(w.dataDir / "missing-folder" / AnalyticsOutbox::FileName);
    outbox.Add("design", "kept", 1);
    outbox.Flush();
    // A second flush neither drops the waiting row nor logs the error again.
    outbox.Flush();
    EXPECT_EQ(outbox.unwrittenCount(), 1);
    EXPECT_EQ(w.CountLines("[error] analytics outbox"), 1);
    EXPECT_NE(w.LinesWith({"[error]"})[0].find("missing-folder"), std::string::npos);
}

TEST(AnalyticsOutbox, AJsonLineCarriesThePayloadAsJsonAndAbsentValuesAsNull) {
    struct Case {
        OutboxRow row;
        const char* line;
    };
    std::vector<Case> cases{
        {{1, 1700000000.5, "design", "GameLaunched", 0.0, std::nullopt},
         R"({"id":1,"time":1700000000.5,"kind":"design","name":"GameLaunched","value":0.0,"payload":null})"},
        {{2, 2.0, "progression", "Start_Level_0", std::nullopt, R"({"score":0,"status":"Start"})"},
         R"({"id":2,"time":2.0,"kind":"progression","name":"Start_Level_0","value":null,"payload":{"score":0,"status":"Start"}})"},
        {{3, 3.0, "attribution", "x", std::nullopt, "not json"},
         R"({"id":3,"time":3.0,"kind":"attribution","name":"x","value":null,"payload":"not json"})"},
    };
    // The third case shows that a payload which does not parse is written as a JSON string, so the
    // line itself is still valid JSON.
    for (auto& c : cases) EXPECT_EQ(AnalyticsOutbox::ToJsonLine(c.row), c.line);
}

TEST(AnalyticsOutbox, WhipPrintsTheOutboxAsJsonLines) {
    SdkTestWorld w;
    AnalyticsOutbox::Shared().Add("design", "GameLaunched", 0);
    AnalyticsOutbox::Shared().Add("progression", "Start_Level_0", std::nullopt, {{"status", std::string("Start")}});
    w.Step();

    // The shared outbox in this process is still open, so the dump has to read alongside it. The
    // quotes keep a path with spaces in one piece.
    Engine::WhipRun run = Engine::RunWhip("--analytics-dump --data-dir '" + w.dataDir.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["kind"], "design");
    EXPECT_EQ(first["name"], "GameLaunched");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["payload"], nlohmann::json({{"status", "Start"}}));

    // Makes sure the folder does not exist. A missing data directory is no failure for a dump: it
    // prints nothing and exits with 0.
    std::filesystem::remove_all(w.dataDir / "empty");
    Engine::WhipRun none = Engine::RunWhip("--analytics-dump --data-dir '" + (w.dataDir / "empty").string() + "'");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.output, "");
    EXPECT_FALSE(std::filesystem::exists(w.dataDir / "empty")) << "a dump creates nothing";
}

TEST(AnalyticsOutbox, ADumpOfAnUnusableDataDirectoryFailsOnStandardError) {
    SdkTestWorld w;
    std::ofstream(w.dataDir / "file") << "not a folder";
    // The first path is a file where a folder is needed. The second lies beneath that file, so it
    // cannot be created either.
    for (const std::filesystem::path& dir : {w.dataDir / "file", w.dataDir / "file" / "whip"}) {
        SCOPED_TRACE(dir.string());
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(AnalyticsOutbox::DumpJsonLines(dir, out, err), 1);
        auto text = [](std::FILE* f) {
            // The position after the last write is the length of the text, so it is taken before
            // rewinding. The stream is closed here as well, so each one can be read only once.
            std::string all(static_cast<size_t>(std::ftell(f)), '\0');
            std::rewind(f);
            all.resize(std::fread(all.data(), 1, all.size(), f));
            std::fclose(f);
            return all;
        };
        EXPECT_EQ(text(out), "");
        EXPECT_NE(text(err).find("whip: cannot use the data directory " + dir.string()), std::string::npos);
    }
}

// Killed right after its outbox was first made (empty, or with one report): the next launch reads and writes
// it with no error and nothing moved aside.
TEST(AnalyticsOutbox, AKillRightAfterTheFirstOpenLeavesAUsableOutbox) {
    for (bool add : {false, true}) {
        SCOPED_TRACE(add ? "after a report" : "after the open");
        SdkTestWorld w;
        const std::filesystem::path file = w.dataDir / AnalyticsOutbox::FileName;
        const KilledChild child = KilledChild::Run([&] {
            // Allocated and never deleted, so no destructor closes the database and the files stay
            // as the kill leaves them.
            auto* outbox = new AnalyticsOutbox(file);  // never closed
            if (add) outbox->Add("design", "first", 1);
            // Tells the parent whether everything was written before the kill: 'w' when nothing is
            // waiting, 'u' otherwise.
            return outbox->unwrittenCount() == 0 ? 'w' : 'u';
        });
        ASSERT_EQ(child.report, 'w');

        std::vector<std::string> errors;
        // Holds a reference to errors, so it has to be removed before that vector goes out of
        // scope.
        int listener = Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view line) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(line);
        });
        // Reads the files just as the killed child left them, before any new outbox opens them.
        auto rows = Rows(w.dataDir);
        ASSERT_EQ(rows.size(), add ? 1u : 0u);
        {
            AnalyticsOutbox outbox(file);
            outbox.Add("design", "second", 2);
            EXPECT_EQ(outbox.unwrittenCount(), 0);
        }
        Engine::Log::RemoveListener(listener);
        rows = Rows(w.dataDir);
        ASSERT_EQ(rows.size(), add ? 2u : 1u);
        EXPECT_EQ(rows.back().name, "second");
        // Without the earlier report the only row is both first and last.
        EXPECT_EQ(rows.front().name, add ? "first" : "second");
        for (const auto& entry : std::filesystem::directory_iterator(w.dataDir))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
        // The message is built only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}
