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

// For reads made on behalf of data (listeners, accessors, callback lists): runs read and, when it fails
// with a missing key, reports it as one error line naming the key and where, instead of letting it
// unwind into the frame loop. Returns whether read succeeded.
template <typename F>
bool ReportMissingKey(std::string_view where, F&& read);

void ReportMissingKeyError(std::string_view where, const MissingKeyError& e);

template <typename F>
bool ReportMissingKey(std::string_view where, F&& read) {
    try {
        read();
        return true;
    } catch (const MissingKeyError& e) {
        ReportMissingKeyError(where, e);
        return false;
    }
}

}  // namespace TarvoGames::Internal::DataBank
