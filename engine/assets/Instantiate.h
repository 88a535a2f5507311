#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"

namespace Engine {

// Copies of live objects and of templates, made through the data form: the copy's fields are read back from
// the original's data, so references inside the copy point into the copy (references outside it are kept),
// and run-time fields start at their defaults. The copy's root is named after the original with "(Clone)",
// goes under parent (keeping its local placement) or to the root of the active scene, and wakes at once
// unless an activation batch is open. nullptr, with the errors logged, when it cannot be made.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
// At a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
SceneObject* Instantiate(const TemplateRef& original, Transform* parent = nullptr);
SceneObject* Instantiate(const TemplateRef& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// A copy of the component's object; returns the copy's component of the same place.
template <typename T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Component, T>, "Instantiate copies scene objects, templates or components");
    const SceneObject& original = component.sceneObject();
    int index = 0;
    for (auto& c : original.components()) {
        if (c.get() == &component) break;
        ++index;
    }
    SceneObject* copy = Instantiate(original, parent);
    if (!copy || index >= static_cast<int>(copy->components().size())) return nullptr;
    return dynamic_cast<T*>(copy->components()[static_cast<size_t>(index)].get());
}

}  // namespace Engine
