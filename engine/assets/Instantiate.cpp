#include "engine/assets/Instantiate.h"

#include "engine/assets/DataLoader.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

SceneObject* Report(SceneObject* made, const std::vector<LoadError>& errors) {
    for (auto& e : errors) Log::Error("Instantiate: " + e.ToString());
    return made;
}

void Place(SceneObject* o, Vector3 position, Quaternion rotation) {
    if (o) o->transform().SetPositionAndRotation(position, rotation);
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    std::vector<LoadError> errors;
    SceneObject::ActivationBatch batch;
    return Report(DataLoader::Clone(original, parent, errors), errors);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    std::vector<LoadError> errors;
    SceneObject::ActivationBatch batch;
    SceneObject* o = DataLoader::Clone(original, parent, errors);
    Place(o, position, rotation);
    return Report(o, errors);
}

SceneObject* Instantiate(const TemplateRef& original, Transform* parent) {
    std::vector<LoadError> errors;
    SceneObject::ActivationBatch batch;
    return Report(DataLoader::InstantiateTemplate(original, parent, errors), errors);
}

SceneObject* Instantiate(const TemplateRef& original, Vector3 position, Quaternion rotation, Transform* parent) {
    std::vector<LoadError> errors;
    SceneObject::ActivationBatch batch;
    SceneObject* o = DataLoader::InstantiateTemplate(original, parent, errors);
    Place(o, position, rotation);
    return Report(o, errors);
}

}  // namespace Engine
