#pragma once
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/console/core/AnchorMode.h"

namespace TarvoGames::TarvoConsole {

// The corner button that opens the console: three taps within one second of game time raise OnActivated
// (a tap exactly one second old still counts; at time scale 0 taps never expire).
class Activator : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> button;
    Engine::CallbackList<> OnActivated;

    AnchorMode Mode() const { return _anchorMode; }
    // Anchors and pivot to the corner; a value outside the four corners is only stored.
    void SetMode(AnchorMode mode);
    float Size() const { return _size; }
    // UI units, both sides.
    void SetSize(float size);

    void OnClicked();

    void Awake() override;
    void OnDestroy() override;

    // Game times of the taps of the last second, oldest first.
    const std::deque<float>& clicks() const { return _clicks; }

private:
    Engine::Ref<Engine::UiRect> _rectTransform;
    AnchorMode _anchorMode = AnchorMode::TopLeft;
    float _size = 100;
    std::deque<float> _clicks;
    int clickListener_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
