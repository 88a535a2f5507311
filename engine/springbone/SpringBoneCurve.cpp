/*
 * Evaluates a piecewise linear curve by walking its keys from the front, which relies on them
 * being sorted by ascending x.
 */
#include "engine/springbone/SpringBoneCurve.h"

namespace Engine {

float SpringBoneCurve::Evaluate(float position) const {
    if (keys.empty()) return 1.0f;
    if (position <= keys.front().x) return keys.front().y;
    // Reaching key i means position lies beyond key i - 1, so the first key at or past it closes
    // the right segment. Keys (0, 1) and (1, 0.2) at 0.5 give 1 - 0.8 * 0.5 = 0.6. Two keys at the
    // same x make a jump: the first one's value holds at x itself, the second one's just after it.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vector2& a = keys[i - 1];
        const Vector2& b = keys[i];
        if (position <= b.x) {
            float span = b.x - a.x;
            return span <= 0.0f ? b.y : a.y + (b.y - a.y) * ((position - a.x) / span);
        }
    }
    return keys.back().y;
}

}  // namespace Engine
