#pragma once
#include <cstdint>
#include <string_view>

namespace TarvoGames {

// The SDK's enumerations, as back-ends receive them. Values are part of the contract with the game's data.

enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class BannerSize : int32_t { BANNER = 0, LARGE = 1, RECTANGLE = 2, SMART = 3 };
enum class BannerPosition : int32_t { TOP = 0, BOTTOM = 1 };

enum class AdAction : int32_t { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6 };
enum class AdType : int32_t { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6 };
enum class ResourceFlowType : int32_t { Undefined = 0, Source = 1, Sink = 2 };
enum class ErrorSeverity : int32_t { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

// Each value's name as written above; "Undefined" for a value outside the enumeration.
std::string_view NameOf(ProgressionStatus value);
std::string_view NameOf(BannerSize value);
std::string_view NameOf(BannerPosition value);
std::string_view NameOf(AdAction value);
std::string_view NameOf(AdType value);
std::string_view NameOf(ResourceFlowType value);
std::string_view NameOf(ErrorSeverity value);

}  // namespace TarvoGames
