#include "engine/core/Application.h"

#include <utility>
#include <vector>

#include "engine/core/BehaviourRunner.h"

namespace Engine {

namespace {
struct AppState {
    bool quit = false;
    int exitCode = 0;
    int targetFps = -1;
    bool headless = true;
    bool focused = true;
    bool paused = false;
    bool quitNotified = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> quitListeners;
};
AppState& A() {
    static AppState a;
    return a;
}
}  // namespace

void Application::Quit(int code) {
    A().quit = true;
    A().exitCode = code;
}
bool Application::quitRequested() { return A().quit; }
int Application::exitCode() { return A().exitCode; }
int Application::targetFrameRate() { return A().targetFps; }
void Application::SetTargetFrameRate(int fps) { A().targetFps = fps; }
bool Application::isHeadless() { return A().headless; }
void Application::SetHeadless(bool h) { A().headless = h; }
bool Application::isFocused() { return A().focused; }
bool Application::isPaused() { return A().paused; }

void Application::NotifyFocus(bool focused) {
    if (A().focused == focused) return;
    A().focused = focused;
    BehaviourRunner::BroadcastFocus(focused);
}

void Application::NotifyPause(bool paused) {
    if (A().paused == paused) return;
    A().paused = paused;
    BehaviourRunner::BroadcastPause(paused);
}

int Application::AddQuitListener(std::function<void()> l) {
    int id = A().nextId++;
    A().quitListeners.emplace_back(id, std::move(l));
    return id;
}

void Application::RemoveQuitListener(int id) {
    std::erase_if(A().quitListeners, [id](auto& p) { return p.first == id; });
}

void Application::NotifyQuitting() {
    if (A().quitNotified) return;
    A().quitNotified = true;
    auto listeners = A().quitListeners;
    for (auto& [id, l] : listeners) l();
}

void Application::Reset() {
    auto listeners = std::move(A().quitListeners);
    A() = AppState{};
    A().quitListeners = std::move(listeners);
}

}  // namespace Engine
