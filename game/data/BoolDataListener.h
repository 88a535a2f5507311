#pragma once
#include "game/data/DataListenerBase.h"

namespace TarvoGames::Internal::DataBank {

class BoolDataListener : public DataListenerBase<bool, BoolDataAccessor> {
public:
    // Writes the negation of the value; a missing value counts as false.
    void Toggle();
};

}  // namespace TarvoGames::Internal::DataBank
