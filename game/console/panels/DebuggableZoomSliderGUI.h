#pragma once
#include "engine/ui/Slider.h"
#include "game/console/core/ZoomSliderData.h"
#include "game/console/panels/DebuggableFieldBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A signed rate on a slider that springs back to 0 whenever it is released (pointer up or drag end, heard
// through the PointerReleaseEvents on the slider's object, added when missing).
class DebuggableZoomSliderGUI : public DebuggableFieldBaseGUI<ZoomSliderData> {
public:
    Engine::Ref<Engine::Slider> slider;

    ZoomSliderData DisplayedValue() const override;
    void SetDisplayedValue(const ZoomSliderData& value) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnSliderMove(float value);
    // Back to 0, written twice: by the slider's change and once more.
    void Reset();

private:
    int moved_ = 0, released_ = 0, dragEnded_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
