/*
 * Looks up the Animator once on creation and triggers it on the win, or reports that it is
 * missing.
 */
#include "game/modes/wp/WpVictim.h"

#include "engine/core/SceneObject.h"
#include "game/whip/ConfigurationError.h"

void WpVictim::Awake() { _animator = GetComponent<Engine::Animator>(); }

void WpVictim::OnWinEnter() {
    if (Engine::Animator* a = _animator.get()) a->SetTrigger("Win");
    else ConfigurationError::Report(*this, "WpVictim", "no Animator on the victim's object", complained_, 1);
}
