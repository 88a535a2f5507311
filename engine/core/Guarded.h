#pragma once
#include <exception>
#include <string_view>

namespace Engine {

// Names a call into code the engine does not control, for its error line: the hook and the object it runs
// for. Views only: nothing is copied unless the call fails.
struct GuardedCall {
    const char* hook;
    std::string_view object;
};

// The one error line of a failed call: "HOOK of OBJECT failed: REASON".
void ReportGuardedFailure(const GuardedCall& what, const char* reason);

// Runs fn; an exception of any kind goes no further and its reason (what() of a std::exception) is handed to
// onFailure(const char*), for callers whose report has a form of its own (the SDK's warnings). True when fn
// completed. Allocates nothing unless fn throws.
template <typename F, typename OnFailure>
bool GuardedWith(F&& fn, OnFailure&& onFailure) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        onFailure(e.what());
    } catch (...) {
        onFailure("an exception that is not a std::exception");
    }
    return false;
}

// Runs fn. An exception of any kind is reported as one error line and goes no further, so one failing
// hook never ends the frame loop. True when fn completed. Allocates nothing unless fn throws.
template <typename F>
bool Guarded(const GuardedCall& what, F&& fn) {
    return GuardedWith(fn, [&](const char* reason) { ReportGuardedFailure(what, reason); });
}

}  // namespace Engine
