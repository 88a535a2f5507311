#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {
class Image;
class SceneObject;
}  // namespace Engine

namespace TarvoGames::Performance {

// List helpers of the module managers; each returns the list it was given. Entries that are none are skipped.
class Performance_ExtensionMethods {
public:
    using Objects = std::vector<Engine::Ref<Engine::SceneObject>>;
    using Images = std::vector<Engine::Ref<Engine::Image>>;

    // Sets every object's active flag.
    static Objects& SetAllActive(Objects& objects, bool active);
    // Sets the active flag of every image's object.
    static Images& SetAllActive(Images& images, bool active);
    // Activates the object of the image at index and deactivates the others' (an index outside the list
    // deactivates all).
    static Images& SetOneActive(Images& images, int index);
};

}  // namespace TarvoGames::Performance
