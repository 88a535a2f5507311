/*
 * Builds the error text for missing keys and metadata, and logs it when a caller chooses to report
 * the error instead of passing it on.
 */
#include "game/data/MissingKeyError.h"

#include "engine/core/Log.h"

namespace TarvoGames::Internal::DataBank {

MissingKeyError::MissingKeyError(DataKey key)
    : std::runtime_error("no value was ever written under the key \"" + std::string(key.displayName()) + "\""),
      keyName_(key.displayName()) {}

MissingKeyError::MissingKeyError(std::string_view what, std::string_view name)
    : std::runtime_error(std::string(what) + " \"" + std::string(name) + "\""), keyName_(name) {}

// The line reads owner.operation: message, for example Score.Add: followed by the error's text.
void ReportMissingKeyError(std::string_view owner, std::string_view operation, const MissingKeyError& e) {
    Engine::Log::Error(std::string(owner) + "." + std::string(operation) + ": " + e.what());
}

}  // namespace TarvoGames::Internal::DataBank
