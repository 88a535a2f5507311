// The game-flow template that level scenes include: its machine, its LevelManager and its screens.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Text.h"
#include "game/flow/State.h"
#include "game/flow/StateMachineDescription.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/flow/GameFlowScreens.h"

namespace TarvoGames::Internal::GameState {
namespace {

using namespace Testing;
using Engine::StoredSettings;
using Strings = std::vector<std::string>;

// A build of two level scenes, each with the template, on a phone-sized screen.
struct GameFlowTemplateTest : SdkFlowTest {
    void SetUp() override {
        SdkFlowTest::SetUp();
        RegisterGameFlowScreens();
        std::vector<std::string> build;
        for (int i = 0; i < 2; ++i) {
            build.push_back("tests/FlowLevel" + std::to_string(i) + ".scene.json");
            world.AddFile(build.back(), R"({"objects": [{"id": "flow", "template": "templates/GameFlow.json"}]})");
        }
        Engine::SceneManager::SetBuildList(build);
    }

    // Opens a level and runs its first frame, in which the machine starts at the menu.
    void Open(int buildIndex) {
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(buildIndex)) << world.AllLines();
        world.Step(1);
    }
    // A press and a release at a point of the screen (fractions), each routed in its own frame.
    void Tap(float x, float y) {
        world.PointerDown(x, y);
        world.Step(1);
        world.PointerUp(x, y);
        world.Step(1);
    }
    void Request(const char* state) {
        auto* flow = Engine::AssetDatabase::Load<StateMachineDescription>("data/flow/GameFlow.asset.json");
        flow->StartTransition(Engine::AssetDatabase::Load<State>(std::string("data/flow/") + state + ".asset.json"));
        world.Step(1);
    }
    // Which screens show, in the order menu, HUD, win, lose.
    Strings Shown() const {
        Strings out;
        for (const char* screen : {"MenuScreen", "Hud", "WinScreen", "LoseScreen"}) {
            Engine::SceneObject* o = world.Find(screen);
            EXPECT_NE(o, nullptr) << screen;
            if (o && o->activeInHierarchy()) out.push_back(screen);
        }
        return out;
    }
    std::string TextOf(const char* name) const {
        Engine::SceneObject* o = world.Find(name);
        auto* t = o ? o->GetComponent<Engine::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
};

TEST_F(GameFlowTemplateTest, ALevelOpensAtTheMenuATapPlaysItAndNextLoadsTheLevelReached) {
    StoredSettings::SetInt("LevelID", 2);
    Open(0);
    EXPECT_EQ(Shown(), Strings{"MenuScreen"});
    EXPECT_EQ(TextOf("TapToPlay"), "Tap to play");
    EXPECT_EQ(TextOf("MenuLevel"), "Level 3");

    Tap(0.5f, 0.5f);
    world.StepSeconds(0.5);  // the menu fades out
    EXPECT_EQ(Shown(), Strings{"Hud"});
    EXPECT_EQ(TextOf("HudLevel"), "Level 3");

    Request("Win");  // as a level mode's win callback does
    EXPECT_EQ(Shown(), Strings{"WinScreen"});
    world.StepSeconds(1.0);  // the Next button pops in after the title
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 3);
    EXPECT_EQ(TextOf("NextLabel"), "Next");

    Tap(0.5f, 0.3f);  // the Next button
    EXPECT_EQ(ActiveIndex(), 1);
    world.Step(1);
    EXPECT_EQ(Shown(), Strings{"MenuScreen"});
    EXPECT_EQ(TextOf("MenuLevel"), "Level 4");
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_2 Start 0", "Win_Level_2 Complete 0"}));
}

TEST_F(GameFlowTemplateTest, AfterALossRetryReplaysTheSameLevel) {
    StoredSettings::SetInt("LevelID", 1);
    Open(1);
    Tap(0.5f, 0.5f);
    world.StepSeconds(0.5);  // the menu fades out
    Request("Lose");
    EXPECT_EQ(Shown(), Strings{"LoseScreen"});
    EXPECT_EQ(TextOf("RetryLabel"), "Retry");
    Tap(0.5f, 0.9f);  // beside the button: nothing
    EXPECT_EQ(Shown(), Strings{"LoseScreen"});
    Tap(0.5f, 0.3f);
    world.Step(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(Shown(), Strings{"MenuScreen"});
    EXPECT_EQ(StoredSettings::GetInt("LevelID", -1), 1);
    EXPECT_EQ(Progressions(), (Strings{"Start_Level_1 Start 0", "Fail_Level_1 Fail 0"}));
}

TEST_F(GameFlowTemplateTest, TheWinAndLoseRequestsAreIgnoredWhileTheMenuShows) {
    Open(0);
    Request("Win");
    Request("Lose");
    EXPECT_EQ(Shown(), Strings{"MenuScreen"});
    EXPECT_EQ(Progressions(), Strings{});
}

}  // namespace
}  // namespace TarvoGames::Internal::GameState
