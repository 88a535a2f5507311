#pragma once
#include <functional>

namespace Engine {

// The running program: quit requests, focus and pause, the target frame rate.
class Application {
public:
    // Ends the run after the current frame.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    // Frames per second the windowed loop aims at; -1 lets vsync decide.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isHeadless();
    static void SetHeadless(bool headless);
    static bool isFocused();
    static bool isPaused();

    // The platform layer calls these; behaviours hear OnApplicationFocus / OnApplicationPause.
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    // Heard once when the run ends (quit or window closed).
    static int AddQuitListener(std::function<void()> listener);
    static void RemoveQuitListener(int id);
    static void NotifyQuitting();

    static void Reset();
};

}  // namespace Engine
