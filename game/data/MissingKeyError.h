#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/data/DataKey.h"

namespace TarvoGames::Internal::DataBank {

// A read of a key that was never written (DataProvider<T>::GetValue and what reads through it), or a
// metadata lookup of an absent key or name. Code that can go on without the value uses TryGetValue.
class MissingKeyError : public std::runtime_error {
public:
    explicit MissingKeyError(DataKey key);
    MissingKeyError(std::string_view what, std::string_view name);

    // The key's text or asset name.
    const std::string& keyName() const { return keyName_; }

private:
    std::string keyName_;
};

// For operations that data calls (callback lists, listeners, accessors driven by the frame loop): runs f
// and, when it fails with a missing key, reports one error line naming the owner, the operation and the
// key instead of letting it unwind into the frame loop. Returns whether f succeeded. Nothing is built
// unless it fails, so the common path allocates nothing.
void ReportMissingKeyError(std::string_view owner, std::string_view operation, const MissingKeyError& e);

template <typename F>
bool ReportMissingKey(std::string_view owner, std::string_view operation, F&& f) {
    try {
        f();
        return true;
    } catch (const MissingKeyError& e) {
        ReportMissingKeyError(owner, operation, e);
        return false;
    }
}

}  // namespace TarvoGames::Internal::DataBank
