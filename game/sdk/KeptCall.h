#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace TarvoGames {

class IAnalytics;
class IAttribution;
class IMediator;

// One call of the bridge to the back-ends of a kind, as data. Every tracking call, consent and custom dimension
// travels as one, so a call that waited in the outbox's pending table (made before the back-ends existed)
// reaches a back-end exactly as a live one does.
struct KeptCall {
    using Argument = std::variant<std::string, double, int64_t, bool>;

    // The back-end operation, "TrackDesignEvent".
    std::string method;
    // Its arguments in order; enumerations as their values, floats widened to double.
    std::vector<Argument> args;
    // Unix seconds (UTC) when the call was made; set when it is kept, 0 for a live call.
    double time = 0;

    // Calls the operation on backend. False, doing nothing, when that kind has no such operation or the
    // arguments do not fit it (a row written by another version of the SDK).
    bool ApplyTo(IAnalytics& backend) const;
    bool ApplyTo(IAttribution& backend) const;
    bool ApplyTo(IMediator& backend) const;
};

}  // namespace TarvoGames
