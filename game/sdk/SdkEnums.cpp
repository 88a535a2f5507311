/*
 * Turns SDK enumeration values into their names by indexing a table per type. The tables rely on
 * the values running from 0 without gaps, so a new enumerator needs its name at the matching
 * index.
 */
#include "game/sdk/SdkEnums.h"

#include <array>
#include <cstddef>

namespace TarvoGames {

namespace {
template <typename E, size_t N>
std::string_view Pick(E value, const std::array<std::string_view, N>& names, std::string_view outside) {
    // A negative value wraps to a huge index, so the one test i < N catches both ends: for
    // AdAction, 3 gives FailedShow, while 7 and -1 give the outside text.
    auto i = static_cast<size_t>(static_cast<int32_t>(value));
    return i < N ? names[i] : outside;
}
}  // namespace

std::string_view NameOf(ProgressionStatus v) {
    static constexpr std::array<std::string_view, 4> n{"Undefined", "Start", "Complete", "Fail"};
    return Pick(v, n, "Undefined");
}
std::string_view NameOf(BannerSize v) {
    // Here 0 is a real size, so Undefined comes only from a value outside the table.
    static constexpr std::array<std::string_view, 4> n{"BANNER", "LARGE", "RECTANGLE", "SMART"};
    return Pick(v, n, "Undefined");
}
std::string_view NameOf(BannerPosition v) {
    static constexpr std::array<std::string_view, 2> n{"TOP", "BOTTOM"};
    return Pick(v, n, "Undefined");
}
std::string_view NameOf(AdAction v) {
    static constexpr std::array<std::string_view, 7> n{"Undefined", "Clicked", "Show", "FailedShow",
                                                       "RewardReceived", "Request", "Loaded"};
    return Pick(v, n, "Undefined");
}
std::string_view NameOf(AdType v) {
    static constexpr std::array<std::string_view, 7> n{"Undefined", "Video", "RewardedVideo", "Playable",
                                                       "Interstitial", "OfferWall", "Banner"};
    return Pick(v, n, "Undefined");
}
std::string_view NameOf(ResourceFlowType v) {
    static constexpr std::array<std::string_view, 3> n{"Undefined", "Source", "Sink"};
    return Pick(v, n, "Undefined");
}
std::string_view NameOf(ErrorSeverity v) {
    static constexpr std::array<std::string_view, 6> n{"Undefined", "Debug", "Info", "Warning", "Error", "Critical"};
    return Pick(v, n, "Undefined");
}

}  // namespace TarvoGames
