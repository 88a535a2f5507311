#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

// A coroutine run by the frame loop between Update and the tweens. Write one as a function returning
// Routine that uses co_await WaitSeconds(t), WaitRealSeconds(t), NextFrame(), WaitUntil(predicate) or
// another Routine; hand it to a Behaviour's StartRoutine. Every wait resumes on a later frame, never the one it
// began in, so WaitSeconds(0) resumes on the next frame.
class Routine {
public:
    enum class WaitKind { None, NextFrame, Scaled, Real, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        int64_t suspendedFrame = -1;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from free lists of blocks kept for reuse, so that a routine started again and again (a
        // looping UI animation) allocates nothing once its first frame is made.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as part of the awaiting one; the caller resumes when it finishes.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() noexcept {}
        ~Awaiter() {
            if (child) child.destroy();
        }
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct RoutineWait {
    Routine::WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Seconds of scaled time: frozen while the time scale is 0.
inline RoutineWait WaitSeconds(double seconds) { return {Routine::WaitKind::Scaled, seconds, {}}; }
// Seconds of unscaled time.
inline RoutineWait WaitRealSeconds(double seconds) { return {Routine::WaitKind::Real, seconds, {}}; }
inline RoutineWait NextFrame() { return {Routine::WaitKind::NextFrame, 0, {}}; }
// Checked once a frame, from the next frame on.
inline RoutineWait WaitUntil(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace Engine
