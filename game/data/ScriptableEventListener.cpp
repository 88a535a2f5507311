/*
 * Connects a parameterless event asset to a callback list while the component is enabled, logging
 * an error if no asset is set.
 */
#include "game/data/ScriptableEventListener.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace TarvoGames::Internal::DataBank {

void ScriptableEventListener::OnEnable() {
    if (!m_event) {
        Engine::Log::Error("ScriptableEventListener on '" + sceneObject().name + "' has no m_event");
        // Leaves subscribed_ null, so the later OnDisable has nothing to undo.
        return;
    }
    m_event->SubscribeOnInvoked(Handler<>::Of(this, &ScriptableEventListener::OnEventRaised));
    subscribed_ = m_event;
}

void ScriptableEventListener::OnDisable() {
    if (!subscribed_) return;
    // Uses the asset recorded at enable time, because m_event can be reassigned while subscribed.
    subscribed_->UnsubscribeOnInvoked(Handler<>::Of(this, &ScriptableEventListener::OnEventRaised));
    subscribed_ = nullptr;
}

void ScriptableEventListener::OnDestroy() { OnDisable(); }

// Event assets live for the process, so the asset always still exists here.
void ScriptableEventListener::OnEventRaised() { OnInvoked.Invoke(); }

}  // namespace TarvoGames::Internal::DataBank
