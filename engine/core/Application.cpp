/*
 * Holds the process-wide run state in one static object that the methods here read or change. Quit
 * only records the request and the exit code, so the loop has to poll quitRequested. Focus and
 * pause changes go on to BehaviourRunner, and the end of the run goes to the quit listeners.
 */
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
AppState& appState() {
    static AppState a;
    return a;
}
}  // namespace

void Application::Quit(int code) {
    appState().quit = true;
    appState().exitCode = code;
}
bool Application::quitRequested() { return appState().quit; }
int Application::exitCode() { return appState().exitCode; }
int Application::targetFrameRate() { return appState().targetFps; }
void Application::SetTargetFrameRate(int fps) { appState().targetFps = fps; }
bool Application::isHeadless() { return appState().headless; }
void Application::SetHeadless(bool h) { appState().headless = h; }
bool Application::isFocused() { return appState().focused; }
bool Application::isPaused() { return appState().paused; }

void Application::NotifyFocus(bool focused) {
    // A repeated value ends here, so behaviours hear changes only. The flag is stored before the
    // broadcast, so a hook that asks isFocused gets the new value.
    if (appState().focused == focused) return;
    appState().focused = focused;
    BehaviourRunner::BroadcastFocus(focused);
}

void Application::NotifyPause(bool paused) {
    if (appState().paused == paused) return;
    appState().paused = paused;
    BehaviourRunner::BroadcastPause(paused);
}

int Application::AddQuitListener(std::function<void()> l) {
    int id = appState().nextId++;
    appState().quitListeners.emplace_back(id, std::move(l));
    return id;
}

void Application::RemoveQuitListener(int id) {
    std::erase_if(appState().quitListeners, [id](auto& p) { return p.first == id; });
}

void Application::NotifyQuitting() {
    if (appState().quitNotified) return;
    appState().quitNotified = true;
    // Calling from a copy lets a listener add or remove listeners; one removed during the walk is
    // still called.
    auto listeners = appState().quitListeners;
    for (auto& [id, l] : listeners) l();
}

void Application::Reset() {
    // The listeners are carried over while quitNotified returns to false, so they can be notified
    // again when another run ends.
    auto listeners = std::move(appState().quitListeners);
    appState() = AppState{};
    appState().quitListeners = std::move(listeners);
}

}  // namespace Engine
