#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace TarvoGames::TarvoConsole {

// The console's colour picker: a swatch showing the colour and one 0..1 slider per channel (red, green, blue,
// alpha). A slider moved by the user, or a colour set that differs from the current one, raises onColorChanged
// with the new colour.
class ColorPicker : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Slider> red, green, blue, alpha;
    Engine::Ref<Engine::Image> swatch;
    Engine::CallbackList<Engine::Color> onColorChanged;

    Engine::Color CurrentColor() const { return color_; }
    void SetCurrentColor(Engine::Color color);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChannel(int channel, float value);
    void ShowColor();
    Engine::Slider* Channel(int channel) const;

    Engine::Color color_ = Engine::Color::clear();
    int listeners_[4] = {};
};

}  // namespace TarvoGames::TarvoConsole
