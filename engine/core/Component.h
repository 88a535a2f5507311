#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class SceneObject;
class Transform;

// Something attached to a scene object; the object owns it and it lives no longer than the object.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    // False until the component has been added to an object.
    bool attached() const { return owner_ != nullptr; }
    Transform& transform() const;
    const std::string& name() const;
    // Set once Destroy has been asked for; the component goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    template <typename T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    bool destroyPending_ = false;
};

}  // namespace Engine
