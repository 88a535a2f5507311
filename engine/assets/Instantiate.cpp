#include "engine/assets/Instantiate.h"

#include "engine/assets/DataLoader.h"
#include "engine/assets/TemplatePool.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

SceneObject* Report(SceneObject* made, const std::vector<LoadError>& errors) {
    for (auto& e : errors) Log::Error("Instantiate: " + e.ToString());
    return made;
}

// Makes a copy through make(errors) inside one activation batch, so it wakes complete, placed first when a pose
// is given; reports its errors.
template <typename Make>
SceneObject* Made(Make&& make, const Vector3* position = nullptr, const Quaternion* rotation = nullptr) {
    std::vector<LoadError> errors;
    SceneObject::ActivationBatch batch;
    SceneObject* o = make(errors);
    if (o && position) o->transform().SetPositionAndRotation(*position, *rotation);
    return Report(o, errors);
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return Made([&](std::vector<LoadError>& errors) { return DataLoader::Clone(original, parent, errors); });
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Made([&](std::vector<LoadError>& errors) { return DataLoader::Clone(original, parent, errors); },
                &position, &rotation);
}

// A pooled template's copy comes from its pool; one made while none is parked joins the pool.
SceneObject* Instantiate(const TemplateRef& original, Transform* parent) {
    if (SceneObject* reused = TemplatePool::Take(original, nullptr, nullptr, parent)) return reused;
    SceneObject* made =
        Made([&](std::vector<LoadError>& errors) { return DataLoader::InstantiateTemplate(original, parent, errors); });
    if (made && !TemplatePool::prewarming()) TemplatePool::Adopt(original, *made);
    return made;
}

SceneObject* Instantiate(const TemplateRef& original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (SceneObject* reused = TemplatePool::Take(original, &position, &rotation, parent)) return reused;
    SceneObject* made = Made(
        [&](std::vector<LoadError>& errors) { return DataLoader::InstantiateTemplate(original, parent, errors); },
        &position, &rotation);
    if (made && !TemplatePool::prewarming()) TemplatePool::Adopt(original, *made);
    return made;
}

}  // namespace Engine
