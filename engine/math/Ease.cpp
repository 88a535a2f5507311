/*
 * Computes easing curves: Evaluate takes a curve and a progress value, clamps the progress and
 * returns the eased value, which starts at exactly 0 and ends at exactly 1. Back and Elastic
 * curves leave that range on the way. Power and bounce curves go through the small helpers, and
 * the others are written out in the switch. The Names table gives each curve its text form, for
 * EaseName and ParseEase.
 */
#include "engine/math/Ease.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Sets how far the Back curves swing past their ends: with it InBack is about -0.088 at t = 0.5.
constexpr float BackOvershoot = 1.70158f;

// Four arcs of one parabola, shifted so that they join at 1. At t = 2 / d the second arc gives
// 0.25 + 0.75 and the third 0.0625 + 0.9375, so changing one constant alone would open a jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Powers: In is t^p, Out mirrors it, InOut joins the two halves.
float InPow(float t, int p) { return std::pow(t, static_cast<float>(p)); }
float OutPow(float t, int p) { return 1.0f - std::pow(1.0f - t, static_cast<float>(p)); }
float InOutPow(float t, int p) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(p - 1)) * std::pow(t, static_cast<float>(p))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(p)) * 0.5f;
}

// Indexed by the numeric value of Ease, so the order here must follow the enum.
constexpr std::array<std::string_view, EaseCount> Names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // Exact ends for every curve, whatever rounding the formulas have.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
        case Ease::OutSine: return std::sin(t * pi * 0.5f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // Without the early return above, this curve would start at 2^-10, about 0.001, instead of
        // 0.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        // An arc of a circle: t = 0.6 gives 1 - 0.8 = 0.2. The clamp above keeps the root's
        // argument from going negative.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InBack: {
            constexpr float c = BackOvershoot;
            return (c + 1.0f) * t * t * t - c * t * t;
        }
        case Ease::OutBack: {
            constexpr float c = BackOvershoot;
            float u = t - 1.0f;
            return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
        }
        case Ease::InOutBack: {
            // Each half has its own, larger overshoot. At t = 0.5 the c terms cancel, so the
            // halves meet at 0.5 for any c.
            constexpr float c = BackOvershoot * 1.525f;
            return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) * 0.5f
                            : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (2.0f * t - 2.0f) + c) + 2.0f) * 0.5f;
        }
        case Ease::InElastic: {
            // One swing takes 0.3 of t. The 10.75 puts the sine at -1 for t = 1, so the formula
            // itself arrives at 1.
            constexpr float c = 2.0f * pi / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * pi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            // One swing takes 0.225 of t. The 11.125 puts the sine at -1 for t = 0.5, where both
            // halves give 0.5.
            constexpr float c = 2.0f * pi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) * 0.5f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs through OutBounce at double speed: t = 0.25 takes OutBounce(0.5) =
            // 0.765625 and gives about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only for a value the switch does not list, which then behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < EaseCount ? Names[static_cast<size_t>(i)] : std::string_view{};
}

// Case matters here, and ease keeps its old value when no name matches.
bool ParseEase(std::string_view name, Ease& ease) {
    for (int i = 0; i < EaseCount; ++i)
        if (Names[static_cast<size_t>(i)] == name) {
            ease = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace Engine
