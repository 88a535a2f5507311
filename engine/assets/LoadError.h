#pragma once
#include <string>
#include <vector>

namespace Engine {

// One fault found in a data file, with its place: the file (as written in data, or as named on the command
// line), the line and column for invalid JSON, the object path from its root ("Level/Step1/Enemy2"), the
// component and the field ("onElapsed[0].method").
struct LoadError {
    std::string file;
    int line = 0, column = 0;  // 0 when not known
    std::string objectPath;
    std::string component;
    std::string field;
    std::string message;

    // "scenes/A.scene.json: Level/Timer: Timer.delay: expected a number, got "soon""
    std::string ToString() const;
};

std::string JoinErrors(const std::vector<LoadError>& errors);

}  // namespace Engine
