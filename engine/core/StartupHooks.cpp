/*
 * Collects callbacks in two lists and runs each list in the order of registration. Running a list
 * does not empty it; only Clear does.
 */
#include "engine/core/StartupHooks.h"

#include <vector>

namespace Engine {

namespace {
struct Hooks {
    std::vector<std::function<void()>> before, after;
};
Hooks& startupHooks() {
    static Hooks h;
    return h;
}
}  // namespace

void StartupHooks::AddBeforeFirstSceneLoad(std::function<void()> hook) { startupHooks().before.push_back(std::move(hook)); }
void StartupHooks::AddAfterFirstSceneLoad(std::function<void()> hook) { startupHooks().after.push_back(std::move(hook)); }
void StartupHooks::RunBeforeFirstSceneLoad() {
    // A hook must not add to the list being run, as push_back may invalidate the loop's iterators.
    for (auto& h : startupHooks().before) h();
}
void StartupHooks::RunAfterFirstSceneLoad() {
    for (auto& h : startupHooks().after) h();
}
void StartupHooks::Clear() { startupHooks() = Hooks{}; }

}  // namespace Engine
