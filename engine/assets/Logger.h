#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {

// Lets a scene's wiring be watched: Log(text) prints the line "[log] text". Callback lists call it.
class Logger : public Behaviour {
public:
    void Log(const std::string& text);
};

}  // namespace Engine
