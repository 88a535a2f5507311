/*
 * Moves an enemy's puppet through its states and reports its death. The puppet is kinematic from
 * Awake and becomes active when the game starts. Die turns it into a ragdoll at once, while
 * onDeath follows after kDeathNoticeDelay.
 */
#include "game/modes/wp/WpEnemy.h"

#include "engine/core/SceneObject.h"
#include "engine/ragdoll/Puppet.h"
#include "game/whip/ConfigurationError.h"
#include "game/whip/VURUtilities.h"

using Engine::Ref;

namespace {
enum Problem : uint32_t { kNoPuppetManager = 1u << 0, kNoPuppet = 1u << 1, kNoAnimator = 1u << 2 };
constexpr float kDeathNoticeDelay = 0.2f;
}  // namespace

void WpEnemy::Complain(const char* problem, uint32_t bit) {
    ConfigurationError::Report(*this, "WpEnemy", problem, complained_, bit);
}

void WpEnemy::Awake() {
    // The manager may sit on a parent, but the animator has to be on the enemy's own object.
    _puppetManager = sceneObject().GetComponentInParent<PuppetManager>();
    _animator = GetComponent<Engine::Animator>();
    SetPuppetMode(Engine::PuppetMode::Kinematic);
}

void WpEnemy::SetPuppetMode(Engine::PuppetMode mode) {
    PuppetManager* pm = _puppetManager.get();
    if (!pm) {
        Complain("no PuppetManager on the enemy or above it", kNoPuppetManager);
        return;
    }
    if (Engine::Puppet* puppet = pm->Puppet()) puppet->SetMode(mode);
    else Complain("its PuppetManager found no Puppet", kNoPuppet);
}

void WpEnemy::OnInGameEnter() { SetPuppetMode(Engine::PuppetMode::Active); }

// The notice is scheduled first and does not depend on the puppet, so an enemy without a
// PuppetManager still reports its death. The Ref drops the notice if the enemy is gone within the
// 0.2 s.
void WpEnemy::Die() {
    Ref<WpEnemy> self(this);
    TarvoGames::VURUtilities::Delay(kDeathNoticeDelay, [self] {
        if (WpEnemy* e = self.get()) e->onDeath.Invoke();
    });
    if (PuppetManager* pm = _puppetManager.get()) pm->Ragdollize(false);
    else Complain("no PuppetManager on the enemy or above it", kNoPuppetManager);
}

void WpEnemy::Lose() {
    if (Engine::Animator* a = _animator.get()) a->SetTrigger("Lose");
    else Complain("no Animator on the enemy's object", kNoAnimator);
}
