#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

class WhipController;

namespace TarvoGames::Internal::DataBank {

// A shared asset naming the live WhipController of the scene, which stores itself here when it is
// created. Never cleared; the next controller to be created overwrites it.
class WhipControllerRef : public Engine::Asset {
public:
    Engine::Ref<::WhipController> whipController;
};

}  // namespace TarvoGames::Internal::DataBank
