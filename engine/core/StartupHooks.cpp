#include "engine/core/StartupHooks.h"

#include <vector>

namespace Engine {

namespace {
struct Hooks {
    std::vector<std::function<void()>> before, after;
};
Hooks& H() {
    static Hooks h;
    return h;
}
}  // namespace

void StartupHooks::AddBeforeFirstSceneLoad(std::function<void()> hook) { H().before.push_back(std::move(hook)); }
void StartupHooks::AddAfterFirstSceneLoad(std::function<void()> hook) { H().after.push_back(std::move(hook)); }
void StartupHooks::RunBeforeFirstSceneLoad() {
    for (auto& h : H().before) h();
}
void StartupHooks::RunAfterFirstSceneLoad() {
    for (auto& h : H().after) h();
}
void StartupHooks::Clear() { H() = Hooks{}; }

}  // namespace Engine
