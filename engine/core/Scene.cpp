/*
 * Holds the objects of one scene: objects_ owns them in no hierarchy order, while roots_ lists the
 * top ones in sibling order. SceneObject fills both lists, and Clear empties them by destroying
 * the last root until none is left.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Engine {

// "levels/Town.scene.json" gives "Town". The longer suffix is tried first, or ".json" would match
// and leave "Town.scene".
static std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const char* suffix : {".scene.json", ".json"}) {
        std::string s(suffix);
        if (n.size() > s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0) {
            n.resize(n.size() - s.size());
            break;
        }
    }
    return n;
}

Scene::Scene(std::string path, int buildIndex) : path_(std::move(path)), name_(NameOf(path_)), buildIndex_(buildIndex) {}

Scene::~Scene() { Clear(); }

void Scene::Walk(const std::function<void(SceneObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->transform().Walk([&](Transform& t) { visit(t.sceneObject()); });
}

void Scene::Clear() {
    while (!roots_.empty()) {
        SceneObject* last = roots_.back();
        SceneObject::DestroyImmediate(last);
        if (!roots_.empty() && roots_.back() == last) roots_.pop_back();  // it could not go; do not spin
    }
    objects_.clear();
    SceneObject::NoteStructureChange();
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

// Hands ownership to the caller, who frees the object or adopts it elsewhere; null when this scene
// does not own it. The root list is left to the caller.
std::unique_ptr<SceneObject> Scene::Release(SceneObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [object](auto& u) { return u.get() == object; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

}  // namespace Engine
