/*
 * Handles a collectible's two ways through play: picked up, it spawns its effect, shrinks and
 * lengthens the whip; cut off, it is thrown clear. Both hang on _active, which OnEnable sets,
 * Eject clears and a delay sets again, and which OnTriggerEnter tests before anything happens.
 */
#include "game/modes/wr/WrCollectible.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplatePool.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/modes/wr/WrPlayer.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/VURUtilities.h"

using namespace Engine;

namespace {

enum Problem : uint32_t { NoBody = 1, NoFX = 2 };

constexpr float kShrinkSeconds = 0.25f;
constexpr float kOutOfReachSeconds = 0.5f;
constexpr float kEjectionSpeed = 20.0f;

}  // namespace

void WrCollectible::Awake() {
    _rb = GetComponent<RigidBody>();
    if (!_rb) ConfigurationError::Report(*this, "WrCollectible", "has no RigidBody on its object", reported_, NoBody);
}

void WrCollectible::OnEnable() { _active = true; }

void WrCollectible::OnTriggerEnter(Collider& other) {
    WrPlayer* player = other.sceneObject().GetComponent<WrPlayer>();
    if (!player || !_active) return;
    if (collectionFX) Instantiate(collectionFX, transform().position(), Quaternion::identity());
    else ConfigurationError::Report(*this, "WrCollectible", "collectionFX is not set", reported_, NoFX);
    // A cut-off copy that came from its pool goes back there once it has shrunk away; any other stays.
    // The tween is linked to this collectible, so the callback never outlives it.
    Tweens::Scale(transform(), 0.0f, kShrinkSeconds).SetEase(Ease::Linear).SetLink(this).OnComplete([this] {
        TemplatePool::Park(sceneObject());
    });
    player->Grow();
}

void WrCollectible::Eject() {
    _active = false;
    // The delay may end after the collectible is destroyed, so it holds a Ref and not this.
    Ref<WrCollectible> self(this);
    TarvoGames::VURUtilities::Delay(kOutOfReachSeconds, [self] {
        if (WrCollectible* c = self.get()) c->_active = true;
    });
    const int r = Random::Shared().Range(-3, 3);
    // World axes, whichever way the runner faces. r = 0 gives (0, 0.71, 0.71), so about 14 units
    // per second up and as much forward; r = -3 gives about -18 along x and 6 each up and forward.
    Vector3 direction = (Vector3::up() + Vector3::forward() + Vector3{static_cast<float>(r), 0, 0}).normalized();
    // VelocityChange leaves mass out, so a body of any weight gains the same speed.
    if (RigidBody* rb = _rb.get()) rb->AddForce(direction * kEjectionSpeed, ForceMode::VelocityChange);
    else ConfigurationError::Report(*this, "WrCollectible", "has no RigidBody on its object", reported_, NoBody);
}
