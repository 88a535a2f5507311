#pragma once
#include <memory>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;
class Behaviour;

// A named object of a scene with an active flag, a layer, a tag, a Transform and the components it owns.
// Created through SceneObject::Create; destroyed at the end of the frame by Destroy.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    // A new object in the active scene (or under parent, in the parent's scene).
    static SceneObject* Create(std::string name = "SceneObject", Transform* parent = nullptr);
    // A new object in the given scene (under parent, which must belong to it); loaders stage scenes this way.
    static SceneObject* CreateIn(Scene& scene, std::string name, Transform* parent = nullptr);
    // Destroys the object with its children, or the component, at the end of the frame.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    // Now, without waiting for the end of the frame. Never from inside the object's own hooks.
    static void DestroyImmediate(SceneObject* object);

    std::string name;
    int layer = 0;
    std::string tag;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must be a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    // Takes ownership; Awake / OnEnable follow now if the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* c : transform_->children())
            c->sceneObject().GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->sceneObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // Batches of objects made together (scene loads, clones) wake only when the outermost batch ends,
    // so that every field and reference is in place before the first Awake.
    class ActivationBatch {
    public:
        ActivationBatch();
        ~ActivationBatch();
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;
    };

    // Engine internals.
    explicit SceneObject(std::string name);
    void ChangeParent(Transform* newParent);
    int RootIndex() const;
    void SetRootIndex(int index);
    void MoveToScene(Scene* target);
    // Runs the destruction of a pending object and its children (OnDisable, OnDestroy) and frees it.
    static void FlushDestroyed();
    // Objects that went active or inactive in the hierarchy since the program started (the benchmarks tell
    // frames where the scene changed from steady ones by it).
    static int64_t activeChanges();
    // Changes whenever what a scene search could find may have changed: an object made or freed, a component
    // added or removed, the hierarchy or its order changed, an object going active or inactive, a scene
    // loaded. Scene searches keep their last result while it stays the same.
    static int64_t structureChanges();
    static void NoteStructureChange();

private:
    friend class Scene;
    void RefreshActive(bool deliver);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void DestroyNow();
    void MarkDestroy();

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool waking_ = false;  // part of an open activation batch
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace Engine
