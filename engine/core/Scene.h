#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

// A loaded scene: it owns its objects; its root objects are kept in sibling order.
class Scene {
public:
    Scene(std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The file name without folders and without ".scene.json".
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // -1 for a scene that is not in the build list.
    int buildIndex() const { return buildIndex_; }
    const std::vector<SceneObject*>& rootObjects() const { return roots_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // Every object, depth first in hierarchy order.
    void Walk(const std::function<void(SceneObject&)>& visit) const;
    // Destroys every object now (OnDisable, OnDestroy).
    void Clear();

private:
    friend class SceneObject;
    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject* object);
    std::string path_, name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace Engine
