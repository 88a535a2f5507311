/*
 * Joins whichever parts of a fault's place are known with its message, one fault per line.
 */
#include "engine/assets/LoadError.h"

namespace Engine {

std::string LoadError::ToString() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    s += ": ";
    if (!objectPath.empty()) s += objectPath + ": ";
    // The separator depends on what follows: "Timer.delay: " with a field, "Timer: " without.
    if (!component.empty()) s += component + (field.empty() ? ": " : ".");
    if (!field.empty()) s += field + ": ";
    return s + message;
}

std::string JoinErrors(const std::vector<LoadError>& errors) {
    std::string s;
    for (auto& e : errors) s += (s.empty() ? "" : "\n") + e.ToString();
    return s;
}

}  // namespace Engine
