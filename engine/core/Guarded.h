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

// Runs fn. An exception of any kind is reported as one error line and goes no further, so one failing
// hook never ends the frame loop. True when fn completed. Allocates nothing unless fn throws.
template <typename F>
bool Guarded(const GuardedCall& what, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        ReportGuardedFailure(what, e.what());
    } catch (...) {
        ReportGuardedFailure(what, "an exception that is not a std::exception");
    }
    return false;
}

}  // namespace Engine
