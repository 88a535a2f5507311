#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TarvoGames::Performance {

// The texts of a range of numbers with one decimal ("0.0"), built once, like Performance_IntString. A cached
// text is the value truncated toward zero to one decimal (16.66 reads 16.6); a text formatted anew follows
// the rounding of its format. Shared by the whole program; main thread only.
class Performance_FloatString {
public:
    static constexpr const char* m_floatFormat = "0.0";
    static constexpr float m_decimalMultiplier = 10.0f;

    // |f * 10| truncated toward zero.
    static int ToIndex(float f);
    static float FromIndex(int i) { return static_cast<float>(i) / m_decimalMultiplier; }
    static int ToInt(float f) { return static_cast<int>(f); }
    static float ToFloat(int i) { return static_cast<float>(i); }

    // The most negative cached value, as a positive-looking bound: -FromIndex(negative count - 1).
    static float MinValue();
    // The largest cached value: FromIndex(positive count - 1).
    static float MaxValue();

    // Grows the caches to cover minNegativeValue to maxPositiveValue; never shrinks them.
    static void Init(float minNegativeValue, float maxPositiveValue);
    // The text of value: the cached one inside the range, otherwise formatted anew (the shortest text that
    // reads back as the value, or with the given format) and held until the next call that formats.
    static const std::string& ToStringNonAlloc(float value);
    static const std::string& ToStringNonAlloc(float value, std::string_view format);
    static void Dispose();

    // Entry i is the text of -(i + 1) / 10.
    static std::span<const std::string> negativeBuffer() { return m_negativeBuffer; }
    // Entry i is the text of i / 10.
    static std::span<const std::string> positiveBuffer() { return m_positiveBuffer; }

    // A number in a format of zeros with an optional point ("0", "0.0", "0.00"): that many decimals,
    // rounded. Any other format gives the shortest text.
    static std::string Format(float value, std::string_view format);

private:
    static const std::string* Cached(float value);
    static std::vector<std::string> m_negativeBuffer;
    static std::vector<std::string> m_positiveBuffer;
    static std::string m_formatted;
};

}  // namespace TarvoGames::Performance
