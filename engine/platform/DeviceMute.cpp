/*
 * Keeps one process-wide mute flag and, when Set changes it, calls the listeners in the order they
 * were added.
 */
#include "engine/platform/DeviceMute.h"

#include <utility>
#include <vector>

namespace Engine {

namespace {
struct MuteState {
    bool muted = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
};
MuteState& muteState() {
    static MuteState m;
    return m;
}
}  // namespace

bool DeviceMute::IsMuted() { return muteState().muted; }

void DeviceMute::Set(bool muted) {
    if (muteState().muted == muted) return;
    muteState().muted = muted;
    // Iterates over a copy, so a listener may add or remove listeners while it runs; one removed
    // meanwhile is still called this time.
    auto listeners = muteState().listeners;
    for (auto& [id, l] : listeners) l(muted);
}

int DeviceMute::AddListener(std::function<void(bool)> l) {
    int id = muteState().nextId++;
    muteState().listeners.emplace_back(id, std::move(l));
    return id;
}

void DeviceMute::RemoveListener(int id) {
    std::erase_if(muteState().listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace Engine
