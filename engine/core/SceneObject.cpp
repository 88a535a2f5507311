/*
 * Creates scene objects, tells their behaviours when they wake, turn on, turn off and end, and
 * frees them. The scene owns its objects, while parent, child and root links are plain pointers,
 * so moving or freeing an object has to update both. Active state flows from parent to child in
 * RefreshActive, which calls Activate or Deactivate on the components. Destroy marks and queues,
 * and FlushDestroyed does the work later. Hooks can change the hierarchy in the middle of these
 * steps, which is why many loops go by index or through Ref.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine {

namespace {

// Work put off until FlushDestroyed or the end of the outermost ActivationBatch. The entries are
// Refs because a target may be destroyed before its turn comes.
struct Pending {
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<Component>> components;
    int batchDepth = 0;
    std::vector<Ref<SceneObject>> waking;
};

Pending& pendingDestroys() {
    static Pending p;
    return p;
}

// Lists parents before their children. DestroyNow walks the list backwards to free children first.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->sceneObject(), out);
}

}  // namespace

const std::string& Component::name() const { return owner_->name; }
Transform& Component::transform() const { return owner_->transform(); }
Component::~Component() = default;

SceneObject::SceneObject(std::string n) : name(std::move(n)) {
    // The Transform is made here and stays the first component; the destructor relies on that when
    // it removes the others from the back.
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
    NoteStructureChange();
}

SceneObject::~SceneObject() {
    // Components go in reverse order, the Transform last.
    while (components_.size() > 1) components_.pop_back();
    transform_->Detach();
    // Children still attached would otherwise keep a pointer to a freed parent.
    for (Transform* c : transform_->children_) {
        c->parent_ = nullptr;
        c->Changed();
    }
    components_.clear();
    NoteStructureChange();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    // A child is created in its parent's scene, which need not be the active one.
    Scene* scene = parent ? parent->sceneObject().scene_ : &SceneManager::GetActiveScene();
    return CreateIn(*scene, std::move(name), parent);
}

SceneObject* SceneObject::CreateIn(Scene& target, std::string name, Transform* parent) {
    assert((!parent || parent->sceneObject().scene_ == &target) && "CreateIn: the parent is in another scene");
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject* o = owned.get();
    Scene* scene = &target;
    auto& p = pendingDestroys();
    // While a batch is open the object is only queued, and waking_ holds back the hooks of
    // components added to it.
    if (p.batchDepth > 0) {
        o->waking_ = true;
        p.waking.emplace_back(o);
    }
    scene->Adopt(std::move(owned));
    scene->roots_.push_back(o);
    // Starts as an active root. ChangeParent then takes it out of the roots and turns it off if
    // the parent is inactive.
    o->activeInHierarchy_ = true;
    NoteStructureChange();
    if (parent) o->ChangeParent(parent);
    return o;
}

SceneObject::ActivationBatch::ActivationBatch() { ++pendingDestroys().batchDepth; }

SceneObject::ActivationBatch::~ActivationBatch() {
    auto& p = pendingDestroys();
    // Batches nest: only the end of the outermost one wakes the objects.
    if (--p.batchDepth > 0) return;
    // Objects created while waking others join the end of the list.
    for (size_t i = 0; i < p.waking.size(); ++i) {
        SceneObject* o = p.waking[i].get();
        if (!o) continue;
        o->waking_ = false;
        if (!o->activeInHierarchy_) continue;
        // The size is read on each turn because Awake may add components. An object that turns
        // itself off stops waking the rest.
        for (size_t k = 0; k < o->components_.size() && o->activeInHierarchy_; ++k) o->Activate(*o->components_[k]);
    }
    p.waking.clear();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component && "AddComponent: null component");
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    NoteStructureChange();
    // On an inactive object Awake waits until the object is first activated; on a waking one it
    // waits for the end of the batch.
    if (activeInHierarchy_ && !waking_) Activate(*c);
    return c;
}

// Can be called repeatedly: Awake comes once in a behaviour's life, and OnEnable once until the
// next OnDisable. Both flags are set before their hook runs, so a hook that leads back here does
// not run twice. Awake comes even to a disabled behaviour.
void SceneObject::Activate(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b || b->destroyPending()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        BehaviourRunner::Guard(*b, "Awake", [&] { b->Awake(); });
    }
    // Read after Awake, which may have disabled the behaviour or turned its object off.
    if (b->enabled_ && !b->enableDelivered_ && activeInHierarchy_) {
        b->enableDelivered_ = true;
        BehaviourRunner::Guard(*b, "OnEnable", [&] { b->OnEnable(); });
        BehaviourRunner::QueueStart(*b);
    }
}

void SceneObject::Deactivate(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    // Routines end with their object's activity, whether or not the behaviour is enabled.
    if (!activeInHierarchy_ || destroyPending_ || b->destroyPending()) b->StopAllRoutines();
    // OnDisable goes only to a behaviour that has had OnEnable, so the two stay paired.
    if (!b->enableDelivered_) return;
    b->enableDelivered_ = false;
    BehaviourRunner::Guard(*b, "OnDisable", [&] { b->OnDisable(); });
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(true);
}

namespace {
int64_t activeChangeCount = 0;
int64_t structureChangeCount = 0;
}  // namespace

int64_t SceneObject::activeChanges() { return activeChangeCount; }
int64_t SceneObject::structureChanges() { return structureChangeCount; }
// SceneManager::FindComponents keeps its last result until this count moves. A change to objects,
// components, parents or activity that skips this call would leave it returning an old list.
void SceneObject::NoteStructureChange() { ++structureChangeCount; }

// An object is active when its own flag is set and its parent is active. With an inactive parent,
// setting the child's flag changes nothing yet. When the result is unchanged the walk stops, since
// the children depend on it alone.
void SceneObject::RefreshActive(bool deliver) {
    Transform* parent = transform_->parent();
    bool now = activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    ++activeChangeCount;
    NoteStructureChange();
    // Shows after each hook whether the hook destroyed this very object, whose members must then
    // not be touched.
    Ref<SceneObject> self(this);
    // A waking object changes state without hooks; the end of the batch delivers them if it is
    // active by then.
    if (deliver && !waking_) {
        for (size_t i = 0; i < components_.size(); ++i) {
            if (activeInHierarchy_ != now) return;  // a hook flipped it back; that call finished the job
            if (now) Activate(*components_[i]);
            else Deactivate(*components_[i]);
            if (!self) return;
        }
    }
    // A copy, because hooks may add, move or destroy children. A child that has since gone to
    // another parent is skipped.
    std::vector<Ref<SceneObject>> children;
    children.reserve(transform_->children_.size());
    for (Transform* c : transform_->children_) children.emplace_back(&c->sceneObject());
    for (auto& c : children)
        if (SceneObject* o = c.get(); o && o->transform_->parent() == transform_) o->RefreshActive(deliver);
}

void SceneObject::ChangeParent(Transform* newParent) {
    // Leave the old place.
    if (transform_->parent_) transform_->Detach();
    else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    if (newParent) {
        Scene* target = newParent->sceneObject().scene_;
        if (target != scene_) MoveToScene(target);
        transform_->parent_ = newParent;
        newParent->children_.push_back(transform_);
        transform_->Changed();
    } else if (scene_) {
        scene_->roots_.push_back(this);
    }
    NoteStructureChange();
    // Comes last, since it reads the new parent and runs hooks, which should find the links
    // complete.
    RefreshActive(true);
}

void SceneObject::MoveToScene(Scene* target) {
    if (target == scene_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(*this, subtree);
    bool wasRoot = transform_->parent_ == nullptr;
    if (wasRoot && scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    // Only ownership changes hands; the objects stay where they are in memory, so pointers and
    // links to them hold. No hooks run.
    for (SceneObject* o : subtree) {
        auto owned = o->scene_->Release(o);
        target->Adopt(std::move(owned));
    }
    if (wasRoot) target->roots_.push_back(this);
    NoteStructureChange();
}

// 0 without a scene, and the number of roots when the object is not among them.
int SceneObject::RootIndex() const {
    if (!scene_) return 0;
    auto& r = scene_->roots_;
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void SceneObject::SetRootIndex(int index) {
    if (!scene_) return;
    auto& r = scene_->roots_;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Clamped after the object is taken out. With roots A, B, C, moving A to 5 leaves two, so the
    // index becomes 2 and the order B, C, A.
    index = std::clamp(index, 0, static_cast<int>(r.size()));
    r.insert(r.begin() + index, this);
    NoteStructureChange();
}

void SceneObject::MarkDestroy() {
    destroyPending_ = true;
    for (Transform* c : transform_->children_) c->sceneObject().MarkDestroy();
}

void SceneObject::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    // The whole subtree is marked at once, but only its top is queued, since DestroyNow collects
    // the rest. Destroying a marked child again does nothing.
    object->MarkDestroy();
    pendingDestroys().objects.emplace_back(object);
}

void SceneObject::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    assert(dynamic_cast<Transform*>(component) == nullptr && "Destroy: a Transform goes with its object");
    component->destroyPending_ = true;
    pendingDestroys().components.emplace_back(component);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
    if (object) object->DestroyNow();
}

// Works in passes over the whole subtree: OnDisable for the components, then OnDestroy for those
// that woke, then the freeing. A hook can thus still reach its siblings and children, unless
// another hook has destroyed them.
void SceneObject::DestroyNow() {
    std::vector<SceneObject*> subtree;
    CollectSubtree(*this, subtree);
    std::vector<Ref<Component>> comps;
    for (SceneObject* o : subtree) {
        // Set before any hook runs, so that Destroy called from one of them returns early, and
        // Deactivate knows to stop the routines.
        o->destroyPending_ = true;
        for (auto& c : o->components_) comps.emplace_back(c.get());
    }
    for (auto& r : comps)
        if (Component* c = r.get()) c->owner_->Deactivate(*c);
    for (auto& r : comps) {
        auto* b = dynamic_cast<Behaviour*>(r.get());
        if (b && b->awoken_) BehaviourRunner::Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    Ref<SceneObject> self(this);
    if (!self) return;
    // Children were collected parents first; free them children first.
    std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        SceneObject* o = it->get();
        if (!o) continue;
        Scene* s = o->scene_;
        if (!o->transform_->parent_ && s) {
            auto& roots = s->roots_;
            roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
        }
        auto owned = s ? s->Release(o) : nullptr;
        NoteStructureChange();
        // owned goes out of scope here and frees the object.
    }
}

void SceneObject::FlushDestroyed() {
    auto& p = pendingDestroys();
    // Destruction hooks may destroy more; keep going until nothing is left.
    while (!p.components.empty() || !p.objects.empty()) {
        // The list is moved out first, so that what hooks destroy goes into a fresh list for the
        // next round. Single components go before whole objects.
        auto comps = std::move(p.components);
        p.components.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            SceneObject* owner = c->owner_;
            owner->Deactivate(*c);
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_)
                BehaviourRunner::Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
            // OnDestroy may have destroyed the whole object at once, and this component with it.
            if (!r) continue;
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; });
            if (it != list.end()) list.erase(it);
            NoteStructureChange();
        }
        auto objs = std::move(p.objects);
        p.objects.clear();
        for (auto& r : objs)
            if (SceneObject* o = r.get()) o->DestroyNow();
    }
}

}  // namespace Engine
