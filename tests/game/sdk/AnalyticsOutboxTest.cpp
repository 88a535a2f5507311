// The local outbox the shipped back-ends write: its rows, batching, durability, damaged files and the dump.
#include "game/sdk/AnalyticsOutbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/sdk/LocalAnalytics.h"
#include "game/sdk/LocalAttribution.h"
#include "tests/game/sdk/SdkTestWorld.h"
#include "tests/support/RunWhip.h"

using namespace SdkTesting;

namespace {

std::vector<OutboxRow> Rows(const std::filesystem::path& dir) {
    std::vector<OutboxRow> rows;
    std::string error;
    EXPECT_TRUE(AnalyticsOutbox::ReadAll(dir / AnalyticsOutbox::FileName, rows, error)) << error;
    return rows;
}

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
    EXPECT_FALSE(start->value);
    EXPECT_EQ(nlohmann::json::parse(*start->payload),
              nlohmann::json({{"status", "Start"}, {"score", 0}, {"customDimension01", "hard-mode"}}));
    EXPECT_NEAR(start->time, w.clock.UnixTime(), 1.0);

    struct Expect {
        const char* kind;
        const char* name;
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
        if (e.payloadKey) {
            ASSERT_TRUE(row->payload);
            EXPECT_TRUE(nlohmann::json::parse(*row->payload).contains(e.payloadKey));
        }
    }
}

TEST(AnalyticsOutbox, RowsOfAFrameAreWrittenTogetherAtItsEndAndSurviveTheProcess) {
    SdkTestWorld w;
    AnalyticsOutbox& outbox = AnalyticsOutbox::Shared();
    w.Step();
    outbox.Add("design", "a", 1);
    outbox.Add("design", "b", 2);
    EXPECT_EQ(outbox.unwrittenCount(), 2);
    EXPECT_TRUE(Rows(w.dataDir).empty()) << "nothing is written in the middle of a frame";
    w.Step();
    EXPECT_EQ(outbox.unwrittenCount(), 0);
    auto rows = Rows(w.dataDir);  // read through a connection of its own
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "a");
    EXPECT_EQ(rows[1].name, "b");
    EXPECT_LT(rows[0].id, rows[1].id);

    outbox.Add("design", "at reset", 3);
    Engine::FrameLoop::Reset();  // the end of the run writes what is left
    EXPECT_EQ(Rows(w.dataDir).size(), 3u);
}

TEST(AnalyticsOutbox, TextIsStoredAsGivenNeverAsSql) {
    SdkTestWorld w;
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
    AnalyticsOutbox outbox(w.dataDir / "missing-folder" / AnalyticsOutbox::FileName);
    outbox.Add("design", "kept", 1);
    outbox.Flush();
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
    for (auto& c : cases) EXPECT_EQ(AnalyticsOutbox::ToJsonLine(c.row), c.line);
}

TEST(AnalyticsOutbox, WhipPrintsTheOutboxAsJsonLines) {
    SdkTestWorld w;
    AnalyticsOutbox::Shared().Add("design", "GameLaunched", 0);
    AnalyticsOutbox::Shared().Add("progression", "Start_Level_0", std::nullopt, {{"status", std::string("Start")}});
    w.Step();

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

    std::filesystem::remove_all(w.dataDir / "empty");
    Engine::WhipRun none = Engine::RunWhip("--analytics-dump --data-dir '" + (w.dataDir / "empty").string() + "'");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.output, "");
}
