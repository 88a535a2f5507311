/*
 * Runs the lifecycle hooks of behaviours from two lists: pending ones wait for Start, and RunStart
 * moves them to the started list that the frame passes and broadcasts walk in order. A behaviour
 * that goes away leaves a null in its slot, so indices stay valid while a hook runs. Compact
 * closes these holes later and must run between passes, because RunAll keeps the count it took at
 * its start.
 */
#include "engine/core/BehaviourRunner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

struct BehaviourLists {
    std::vector<Behaviour*> started;  // nullptr where a behaviour has gone
    std::vector<Behaviour*> pending;
    bool holes = false;
};

BehaviourLists& behaviourLists() {
    static BehaviourLists l;
    return l;
}

template <typename Hook>
void RunAll(Hook hook, const char* name) {
    auto& l = behaviourLists();
    size_t n = l.started.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = l.started[i];
        // The state is checked again for each behaviour, so one disabled by an earlier hook in the
        // same pass is skipped.
        if (b && b->runsFramePasses() && b->isActiveAndEnabled()) BehaviourRunner::Guard(*b, name, [&] { (b->*hook)(); });
    }
}

}  // namespace

void BehaviourRunner::QueueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    behaviourLists().pending.push_back(&b);
}

void BehaviourRunner::Forget(Behaviour& b) {
    auto& l = behaviourLists();
    // runSlot_ gives the place directly, without a search; -1 means the behaviour is not in the
    // started list.
    if (b.runSlot_ >= 0) {
        l.started[static_cast<size_t>(b.runSlot_)] = nullptr;
        l.holes = true;
        b.runSlot_ = -1;
    }
    if (b.startQueued_) {
        for (auto& p : l.pending)
            if (p == &b) p = nullptr;
        b.startQueued_ = false;
    }
}

void BehaviourRunner::RunStart() {
    auto& l = behaviourLists();
    if (l.pending.empty()) return;
    // Behaviours that become enabled during this pass start next frame.
    size_t n = l.pending.size();
    // Room for every queued one, those disabled before their start too (copies parked in a pool at a
    // level's load), so that they start later, in play, without the list growing.
    if (l.started.capacity() < l.started.size() + n)
        l.started.reserve(std::max(l.started.size() + n, 2 * l.started.capacity()));
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = l.pending[i];
        if (!b) continue;
        // The slot and the flag are cleared together, since Forget searches pending only while
        // startQueued_ is set.
        l.pending[i] = nullptr;
        b->startQueued_ = false;
        // A behaviour disabled before its start leaves the queue here; SetEnabled queues it again
        // later.
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        // The slot is recorded before Start runs, so a behaviour destroyed in its own Start is
        // still found by Forget.
        b->runSlot_ = static_cast<int32_t>(l.started.size());
        l.started.push_back(b);
        Guard(*b, "Start", [&] { b->Start(); });
    }
    // Only the entries walked are removed. With three queued and a fourth added by a Start hook, n
    // is 3 and the fourth becomes the first entry of the next pass.
    l.pending.erase(l.pending.begin(), l.pending.begin() + static_cast<std::ptrdiff_t>(n));
}

void BehaviourRunner::RunUpdate() { RunAll(&Behaviour::Update, "Update"); }
void BehaviourRunner::RunLateUpdate() { RunAll(&Behaviour::LateUpdate, "LateUpdate"); }
void BehaviourRunner::RunFixedUpdate() { RunAll(&Behaviour::FixedUpdate, "FixedUpdate"); }

void BehaviourRunner::BroadcastFocus(bool focused) {
    auto& l = behaviourLists();
    // SkipFramePasses has no effect on broadcasts; it covers only the three frame passes.
    for (size_t i = 0; i < l.started.size(); ++i)
        if (Behaviour* b = l.started[i]; b && b->isActiveAndEnabled())
            Guard(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
}

void BehaviourRunner::BroadcastPause(bool paused) {
    auto& l = behaviourLists();
    for (size_t i = 0; i < l.started.size(); ++i)
        if (Behaviour* b = l.started[i]; b && b->isActiveAndEnabled())
            Guard(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void BehaviourRunner::Compact() {
    auto& l = behaviourLists();
    if (!l.holes) return;
    size_t w = 0;
    // Packs in place, keeping the order: with A, null, C, C moves to slot 1 and the size becomes
    // 2. Each runSlot_ must follow its move, or Forget would clear another behaviour's entry.
    for (size_t r = 0; r < l.started.size(); ++r) {
        if (Behaviour* b = l.started[r]) {
            b->runSlot_ = static_cast<int32_t>(w);
            l.started[w++] = b;
        }
    }
    l.started.resize(w);
    l.holes = false;
}

void BehaviourRunner::Reset() {
    auto& l = behaviourLists();
    // Behaviours may outlive the reset, so their marks are cleared too: a stale runSlot_ would
    // make Forget write into the emptied list, and a stale startQueued_ would make QueueStart
    // ignore them.
    for (Behaviour* b : l.started)
        if (b) b->runSlot_ = -1;
    for (Behaviour* b : l.pending)
        if (b) b->startQueued_ = false;
    l.started.clear();
    l.pending.clear();
    l.holes = false;
}

int BehaviourRunner::startedCount() {
    int n = 0;
    for (Behaviour* b : behaviourLists().started) n += b != nullptr;
    return n;
}

}  // namespace Engine
