/*
 * Pins the console's button to a screen corner and turns quick taps on it into OnActivated. Awake
 * applies the corner and size from the settings, then routes button clicks to OnClicked, which
 * keeps a sliding window of tap times.
 */
#include "game/console/core/Activator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/console/core/TarvoConsoleSettings.h"

namespace TarvoGames::TarvoConsole {

void Activator::Awake() {
    // Must precede SetMode and SetSize, which without the rect only store their values.
    _rectTransform = GetComponent<Engine::UiRect>();
    if (TarvoConsoleSettings* settings = TarvoConsoleSettings::GetOrCreateSettings()) {
        SetMode(settings->activatorMode);
        SetSize(settings->activatorSize);
    }
    if (Engine::Button* b = button.get()) clickListener_ = b->onClick.AddListener([this] { OnClicked(); });
}

void Activator::OnDestroy() {
    if (Engine::Button* b = button.get()) b->onClick.RemoveListener(clickListener_);
    clickListener_ = 0;
}

void Activator::SetMode(AnchorMode mode) {
    _anchorMode = mode;
    Engine::Vector2 point;
    switch (mode) {
        case AnchorMode::TopLeft: point = {0, 1}; break;
        case AnchorMode::TopRight: point = {1, 1}; break;
        case AnchorMode::BottomLeft: point = {0, 0}; break;
        case AnchorMode::BottomRight: point = {1, 0}; break;
        default: return;
    }
    if (Engine::UiRect* r = _rectTransform.get()) {
        r->anchorMin = point;
        r->anchorMax = point;
        r->pivot = point;
    }
}

void Activator::SetSize(float size) {
    _size = size;
    if (Engine::UiRect* r = _rectTransform.get()) r->sizeDelta = {size, size};
}

void Activator::OnClicked() {
    const float now = static_cast<float>(Engine::Time::time());
    _clicks.push_back(now);
    while (!_clicks.empty() && now - _clicks.front() > 1.0f) _clicks.pop_front();
    // The window is not emptied after raising. Taps at 10.0, 10.4 and 10.9 raise the event; one at
    // 11.2 drops only 10.0, leaving three, and raises it again.
    if (_clicks.size() >= 3) OnActivated.Invoke();
}

}  // namespace TarvoGames::TarvoConsole
