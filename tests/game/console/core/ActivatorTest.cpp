// The corner button: three taps within one second of game time open the console.
#include "game/console/core/Activator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "tests/game/console/core/ConsoleTestSupport.h"

namespace TarvoGames::TarvoConsole {
namespace {

struct Case {
    const char* name;
    std::vector<double> taps;  // game times, multiples of the world's 1/8 s frame
    std::vector<int> raisedAt;  // indices of the taps that raise OnActivated
};

TEST(Activator, ThreeTapsWithinOneSecondOfGameTimeRaiseIt) {
    // The window includes its edge: a first tap at 0 still counts at 1.0 but not at 1.25. Raising
    // does not use up the taps, so in the third row the tap at 1.125 raises again together with
    // those at 0.5 and 1.0.
    const Case cases[] = {
        {"a tap exactly one second old still counts", {0, 0.5, 1.0}, {2}},
        {"the first has expired when the third comes", {0, 0.625, 1.25}, {}},
        {"a fourth within the same second raises it again", {0.25, 0.5, 1.0, 1.125}, {2, 3}},
        {"two taps are not enough", {0, 0.125}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::UiWorld w;
        // An eighth of a second is exact in binary, so whole frames land on the tap times without
        // drift: 0.625 is 5 frames and 1.125 is 9.
        w.dt = 0.125f;
        Engine::SceneObject* o = w.Create("Activator", &w.canvasObject->transform());
        o->AddComponent<Engine::UiRect>();
        auto* activator = o->AddComponent<Activator>();
        int raised = 0;
        activator->OnActivated.AddListener([&] { ++raised; });
        std::vector<int> raisedAt;
        // Steps up to each tap's time before clicking. The small margin in the loop keeps a
        // rounding error from adding one frame too many.
        for (size_t i = 0; i < c.taps.size(); ++i) {
            while (Engine::Time::time() < c.taps[i] - 1e-9) w.Step();
            ASSERT_DOUBLE_EQ(Engine::Time::time(), c.taps[i]);
            // Comparing the count around a single click ties a raise to the tap that caused it.
            const int before = raised;
            activator->OnClicked();
            if (raised > before) raisedAt.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(raisedAt, c.raisedAt);
    }
}

TEST(Activator, AtTimeScaleZeroEarlierTapsNeverExpire) {
    Engine::UiWorld w;
    auto* activator = w.Create("Activator")->AddComponent<Activator>();
    int raised = 0;
    activator->OnActivated.AddListener([&] { ++raised; });
    // Game time stands still from here, so all three taps carry the same time although 600 frames
    // pass between the first and the last.
    Engine::Time::SetTimeScale(0);
    activator->OnClicked();
    w.Step(300);
    activator->OnClicked();
    w.Step(300);
    activator->OnClicked();
    // The scale is global, so it goes back to 1 before the test ends.
    Engine::Time::SetTimeScale(1);
    EXPECT_EQ(raised, 1);
}

TEST(Activator, TheShippedSettingsPutAFindableButtonInTheTopLeftCorner) {
    ConsoleWorld w;
    TarvoConsole* console = w.Boot();
    ASSERT_NE(console, nullptr);
    Activator* activator = console->sceneObject().GetComponentInChildren<Activator>(true);
    ASSERT_NE(activator, nullptr);
    EXPECT_EQ(activator->Mode(), AnchorMode::TopLeft);
    Engine::Rect r = activator->GetComponent<Engine::UiRect>()->screenRect();
    EXPECT_GE(r.width, 96);
    EXPECT_GE(r.height, 96);
    EXPECT_LE(r.xMax(), 120);
    // Screen y grows upwards, so on a screen 1920 high the button has to lie wholly within the top
    // 120 units.
    EXPECT_GE(r.yMin(), 1920 - 120);
    activator->SetMode(AnchorMode::BottomRight);
    EXPECT_EQ(activator->GetComponent<Engine::UiRect>()->anchorMin, (Engine::Vector2{1, 0}));
    // 7 matches no corner, so the rect keeps the layout of the last valid mode and its pivot stays
    // at the bottom right.
    activator->SetMode(static_cast<AnchorMode>(7));  // stored only
    EXPECT_EQ(activator->GetComponent<Engine::UiRect>()->pivot, (Engine::Vector2{1, 0}));
}

}  // namespace
}  // namespace TarvoGames::TarvoConsole
