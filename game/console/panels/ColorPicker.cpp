/*
 * Keeps one colour in step with four sliders and a swatch. A slider change goes through OnChannel
 * into SetCurrentColor, the path that outside callers use too, which stores the colour, redraws
 * and then notifies. Listeners live from OnEnable to OnDisable.
 */
#include "game/console/panels/ColorPicker.h"

namespace TarvoGames::TarvoConsole {

namespace {

float& ChannelOf(Engine::Color& c, int channel) {
    return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
}

}  // namespace

Engine::Slider* ColorPicker::Channel(int channel) const {
    return (channel == 0 ? red : channel == 1 ? green : channel == 2 ? blue : alpha).get();
}

void ColorPicker::SetCurrentColor(Engine::Color color) {
    // Stops the loop in which a listener sets the same colour again.
    if (color == color_) return;
    color_ = color;
    ShowColor();
    onColorChanged.Invoke(color_);
}

void ColorPicker::ShowColor() {
    // Set without notifying, or each slider would call OnChannel in the middle of the update.
    for (int i = 0; i < 4; ++i)
        if (Engine::Slider* s = Channel(i)) s->SetValueWithoutNotify(ChannelOf(color_, i));
    // Drawn opaque, so a colour with alpha 0 can still be seen.
    if (Engine::Image* img = swatch.get()) img->color = Engine::Color(color_.r, color_.g, color_.b, 1.0f);
}

void ColorPicker::OnEnable() {
    ShowColor();
    for (int i = 0; i < 4; ++i)
        if (Engine::Slider* s = Channel(i))
            listeners_[i] = s->onValueChanged.AddListener([this, i](float v) { OnChannel(i, v); });
}

void ColorPicker::OnDisable() {
    for (int i = 0; i < 4; ++i) {
        if (Engine::Slider* s = Channel(i)) s->onValueChanged.RemoveListener(listeners_[i]);
        listeners_[i] = 0;
    }
}

void ColorPicker::OnChannel(int channel, float value) {
    Engine::Color next = color_;
    ChannelOf(next, channel) = value;
    SetCurrentColor(next);
}

}  // namespace TarvoGames::TarvoConsole
