#pragma once
#include <vector>

#include "engine/math/Vector2.h"

namespace Engine {

// How a chain parameter varies along the chain: keys of (position along the chain from 0 at its root to 1
// at its farthest tip, multiplier), joined by straight lines and held flat beyond the first and last key.
// No keys: a multiplier of 1 everywhere. Data: {"keys": [[0, 1], [1, 0.2]]}.
struct SpringBoneCurve {
    std::vector<Vector2> keys;

    float Evaluate(float position) const;
};

}  // namespace Engine
