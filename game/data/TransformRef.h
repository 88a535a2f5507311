#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace TarvoGames::Internal::DataBank {

// A shared asset naming one live scene transform (the player, a camera point, the hit decal), filled by
// its TransformRefSubscriber when that is created. Written once per publisher and never cleared: after the
// publisher's scene is gone it reads as none until the next publisher of this asset overwrites it.
class TransformRef : public Engine::Asset {
public:
    Engine::Ref<Engine::Transform> transform;
};

}  // namespace TarvoGames::Internal::DataBank
