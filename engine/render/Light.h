#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Engine {

enum class LightShadows { None, Hard, Soft };

// A directional light (the sun): parallel rays along its object's forward. The first enabled one lights the
// scene; others are ignored.
class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    // 0: shadows do not darken at all, 1: shadowed surfaces get ambient light only.
    float shadowStrength = 0.75f;

    // The light that lights the scene, or null.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
