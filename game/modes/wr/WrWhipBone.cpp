/*
 * Ties one whip segment to the saws that can cut it. Awake finds the collider, the renderer and
 * the player above; when a saw enters the trigger, OnTriggerEnter hands the segment's index to the
 * player's Cut. SetActive switches collider and renderer together.
 */
#include "game/modes/wr/WrWhipBone.h"

#include "engine/core/SceneObject.h"
#include "game/modes/wr/WrPlayer.h"
#include "game/modes/wr/WrSaw.h"
#include "game/whip/ConfigurationError.h"

using namespace Engine;

namespace {
enum Problem : uint32_t { NoCollider = 1, NoRenderer = 2, NoPlayer = 4 };
}

void WrWhipBone::Awake() {
    _collider = GetComponent<Collider>();
    _skinnedMeshRenderer = GetComponent<SkinnedMeshRenderer>();
    _player = sceneObject().GetComponentInParent<WrPlayer>();
    if (!_collider) ConfigurationError::Report(*this, "WrWhipBone", "has no collider on its object", reported_, NoCollider);
    if (!_skinnedMeshRenderer)
        ConfigurationError::Report(*this, "WrWhipBone", "has no SkinnedMeshRenderer on its object", reported_, NoRenderer);
}

// Each component is checked by itself: if one is missing, the other still switches.
void WrWhipBone::SetActive(bool b) {
    if (Collider* c = _collider.get()) c->SetEnabled(b);
    if (SkinnedMeshRenderer* r = _skinnedMeshRenderer.get()) r->SetEnabled(b);
}

void WrWhipBone::OnTriggerEnter(Collider& other) {
    if (!other.sceneObject().GetComponent<WrSaw>()) return;
    if (WrPlayer* p = _player.get()) p->Cut(_ID);
    else ConfigurationError::Report(*this, "WrWhipBone", "has no WrPlayer on its object or above it", reported_, NoPlayer);
}
