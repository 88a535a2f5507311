/*
 * Keeps one process-wide list of named factories per back-end kind; adding only stores the
 * factory, and nothing here calls it.
 */
#include "game/sdk/BackendRegistry.h"

#include <utility>

namespace TarvoGames {

namespace {
struct Registry {
    std::vector<BackendType<IMediator>> mediators;
    std::vector<BackendType<IAttribution>> attributions;
    std::vector<BackendType<IAnalytics>> analytics;
};
Registry& backendRegistry() {
    // Built on the first call, so a static initializer in another source file can add a type
    // whatever the initialization order.
    static Registry r;
    return r;
}
}  // namespace

void BackendRegistry::AddMediator(std::string n, std::function<std::unique_ptr<IMediator>()> c) {
    // Names aren't compared: adding one twice leaves two entries.
    backendRegistry().mediators.push_back({std::move(n), std::move(c)});
}
void BackendRegistry::AddAttribution(std::string n, std::function<std::unique_ptr<IAttribution>()> c) {
    backendRegistry().attributions.push_back({std::move(n), std::move(c)});
}
void BackendRegistry::AddAnalytics(std::string n, std::function<std::unique_ptr<IAnalytics>()> c) {
    backendRegistry().analytics.push_back({std::move(n), std::move(c)});
}

// Refers to the live list: a later add may reallocate it and invalidate iterators.
const std::vector<BackendType<IMediator>>& BackendRegistry::mediators() { return backendRegistry().mediators; }
const std::vector<BackendType<IAttribution>>& BackendRegistry::attributions() { return backendRegistry().attributions; }
const std::vector<BackendType<IAnalytics>>& BackendRegistry::analytics() { return backendRegistry().analytics; }

// The vectors stay in place and become empty, so references to them remain valid, but not those to
// their elements.
void BackendRegistry::Clear() { backendRegistry() = Registry{}; }

}  // namespace TarvoGames
