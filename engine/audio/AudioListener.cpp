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

ListenerState& L() {
    static ListenerState l;
    return l;
}

}  // namespace

float AudioListener::volume() { return L().volume; }

void AudioListener::SetVolume(float volume) { L().volume = Mathf::Clamp01(volume); }

AudioListener* AudioListener::current() {
    for (ObjectId id : L().enabled)
        if (Object* o = Object::Resolve(id)) return static_cast<AudioListener*>(o);
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& list = L().enabled;
    if (std::find(list.begin(), list.end(), id()) == list.end()) list.push_back(id());
}

void AudioListener::OnDisable() { std::erase(L().enabled, id()); }

void AudioListener::ResetAll() {
    L().enabled.clear();
    L().volume = 1.0f;
}

}  // namespace Engine
