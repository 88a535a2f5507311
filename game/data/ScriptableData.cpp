/*
 * Gives a value asset's text form, catching only the missing-key error.
 */
#include "game/data/ScriptableData.h"

namespace TarvoGames::Internal::DataBank {

std::string ScriptableData<void>::ToString() const {
    try {
        return ToText(RawValue());
    } catch (const MissingKeyError&) {
        return {};
    }
}

}  // namespace TarvoGames::Internal::DataBank
