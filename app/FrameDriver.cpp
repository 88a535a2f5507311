#include "app/FrameDriver.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "engine/capture/FrameCapture.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace App {

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Sleeps most of the way to the deadline, then spins the rest: sleeping alone overshoots by a millisecond or so.
void WaitUntil(Clock::time_point deadline) {
    for (;;) {
        auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return;
        if (left > std::chrono::milliseconds(2)) std::this_thread::sleep_for(left - std::chrono::milliseconds(1));
        else std::this_thread::yield();
    }
}

// Start-up benchmarks time the process to the end of its first frame: given WHIP_FIRST_FRAME_FD (an inherited
// descriptor), one byte goes there once that frame is drawn and shown, and the descriptor is closed.
void MarkFirstFrame() {
    const char* named = std::getenv("WHIP_FIRST_FRAME_FD");
    if (!named || !*named) return;
    char* end = nullptr;
    const long fd = std::strtol(named, &end, 10);
    if (*end || fd < 3 || fd > INT_MAX) return;
    const char byte = 1;
    if (write(static_cast<int>(fd), &byte, 1) != 1) Log::Warning("WHIP_FIRST_FRAME_FD: cannot write the first-frame mark");
    close(static_cast<int>(fd));
}

}  // namespace

bool OpenGameWindow(const AppOptions& o) {
    WindowOptions w;
    if (o.screenGiven) {
        w.width = o.screenWidth;
        w.height = o.screenHeight;
    } else {
        w.fitDisplay = true;
    }
    std::string error;
    if (!Window::Open(w, error)) {
        Log::Error("no window: " + error);
        return false;
    }
    return true;
}

int RunFrames(const AppOptions& o, int64_t frames) {
    const bool windowed = Window::isOpen();
    const bool wantShot = !o.screenshotFile.empty() && o.screenshotFrame.has_value();
    const int64_t shotFrame = o.screenshotFrame.value_or(0);
    bool shotTaken = false;
    int code = 0;
    RenderModule::Install();
    // Footage steps the fixed frame time (--dt, else 1/60 s) and writes every frame, however slowly it draws.
    FrameCapture capture;
    const bool capturing = !o.captureTarget.empty() && windowed;
    if (capturing) {
        std::string error;
        if (!capture.Start(o.captureTarget, o.dt, error)) {
            Log::Error("--capture " + error);
            Window::Close();
            return 1;
        }
    }

    auto last = Clock::now();
    for (int64_t i = 0; (frames < 0 || i < frames) && !Application::quitRequested(); ++i) {
        float dt = static_cast<float>(o.dt);
        auto start = Clock::now();
        if (windowed) {
            Window::PumpEvents();
            // With --dt every frame is the same step, so a replay draws the same frames; otherwise the wall
            // clock's. The first frame has no frame before it to measure from.
            if (!o.dtGiven && !capturing) dt = i == 0 ? 1.0f / 60.0f : static_cast<float>(Seconds(start - last));
            last = start;
        }
        FrameLoop::RunFrame(dt);
        if (capturing) {
            std::string error;
            if (!capture.CaptureDrawnFrame(error)) {
                Log::Error("--capture " + error);
                code = 1;
                break;
            }
        }
        if (wantShot && !shotTaken && Time::frameCount() >= shotFrame) {
            shotTaken = true;
            std::string error;
            if (Screenshot::CaptureFrame(o.screenshotFile, error)) {
                Log::Info("screenshot of frame " + std::to_string(Time::frameCount()) + " written to " +
                          o.screenshotFile);
            } else {
                Log::Error("screenshot " + o.screenshotFile + ": " + error);
                code = 1;
            }
            if (frames < 0) Application::Quit(code);
        }
        if (!windowed) {
            if (i == 0) MarkFirstFrame();
            continue;
        }
        Window::Present();
        if (i == 0) MarkFirstFrame();
        // A run that only waits for its screenshot need not wait for the clock.
        if ((wantShot && o.dtGiven) || capturing) continue;
        int target = Application::targetFrameRate();
        if (target > 0) WaitUntil(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
    if (wantShot && !shotTaken) {
        Log::Error("screenshot " + o.screenshotFile + ": the run ended before frame " + std::to_string(shotFrame));
        code = 1;
    }
    if (capturing) {
        std::string error;
        if (code != 0) {
            capture.Abandon();
        } else if (capture.Finish(error)) {
            Log::Info("capture of " + std::to_string(Time::frameCount()) + " frames written to " + o.captureTarget);
        } else {
            Log::Error("--capture " + error);
            code = 1;
        }
    }
    Window::Close();
    return code;
}

}  // namespace App
