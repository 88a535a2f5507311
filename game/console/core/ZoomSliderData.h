#pragma once

namespace TarvoGames::TarvoConsole {

// A signed rate that the spring-back slider drives: 0 whenever the slider is released.
struct ZoomSliderData {
    float value = 0.0f;

    bool operator==(const ZoomSliderData&) const = default;
};

}  // namespace TarvoGames::TarvoConsole
