#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/sdk/IAnalytics.h"
#include "game/sdk/IAttribution.h"
#include "game/sdk/IMediator.h"

namespace TarvoGames {

// One back-end type of a kind: its full name and a parameterless factory (which may throw).
template <typename Interface>
struct BackendType {
    std::string name;
    std::function<std::unique_ptr<Interface>()> create;
};

// The back-end types of the build, per kind, in the order their modules added them. Each back-end's module adds
// its type at start-up, before the first Madrigo is made; the bridge creates one instance of each. Main thread.
class BackendRegistry {
public:
    static void AddMediator(std::string typeName, std::function<std::unique_ptr<IMediator>()> create);
    static void AddAttribution(std::string typeName, std::function<std::unique_ptr<IAttribution>()> create);
    static void AddAnalytics(std::string typeName, std::function<std::unique_ptr<IAnalytics>()> create);

    // The type T made with its parameterless constructor.
    template <typename T>
    static void AddMediator(std::string typeName) {
        AddMediator(std::move(typeName), [] { return std::unique_ptr<IMediator>(new T()); });
    }
    template <typename T>
    static void AddAttribution(std::string typeName) {
        AddAttribution(std::move(typeName), [] { return std::unique_ptr<IAttribution>(new T()); });
    }
    template <typename T>
    static void AddAnalytics(std::string typeName) {
        AddAnalytics(std::move(typeName), [] { return std::unique_ptr<IAnalytics>(new T()); });
    }

    static const std::vector<BackendType<IMediator>>& mediators();
    static const std::vector<BackendType<IAttribution>>& attributions();
    static const std::vector<BackendType<IAnalytics>>& analytics();

    // Forgets every type (tests put their own in place).
    static void Clear();
};

}  // namespace TarvoGames
