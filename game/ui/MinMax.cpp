/*
 * Maps a sequence's time into one slice: from 0.2 to 0.6, time 0.3 gives 0.25.
 */
#include "game/ui/MinMax.h"

#include "engine/math/Mathf.h"

namespace TarvoGames::UI {

float MinMax::Map(float t) const {
    if (min != max) return Engine::Mathf::Clamp01((t - min) / (max - min));
    // Tested before min, since an empty slice at 0 must still give 0 at time 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < min ? 0.0f : 1.0f;
}

}  // namespace TarvoGames::UI
