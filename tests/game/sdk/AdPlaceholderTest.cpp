// The development mediator's placeholder: on screen while an ad is open, over the game and its UI, taking
// every press, counting down, and gone before the closed notification. Headless, with the UI installed.
#include "game/sdk/AdPlaceholder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/sdk/DevelopmentMediator.h"
#include "tests/game/sdk/SdkTestWorld.h"

using namespace SdkTesting;

namespace {

constexpr Engine::Vector2 kCenter{540, 960};

// What the game sees of the pointer.
class GameProbe : public Engine::Behaviour {
public:
    int downs = 0;
    void Update() override { downs += Engine::Input::pointerDown(); }
};

// The SDK with the development mediator on a 1080x1920 screen with the UI installed (the box font), and
// what the placeholder looked like when each closing notification came.
struct WithPlaceholder : SdkTestWorld {
    WithPlaceholder() {
        Engine::Screen::SetSize(1080, 1920);
        Engine::Font::SetDefaultFile("");
        Engine::UiModule::Install();
        DevelopmentMediator::Register();
        AddAnalytics("N1");
        madrigo = MakeMadrigo();
        mediator = dynamic_cast<DevelopmentMediator*>(madrigo->tarvoBridge->mediatorList()->front().get());
        auto atClose = [this](const char* what) {
            return [this, what](const std::string&) {
                atClosing.push_back(std::string(what) + (mediator->placeholder() ? " placeholder" : "") +
                                    (Engine::SceneManager::FindComponent<AdPlaceholder>() ? " active" : "") +
                                    (Engine::EventSystem::IsPointerOverUi(kCenter) ? " hit" : ""));
            };
        };
        madrigo->events.onRewardedVideoAdEnded.Add(atClose("rv ended"));
        madrigo->events.onRewardedVideoAdClosed.Add(atClose("rv closed"));
        madrigo->events.onInterstitialAdClosed.Add(atClose("is closed"));
        Step();
    }
    ~WithPlaceholder() { Engine::Font::SetDefaultFile(Engine::Font::StandardFile()); }

    void Tap(Engine::Vector2 p) {
        Engine::Input::FeedPointerDown(p);
        Engine::Input::FeedPointerUp(p);
        Step();
    }
    std::string Label() const {
        AdPlaceholder* p = mediator->placeholder();
        return p ? p->label() : "(none)";
    }

    Madrigo* madrigo = nullptr;
    DevelopmentMediator* mediator = nullptr;
    std::vector<std::string> atClosing;
};

struct AdCase {
    const char* name;
    std::function<void(Madrigo&)> show;
    const char* heading;  // the label's first two lines
    int seconds;
    std::vector<std::string> atClosing;
};

}  // namespace

TEST(AdPlaceholder, NamesTheAdCountsDownInRealTimeAndIsGoneBeforeTheClosedNotification) {
    const std::vector<AdCase> cases = {
        {"interstitial", [](Madrigo& m) { m.ShowInsterstitial("is-1"); }, "Interstitial\nis-1\n", 3, {"is closed"}},
        {"rewarded video", [](Madrigo& m) { m.ShowRewardedVideoAd("rv-1"); }, "Rewarded video\nrv-1\n", 5,
         {"rv ended", "rv closed"}},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        WithPlaceholder w;
        EXPECT_EQ(w.Label(), "(none)");
        c.show(*w.madrigo);
        ASSERT_TRUE(w.mediator->placeholder());
        EXPECT_TRUE(Engine::EventSystem::IsPointerOverUi(kCenter));
        EXPECT_EQ(w.Label(), c.heading + std::string("closes in ") + std::to_string(c.seconds));
        Engine::Time::SetTimeScale(0);  // the game pauses for the ad; the countdown does not
        w.StepSeconds(0.5);
        for (int left = c.seconds - 1; left >= 1; --left) {
            w.StepSeconds(1.0);
            EXPECT_EQ(w.Label(), c.heading + std::string("closes in ") + std::to_string(left));
        }
        EXPECT_TRUE(w.atClosing.empty());
        w.StepSeconds(0.6);
        // Neither there nor hit by the time the ad's end and close are heard.
        EXPECT_EQ(w.atClosing, c.atClosing);
        EXPECT_FALSE(w.mediator->placeholder());
        w.Step();
        EXPECT_FALSE(Engine::SceneManager::FindComponent<AdPlaceholder>(true));
    }
}

TEST(AdPlaceholder, APressWhileTheAdIsOpenReachesNeitherTheGameNorItsUi) {
    WithPlaceholder w;
    // The game's own full-screen button on its canvas, and a behaviour that reads the pointer.
    Engine::SceneObject* gameUi = w.Create("Game Canvas");
    gameUi->AddComponent<Engine::Canvas>()->sortingOrder = 10;
    Engine::SceneObject* buttonObject = w.Create("Play", &gameUi->transform());
    Engine::UiRect* r = buttonObject->AddComponent<Engine::UiRect>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    buttonObject->AddComponent<Engine::Image>();
    int clicks = 0;
    buttonObject->AddComponent<Engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    GameProbe* game = w.Create("Game")->AddComponent<GameProbe>();
    w.Step();

    w.madrigo->ShowInsterstitial("is-1");
    w.Tap(kCenter);  // the frame right after the ad opened
    EXPECT_TRUE(Engine::EventSystem::pressOnUi());
    w.StepSeconds(1.0);
    w.Tap({30, 1900});  // a corner
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(game->downs, 0);

    w.StepSeconds(DevelopmentMediator::INTERSTITIAL_SECONDS);
    ASSERT_EQ(w.atClosing, std::vector<std::string>{"is closed hit"});  // the game's button lies beneath
    w.Tap(kCenter);
    EXPECT_EQ(clicks, 1);
    // The game's button takes the press too; with it out of the way the game hears it.
    gameUi->SetActive(false);
    w.Tap(kCenter);
    EXPECT_EQ(game->downs, 1);
}

TEST(AdPlaceholder, StaysUpAcrossASceneLoadAndGoesWithTheMediator) {
    WithPlaceholder w;
    w.madrigo->ShowRewardedVideoAd("rv-1");
    w.StepSeconds(1.5);
    ASSERT_TRUE(w.LoadScene(R"({"objects": [{"id": "next", "name": "Next Level"}]})"));
    w.Step();
    ASSERT_TRUE(w.Find("Next Level"));
    ASSERT_TRUE(w.mediator->placeholder());
    EXPECT_TRUE(Engine::EventSystem::IsPointerOverUi(kCenter));
    w.StepSeconds(1.0);
    EXPECT_EQ(w.Label(), "Rewarded video\nrv-1\ncloses in 3");

    // Madrigo going away takes an open placeholder with it.
    Engine::SceneObject::Destroy(&w.madrigo->sceneObject());
    w.Step();
    EXPECT_FALSE(Engine::SceneManager::FindComponent<AdPlaceholder>(true));
    EXPECT_FALSE(Engine::EventSystem::IsPointerOverUi(kCenter));
}
