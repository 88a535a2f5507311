#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/whip/BoneCollider.h"

// Marks a bone object of the whip. The whip controller collects these on creation, root-most first; levers
// move them.
class WhipBone : public Engine::Behaviour {
public:
    // Kept for the editor; nothing sets or reads it.
    Engine::Ref<BoneCollider> _dynamicCollider;
};
