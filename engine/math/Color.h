/*
 * A color value with channel-wise arithmetic, clamped blending and conversion to and from hue,
 * saturation and value. The operators include alpha and do not clamp, so a result can leave the 0
 * to 1 range: 0.8 + 0.5 gives 1.3. The HSV conversions carry no alpha, and HSVToRGB returns an
 * opaque color.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace Engine {

// Linear RGBA, each channel 0 to 1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color& o) const = default;

    // t is clamped to [0, 1].
    static Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return x + (y - x) * t;
    }
    // h, s, v each 0 to 1.
    static void RGBToHSV(Color c, float& h, float& s, float& v) {
        float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        float d = mx - mn;
        v = mx;
        s = mx > 0 ? d / mx : 0;
        // Grays have no hue; 0 is used, and the divisions by d below are skipped.
        if (d <= 0) { h = 0; return; }
        // Hue is counted in sixths of the circle here. Adding 6 and wrapping keeps it from going
        // negative: magenta (1, 0, 1) gives -1, then 5, and finally 5 / 6.
        if (mx == c.r) h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
        else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
        else h = (c.r - c.g) / d + 4.0f;
        h /= 6.0f;
    }
    static Color HSVToRGB(float h, float s, float v) {
        h = (h - std::floor(h)) * 6.0f;
        // A tiny negative hue can round up to exactly 6 above, and % 6 brings it back to sector 0.
        int i = static_cast<int>(h) % 6;
        float f = h - std::floor(h);
        float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        // In each sector v is the largest channel and p the smallest, while t rises and q falls
        // with f.
        switch (i) {
            case 0: return {v, t, p};
            case 1: return {q, v, p};
            case 2: return {p, v, t};
            case 3: return {p, q, v};
            case 4: return {t, p, v};
            default: return {v, p, q};
        }
    }
};

}  // namespace Engine
