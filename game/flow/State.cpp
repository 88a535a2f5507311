#include "game/flow/State.h"

#include <algorithm>

#include "game/flow/NestedState.h"

namespace TarvoGames::Internal::GameState {

namespace {

// Depth first along NestedState entries. On a state already on the path, true, with path cut down to the
// cycle and the repeated state at its end. done: states known to lead to no cycle.
bool NestsACycle(const State& s, std::vector<const State*>& path, std::vector<const State*>& done) {
    if (std::find(done.begin(), done.end(), &s) != done.end()) return false;
    if (auto on = std::find(path.begin(), path.end(), &s); on != path.end()) {
        path.erase(path.begin(), on);
        path.push_back(&s);
        return true;
    }
    path.push_back(&s);
    for (const auto& b : s.stateBehaviours) {
        auto* nested = dynamic_cast<const StateBehaviours::NestedState*>(b.get());
        if (nested && nested->state && NestsACycle(*nested->state, path, done)) return true;
    }
    path.pop_back();
    done.push_back(&s);
    return false;
}

}  // namespace

void State::Validate(std::vector<std::string>& problems) const {
    std::vector<const State*> path, done;
    if (!NestsACycle(*this, path, done)) return;
    std::string cycle;
    for (const State* s : path) cycle += (cycle.empty() ? "" : " -> ") + s->name();
    problems.push_back("stateBehaviours: NestedState entries nest states in a cycle: " + cycle);
}

// An entry left empty in data is skipped.

void State::OnEnterState(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnEnterState(this);
}

void State::OnExitState(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnExitState(this);
}

void State::OnUpdateState(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnUpdateState(this);
}

void State::OnFixedUpdate(IStateBehaviour* /*parentState*/) {
    for (auto& b : stateBehaviours)
        if (b) b->OnFixedUpdate(this);
}

}  // namespace TarvoGames::Internal::GameState
