#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/StoredSettings.h"
#include "engine/tween/TweenModule.h"
#include "game/data/IntScriptableData.h"
#include "game/sdk/AnalyticsOutbox.h"
#include "game/sdk/BackendRegistry.h"
#include "game/sdk/LocalAnalytics.h"
#include "game/sdk/SdkScheduler.h"
#include "game/whip/VURUtilities.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Engine::SceneManager;
using Engine::StoredSettings;
using Strings = std::vector<std::string>;

// A level scene of a three-scene build with a LevelManager, the SDK with its local analytics back-end
// writing the outbox, and stored settings in a fresh folder.
struct LevelManagerTest : FlowSceneTest {
    void SetUp() override {
        FlowSceneTest::SetUp();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/whip-flow-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        Engine::DataDirectory::Set(dataDir);
        StoredSettings::OpenAt(dataDir);
        SdkScheduler::Install();
        BackendRegistry::Clear();
        LocalAnalytics::Register();
        Engine::Reachability::SetSource([] { return Engine::NetworkReachability::ReachableViaLocalAreaNetwork; });
        Engine::TweenModule::Install();

        world.AddFile("data/LmLevel.asset.json", R"({"type": "IntScriptableData", "fields": {"m_editorValue": 0}})");
        std::vector<std::string> build;
        for (int i = 0; i < 3; ++i) {
            build.push_back("tests/LmLevel" + std::to_string(i) + ".scene.json");
            world.AddFile(build.back(), R"({"objects": [{"id": "lm", "name": "Level)" + std::to_string(i) +
                                            R"(", "components": [{"type": "LevelManager", "fields": {
                                                "currentLevelID": {"asset": "data/LmLevel.asset.json"}}}]}]})");
        }
        SceneManager::SetBuildList(build);
        Engine::DataLoader::Install();
    }
    void TearDown() override {
        Engine::FrameLoop::Reset();  // ends the SDK and writes and closes the outbox
        SceneManager::SetBuildList({});
        BackendRegistry::Clear();
        Engine::Reachability::SetSource({});
        StoredSettings::Close();
        Engine::DataDirectory::Set({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Opens the level of that build index.
    LevelManager* Open(int buildIndex) {
        EXPECT_TRUE(SceneManager::LoadSceneNow(buildIndex));
        return Manager();
    }
    LevelManager* Manager() const { return SceneManager::FindComponent<LevelManager>(); }
    int LevelNumber() const {
        return Engine::AssetDatabase::Load<DataBank::IntScriptableData>("data/LmLevel.asset.json")->Value();
    }
    int ActiveIndex() const { return SceneManager::GetActiveScene().buildIndex(); }

    // The progression rows of the outbox as "NAME STATUS SCORE".
    Strings Progressions() const {
        AnalyticsOutbox::Shared().Flush();
        std::vector<OutboxRow> rows;
        std::string error;
        EXPECT_TRUE(AnalyticsOutbox::ReadAll(dataDir / AnalyticsOutbox::FileName, rows, error)) << error;
        Strings out;
        for (const OutboxRow& r : rows) {
            if (r.kind != "progression") continue;
            auto payload = nlohmann::json::parse(r.payload.value_or("{}"));
            out.push_back(r.name + " " + payload.value("status", "?") + " " +
                          std::to_string(payload.value("score", -1)));
        }
        return out;
    }

    std::filesystem::path dataDir;
};

TEST_F(LevelManagerTest, OnTheFirstRunLevelZeroIsReportedShownAsOneWonAndTheNextSceneLoaded) {
    LevelManager* lm = Open(0);
    lm->OnInGameEnter();
    EXPECT_EQ(LevelNumber(), 1);
    lm->OnWinEnter();
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 1);
    EXPECT_EQ(LevelNumber(), 1) << "the number catches up at the next level's start";
    lm->NextLevel();
    EXPECT_EQ(ActiveIndex(), 0) << "the load happens at the end of the frame";
    world.Step(1);
    EXPECT_EQ(ActiveIndex(), 1);
    Manager()->OnInGameEnter();
    EXPECT_EQ(LevelNumber(), 2);
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_0 Start 0", "Win_Level_0 Complete 0", "Start_Level_1 Start 0"}));
}

TEST_F(LevelManagerTest, ALossReportsTheUnchangedIndexAndNextLevelReplaysTheSameScene) {
    StoredSettings::SetInt("LevelID", 4);
    LevelManager* lm = Open(1);
    lm->OnInGameEnter();
    lm->OnLoseEnter();
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 4);
    lm->NextLevel();
    world.Step(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_NE(Manager(), lm) << "a fresh copy of the scene";
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_4 Start 0", "Fail_Level_4 Fail 0"}));
}

TEST_F(LevelManagerTest, NextLevelLoadsTheStoredIndexModuloTheSceneCount) {
    struct Case {
        int stored, expected;
    };
    for (Case k : {Case{7, 1}, Case{0, 0}, Case{3, 0}, Case{5, 2}}) {
        StoredSettings::SetInt("LevelID", k.stored);
        Open(k.expected == 0 ? 1 : 0)->NextLevel();
        world.Step(1);
        EXPECT_EQ(ActiveIndex(), k.expected) << "stored " << k.stored;
    }
}

TEST_F(LevelManagerTest, TwoWinsInARowAdvanceTheStoredIndexByTwo) {
    LevelManager* lm = Open(0);
    lm->OnInGameEnter();
    lm->OnWinEnter();
    lm->OnWinEnter();
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 2);
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_0 Start 0", "Win_Level_0 Complete 0", "Win_Level_1 Complete 0"}));
}

TEST_F(LevelManagerTest, TheMenuCanShowTheLevelNumberBeforeTheLevelStartsWithoutAReport) {
    StoredSettings::SetInt("LevelID", 6);
    Open(0)->PublishLevelNumber();
    EXPECT_EQ(LevelNumber(), 7);
    EXPECT_EQ(Progressions(), Strings{});
}

TEST_F(LevelManagerTest, EnteringTheMenuCancelsOnlyTheMostRecentDelay) {
    LevelManager* lm = Open(0);
    Strings ran;
    VURUtilities::Delay(0.1f, [&] { ran.push_back("first"); });
    VURUtilities::Delay(0.1f, [&] { ran.push_back("second"); });
    lm->OnMenuEnter();
    world.StepSeconds(0.3);
    EXPECT_EQ(ran, Strings{"first"});
}

TEST_F(LevelManagerTest, WithoutScenesInTheBuildNextLevelSaysSoAndStays) {
    LevelManager* lm = Open(2);
    SceneManager::SetBuildList({});
    lm->NextLevel();
    world.Step(1);
    EXPECT_EQ(Manager(), lm);
    EXPECT_EQ(Lines("[error] "), Strings{"[error] LevelManager on 'Level2': the build lists no scenes to load"});
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
