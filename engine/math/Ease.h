#pragma once
#include <string_view>

namespace Engine {

// Easing curves: each maps the normalised time t in [0, 1] to an eased fraction that starts at 0 and ends
// at 1 (Back and Elastic overshoot in between). Data names them by their enumerator name ("OutQuad").
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased fraction at t; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);
// "OutQuad" for Ease::OutQuad.
std::string_view EaseName(Ease ease);
// False (and ease untouched) for a name that is not an ease.
bool ParseEase(std::string_view name, Ease& ease);

}  // namespace Engine
