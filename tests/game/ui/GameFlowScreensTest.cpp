// The game's screens in the game-flow template, animated as data: played through the flow as a level does.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/ui/InteractionGroup.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/flow/State.h"
#include "game/flow/StateMachineDescription.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/game/flow/GameFlowScreens.h"
#include "tests/support/AllocationCounter.h"
#include "game/ui/UiAnimationModule.h"
#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {
namespace {

using Engine::SceneObject;
using Internal::GameState::State;
using Internal::GameState::StateMachineDescription;

// Loads the game-flow template as the only scene and lets each test move the machine by hand,
// reading the screens back through their objects. The world comes from the base fixture.
struct GameFlowScreensTest : Internal::GameState::Testing::SdkFlowTest {
    void SetUp() override {
        SdkFlowTest::SetUp();
        // The screens and the level file have to be known before scene 0 of the build list is
        // loaded, since the level is nothing but an instance of the flow template.
        Internal::GameState::Testing::RegisterGameFlowScreens();
        world.AddFile("tests/ScreensLevel.scene.json", R"({"objects": [{"id": "flow", "template": "templates/GameFlow.json"}]})");
        Engine::SceneManager::SetBuildList({"tests/ScreensLevel.scene.json"});
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(0)) << world.AllLines();
        world.Step(1);  // the machine starts at the menu
    }
    void Request(const char* state) {
        // The state's name is its file name: Win loads data/flow/Win.asset.json. The transition
        // starts on the description itself, so no tap or level result is needed; callers then step
        // the world to let it run.
        auto* flow = Engine::AssetDatabase::Load<StateMachineDescription>("data/flow/GameFlow.asset.json");
        flow->StartTransition(Engine::AssetDatabase::Load<State>(std::string("data/flow/") + state + ".asset.json"));
    }
    SceneObject& Get(const char* name) const {
        SceneObject* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    static float ScaleOf(const SceneObject& o) { return o.transform().localScale().x; }
};

TEST_F(GameFlowScreensTest, TheWinTitlePopsPastItsSizeAndSettlesAtOneThenTheButtonPopsInAfterABeat) {
    SceneObject& title = Get("WinTitle");
    SceneObject& button = Get("NextButton");
    Request("InGame");
    world.StepSeconds(0.5);
    Request("Win");

    float peak = 0;
    // -1 stands for not seen yet. A button that never shows keeps it and fails the comparison with
    // the title's time below.
    double titleSettledAt = -1, buttonShownAt = -1;
    for (double t = 0; t < 1.5; t += world.dt) {
        world.Step(1);
        peak = std::max(peak, ScaleOf(title));
        // Exactly 1 counts as settled only once the peak has passed 1.1, so a title passing or
        // resting at 1 before its overshoot is not taken for the end of the pop.
        if (titleSettledAt < 0 && peak > 1.1f && ScaleOf(title) == 1.0f) titleSettledAt = t;
        if (buttonShownAt < 0 && ScaleOf(button) > 0) buttonShownAt = t;
    }
    EXPECT_GT(peak, 1.15f) << "the pop overshoots";
    EXPECT_FLOAT_EQ(ScaleOf(title), 1.0f) << "and settles at its size";
    EXPECT_FLOAT_EQ(ScaleOf(button), 1.0f);
    ASSERT_GE(titleSettledAt, 0);
    EXPECT_GT(buttonShownAt, titleSettledAt + 0.05) << "a beat after the title";
    EXPECT_LT(buttonShownAt, 0.5) << "in time for a quick tap on Next";
}

TEST_F(GameFlowScreensTest, TheMenuPulsesUntilTheTapThenFadesOutAndTheHudSlidesIn) {
    SceneObject& menu = Get("MenuScreen");
    SceneObject& tapToPlay = Get("TapToPlay");
    // The low starts far above any expected scale, so the check for the way back fails if the
    // pulse never gets past 1.08.
    float high = 0, lowAfterHigh = 10;
    for (int i = 0; i < 90; ++i) {  // a pulse forth and back
        world.Step(1);
        high = std::max(high, ScaleOf(tapToPlay));
        if (high > 1.08f) lowAfterHigh = std::min(lowAfterHigh, ScaleOf(tapToPlay));
    }
    EXPECT_GT(high, 1.08f);
    EXPECT_LT(lowAfterHigh, 1.01f) << "and back";
    auto* fade = menu.GetComponent<Engine::InteractionGroup>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f) << "faded in";

    Request("InGame");
    world.Step(6);
    EXPECT_TRUE(menu.activeSelf()) << "still fading";
    EXPECT_GT(fade->alpha, 0.0f);
    EXPECT_LT(fade->alpha, 0.9f);
    // Read six steps into the fade; the same value half a second later means the pulse was no
    // longer running.
    float pulseAtExit = ScaleOf(tapToPlay);
    auto& hudLevel = *Get("HudLevel").GetComponent<Engine::UiRect>();
    EXPECT_GT(hudLevel.anchoredPosition.y, 0.0f) << "the level number comes down from above the screen";
    world.StepSeconds(0.5);
    EXPECT_FALSE(menu.activeSelf()) << "hidden once faded out";
    EXPECT_FLOAT_EQ(ScaleOf(tapToPlay), pulseAtExit) << "the pulse stopped with the menu";
    EXPECT_FLOAT_EQ(hudLevel.anchoredPosition.y, -60.0f);
}

TEST_F(GameFlowScreensTest, TheLoseTitleShakesInAndComesToRest) {
    SceneObject& title = Get("LoseTitle");
    Request("InGame");
    world.StepSeconds(0.5);
    Request("Lose");
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        world.Step(1);
        float z = title.transform().localEulerAngles().z;
        // An angle of 350 is a turn of 10 the other way; unwrapped it would count as the widest
        // swing.
        if (z > 180) z -= 360;
        widest = std::max(widest, std::abs(z));
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_NEAR(title.transform().localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ScaleOf(title), 1.0f);
}

// The hidden win screen was made ready at load: its first show (title, beat and button in sequence, laid
// out and drawn) allocates nothing while it plays, and next to nothing in the frame it starts.
struct PreparedWinScreenTest : GameFlowScreensTest {
    // The modules go in before the base set-up, because that loads the scene and the screens are
    // made ready during the load.
    void SetUp() override {
        Engine::UiModule::Install();
        UiAnimationModule::Install();
        GameFlowScreensTest::SetUp();
    }
};

TEST_F(PreparedWinScreenTest, TheFirstShowOfTheWinScreenAllocatesNothing) {
    // Without the counter the zero expected below would prove nothing.
    ASSERT_TRUE(Engine::AllocationCounter::IsInstalled());
    SceneObject& screen = Get("WinScreen");
    auto* show = Get("WinShow").GetComponent<AnimationManager>();
    ASSERT_NE(show, nullptr);
    Request("InGame");
    world.StepSeconds(0.5);

    // Each count is read inside its scope and compared after it has closed, so what the checks
    // themselves allocate is not included.
    long long shown = 0, first = 0, rest = 0;
    {
        Engine::AllocationScope scope;
        // The screen is switched on directly instead of through the Win state, which keeps the
        // flow's own work out of the count.
        screen.SetActive(true);
        shown = scope.allocations();
    }
    // The activation's walk copies the child lists of the screen and of its button (SceneObject::RefreshActive).
    EXPECT_EQ(shown, 2);
    {
        Engine::AllocationScope scope;
        show->Play();
        world.Step(1);
        first = scope.allocations();
    }
    {
        Engine::AllocationScope scope;
        world.StepSeconds(1.5);
        rest = scope.allocations();
    }
    // One allocation in the frame of the first play is not accounted for yet; it must not grow.
    EXPECT_LE(first, 1) << "the frame the screen shows";
    EXPECT_EQ(rest, 0) << "the frames it plays";
    EXPECT_FLOAT_EQ(ScaleOf(Get("NextButton")), 1.0f) << "the show played to its end";
}

}  // namespace
}  // namespace TarvoGames::UI
