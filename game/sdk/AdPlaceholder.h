#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace TarvoGames {

// What the development mediator puts on screen while an ad is open: a canvas over every other one, a dark
// image over the whole screen that takes every touch (a tap never reaches the game or its UI), and a text
// naming the ad and counting down the whole seconds until it closes. Built in code, kept across scene loads
// while it is up. The countdown reads SdkClock::Seconds(), the clock of the ad's timer, so it runs while the
// game's time scale is 0.
class AdPlaceholder : public Engine::Behaviour {
public:
    // Above every canvas the game or the developer tools make.
    static constexpr int SORTING_ORDER = 32000;

    // A new placeholder titled kind ("Interstitial", "Rewarded video") for the placement, closing at closesAt
    // (SdkClock seconds). It blocks touches from the next frame's input on, even when opened between frames.
    static AdPlaceholder* Open(const std::string& kind, const std::string& placementId, double closesAt);
    // Gone from the screen and from hit tests now; the objects go at the end of the frame.
    void Close();

    // Whole seconds until closesAt, rounded up; at least 1 while open.
    int secondsLeft() const;
    // What the label shows: the kind, the placement, "closes in N".
    const std::string& label() const { return labelText_; }

    void Update() override;

private:
    void Refresh();

    std::string kind_, placementId_;
    double closesAt_ = 0;
    int shownSeconds_ = -1;
    std::string labelText_;
    Engine::Ref<Engine::Text> text_;
};

}  // namespace TarvoGames
