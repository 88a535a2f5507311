/*
 * Keeps a process-wide list of enabled listeners, by object id and in enabling order, together
 * with one master volume. Disabling the front listener hands over to the next in line. Ids are
 * resolved on every lookup instead of pointers being kept, so one that no longer resolves is
 * skipped.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

struct ListenerState {
    std::vector<ObjectId> enabled;
    float volume = 1.0f;
    ListenerState() { enabled.reserve(8); }
};

ListenerState& listenerState() {
    static ListenerState l;
    return l;
}

}  // namespace

float AudioListener::volume() { return listenerState().volume; }

void AudioListener::SetVolume(float volume) { listenerState().volume = Mathf::Clamp01(volume); }

AudioListener* AudioListener::current() {
    for (ObjectId id : listenerState().enabled)
        if (Object* o = Object::Resolve(id)) return static_cast<AudioListener*>(o);
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& list = listenerState().enabled;
    // Enabling a listener already in the list keeps its place, so it cannot appear twice.
    if (std::find(list.begin(), list.end(), id()) == list.end()) list.push_back(id());
}

void AudioListener::OnDisable() { std::erase(listenerState().enabled, id()); }

void AudioListener::ResetAll() {
    listenerState().enabled.clear();
    listenerState().volume = 1.0f;
}

}  // namespace Engine
