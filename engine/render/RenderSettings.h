#pragma once
#include "engine/math/Color.h"

namespace Engine {

// Lighting and sky of the whole scene. Reset to these defaults when the engine resets.
struct RenderSettings {
    // Light from the sky on surfaces facing up; surfaces facing down get ambientGroundColor.
    Color ambientLight{0.50f, 0.55f, 0.62f, 1.0f};
    Color ambientGroundColor{0.30f, 0.28f, 0.26f, 1.0f};
    // The sky a Skybox camera clears to: a gradient from the zenith to the horizon, then below it the ground.
    Color skyTopColor{0.25f, 0.47f, 0.80f, 1.0f};
    Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    Color skyGroundColor{0.42f, 0.40f, 0.38f, 1.0f};
    // Shadows reach this far from the camera, in scene units.
    float shadowDistance = 26.0f;

    static RenderSettings& Get();
    static void Reset() { Get() = RenderSettings{}; }
};

}  // namespace Engine
