#pragma once
#include <cstdint>
#include <string_view>

namespace Engine {
class Component;
}

// A missing or unusable editor reference of a whip component. Reported as one error line naming the type,
// the object and the problem, once per component and problem (bit is one of the component's own flags),
// so a per-frame check does not flood the log; the caller then skips the work that needed it.
class ConfigurationError {
public:
    static void Report(const Engine::Component& where, std::string_view type, std::string_view problem,
                       uint32_t& reported, uint32_t bit);
};
