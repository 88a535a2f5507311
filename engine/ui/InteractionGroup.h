#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Settings for its object and everything under it: alpha multiplies what is drawn, interactable off makes
// every control beneath ignore the user, blocksRaycasts off lets touches pass through to what lies below
// (the 3D game included). Nested groups combine (alphas multiply, the flags must all be on) up to a group
// that ignores its parents.
class InteractionGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    // What the groups on object and its ancestors allow, combined.
    struct Combined {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Combined For(const class SceneObject& object);
};

}  // namespace Engine
