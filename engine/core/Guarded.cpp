/*
 * Builds the error line for a failed guarded call, joining strings only after the failure.
 */
#include "engine/core/Guarded.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

void ReportGuardedFailure(const GuardedCall& what, const char* reason) {
    Log::Error(std::string(what.hook) + " of " + std::string(what.object) + " failed: " + reason);
}

}  // namespace Engine
