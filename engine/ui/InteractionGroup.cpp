/*
 * Combines the settings of the active groups from an object up through its ancestors, starting
 * from full alpha and both flags on. Two nested alphas of 0.5 give 0.25.
 */
#include "engine/ui/InteractionGroup.h"

#include "engine/core/SceneObject.h"

namespace Engine {

InteractionGroup::Combined InteractionGroup::For(const SceneObject& object) {
    Combined c;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto& comp : t->sceneObject().components()) {
            auto* g = dynamic_cast<const InteractionGroup*>(comp.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            c.alpha *= g->alpha;
            c.interactable = c.interactable && g->interactable;
            c.blocksRaycasts = c.blocksRaycasts && g->blocksRaycasts;
            // The walk ends only after this object's remaining components, so their order does not
            // matter.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return c;
}

}  // namespace Engine
