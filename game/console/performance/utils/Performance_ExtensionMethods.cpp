/*
 * Switches the active flags of whole lists of scene objects or images, skipping empty references.
 * For an image the flag belongs to the scene object that carries it, not to the image component.
 */
#include "game/console/performance/utils/Performance_ExtensionMethods.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace TarvoGames::Performance {

Performance_ExtensionMethods::Objects& Performance_ExtensionMethods::SetAllActive(Objects& objects, bool active) {
    for (auto& o : objects)
        if (Engine::SceneObject* object = o.get()) object->SetActive(active);
    return objects;
}

Performance_ExtensionMethods::Images& Performance_ExtensionMethods::SetAllActive(Images& images, bool active) {
    for (auto& i : images)
        if (Engine::Image* image = i.get()) image->sceneObject().SetActive(active);
    return images;
}

Performance_ExtensionMethods::Images& Performance_ExtensionMethods::SetOneActive(Images& images, int index) {
    // The position is compared as a signed int, so an index of -1 matches no entry and turns them
    // all off.
    for (size_t i = 0; i < images.size(); ++i)
        if (Engine::Image* image = images[i].get()) image->sceneObject().SetActive(static_cast<int>(i) == index);
    return images;
}

}  // namespace TarvoGames::Performance
