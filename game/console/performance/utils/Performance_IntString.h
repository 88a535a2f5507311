#pragma once
#include <span>
#include <string>
#include <vector>

namespace TarvoGames::Performance {

// The decimal texts of a range of integers, each made once on first use, so that a read-out refreshing several times a second
// takes a stored string instead of making one. Shared by the whole program; main thread only.
class Performance_IntString {
public:
    // 1 - the number of cached negative values (1 when there are none).
    static int MinValue();
    // One more than the largest cached value (0 when nothing is cached).
    static int MaxValue();

    // Grows the caches so that they cover minNegativeValue (at most 0) to maxPositiveValue (at least 0);
    // never shrinks them. Growing allocates the slots; each text is written into its slot when first asked.
    static void Init(int minNegativeValue, int maxPositiveValue);
    // The text of value: the cached one inside the range, otherwise a newly formatted one held until the
    // next call that formats.
    static const std::string& ToStringNonAlloc(int value);
    // Empties both caches; every value is formatted anew until the next Init.
    static void Dispose();

    // Entry i is the text of -(i + 1), or empty until it is first asked for.
    static std::span<const std::string> negativeBuffer() { return m_negativeBuffer; }
    // Entry i is the text of i, or empty until it is first asked for.
    static std::span<const std::string> positiveBuffer() { return m_positiveBuffer; }

private:
    static std::vector<std::string> m_negativeBuffer;
    static std::vector<std::string> m_positiveBuffer;
    static std::string m_formatted;
};

}  // namespace TarvoGames::Performance
