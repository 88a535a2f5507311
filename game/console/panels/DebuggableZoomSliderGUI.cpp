/*
 * Turns a slider's position into a rate that lasts only while the slider is held. Moves go from
 * the slider's listener through OnSliderMove to UpdateValue, while a pointer release or drag end
 * goes to Reset. OnEnable stores three listener ids, and OnDisable hands each back to the event it
 * came from.
 */
#include "game/console/panels/DebuggableZoomSliderGUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerReleaseEvents.h"

namespace TarvoGames::TarvoConsole {

ZoomSliderData DebuggableZoomSliderGUI::DisplayedValue() const {
    const Engine::Slider* s = slider.get();
    return ZoomSliderData{s ? s->value() : 0.0f};
}

void DebuggableZoomSliderGUI::SetDisplayedValue(const ZoomSliderData& value) {
    if (Engine::Slider* s = slider.get()) s->SetValue(value.value);
}

void DebuggableZoomSliderGUI::OnEnable() {
    DebuggableFieldBaseGUI::OnEnable();
    Engine::Slider* s = slider.get();
    if (!s) return;
    moved_ = s->onValueChanged.AddListener([this](float v) { OnSliderMove(v); });
    auto* release = s->sceneObject().GetComponent<Engine::PointerReleaseEvents>();
    if (!release) release = s->sceneObject().AddComponent<Engine::PointerReleaseEvents>();
    released_ = release->onPointerUp.AddListener([this] { Reset(); });
    dragEnded_ = release->onEndDrag.AddListener([this] { Reset(); });
}

void DebuggableZoomSliderGUI::OnDisable() {
    if (Engine::Slider* s = slider.get()) {
        s->onValueChanged.RemoveListener(moved_);
        if (auto* release = s->sceneObject().GetComponent<Engine::PointerReleaseEvents>()) {
            release->onPointerUp.RemoveListener(released_);
            release->onEndDrag.RemoveListener(dragEnded_);
        }
    }
    moved_ = released_ = dragEnded_ = 0;
}

void DebuggableZoomSliderGUI::OnSliderMove(float value) { UpdateValue(ZoomSliderData{value}); }

void DebuggableZoomSliderGUI::Reset() {
    if (Engine::Slider* s = slider.get()) s->SetValue(0.0f);
    // The direct write sends 0 even when the slider is gone or already stands at 0. If a release
    // raises both events, the second Reset just writes 0 again.
    UpdateValue(ZoomSliderData{0.0f});
}

}  // namespace TarvoGames::TarvoConsole
