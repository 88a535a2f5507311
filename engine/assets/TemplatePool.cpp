/*
 * Keeps made instances of templates parked and inactive, so that a later request reuses one
 * instead of building it. Prewarm fills a pool, Take moves an instance out, Park moves it back,
 * and Adopt enrols a copy made elsewhere. They share one state: pools keyed by template path, and
 * a table from object id to pool, which still knows an instance while it is out in play. A pool is
 * usable only while its holder object lives.
 */
#include "engine/assets/TemplatePool.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

struct Pool {
    bool refused = false;
    // The kinds of accept that refused the template: another kind of caller may still pool it.
    std::vector<const std::type_info*> refusedBy;
    Ref<SceneObject> holder;
    std::vector<Ref<SceneObject>> parked;
    // The template root's own local placement, which a fresh copy starts from.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();
};

// The members point at the map's own values. unordered_map keeps these in place when it rehashes,
// so the pointers hold until a pool is erased; whoever erases one must drop its members too.
struct PoolState {
    std::unordered_map<std::string, Pool> pools;
    // Every instance a pool made or adopted, by its object id.
    std::unordered_map<uint64_t, Pool*> members;
    bool prewarming = false;
    bool resetHooked = false;
};

PoolState& State() {
    static PoolState s;
    if (!s.resetHooked) {
        // Set before the hook is added and left alone by Reset, so the hook is added once.
        s.resetHooked = true;
        FrameLoop::AddResetHook([] { TemplatePool::Reset(); });
    }
    return s;
}

// Index in the high half, generation in the low: index 5 with generation 2 gives 21474836482. The
// cast comes before the shift, since a 32-bit value cannot be shifted by 32.
uint64_t KeyOf(const SceneObject& o) { return (static_cast<uint64_t>(o.id().index) << 32) | o.id().generation; }

// Gives nullptr for a refused template as well as an unknown one. The holder may still be gone,
// which callers check.
Pool* Find(const TemplateRef& original) {
    auto& pools = State().pools;
    auto it = pools.find(original.path);
    return it == pools.end() || it->second.refused ? nullptr : &it->second;
}

void ParkIn(Pool& pool, SceneObject& instance) {
    instance.SetActive(false);
    instance.transform().SetParent(&pool.holder->transform(), false);
    pool.parked.emplace_back(&instance);
}

// A pool whose holder went with its scene starts again empty.
void ForgetIfGone(const std::string& path) {
    PoolState& s = State();
    auto it = s.pools.find(path);
    if (it == s.pools.end() || it->second.refused || it->second.holder) return;
    std::erase_if(s.members, [&](const auto& m) { return m.second == &it->second; });
    s.pools.erase(it);
}

}  // namespace

void TemplatePool::Prewarm(const TemplateRef& original, int count, const Accept& accept) {
    if (!original) return;
    PoolState& s = State();
    ForgetIfGone(original.path);
    auto found = s.pools.find(original.path);
    if (found != s.pools.end() && found->second.refused) {
        const auto& by = found->second.refusedBy;
        // target_type is the callable's C++ type, so two separate lambdas count as different kinds
        // even with the same body.
        if (std::any_of(by.begin(), by.end(), [&](const std::type_info* t) { return *t == accept.target_type(); })) return;
    }
    Pool* pool = found == s.pools.end() || found->second.refused ? nullptr : &found->second;
    // Dead references would count as parked and leave the pool short.
    if (pool) std::erase_if(pool->parked, [](const Ref<SceneObject>& r) { return !r; });
    const int have = pool ? static_cast<int>(pool->parked.size()) : 0;
    if (have >= count) return;

    // While this is set Take gives nothing, so Instantiate cannot hand back an instance already
    // parked here.
    s.prewarming = true;
    std::vector<SceneObject*> made;
    // With 3 parked and a count of 8, i runs from 3 to 7 and five are made.
    for (int i = have; i < count; ++i) {
        SceneObject* instance = Instantiate(original);
        if (!instance) break;
        if (!pool) {
            if (!accept(*instance)) {
                SceneObject::DestroyImmediate(instance);
                Pool& refusing = s.pools[original.path];
                refusing.refused = true;
                refusing.refusedBy.push_back(&accept.target_type());
                s.prewarming = false;
                return;
            }
            pool = &s.pools[original.path];
            pool->refused = false;
            pool->refusedBy.clear();
            pool->holder = SceneObject::Create(original.name() + " (Pool)");
            const Transform& t = instance->transform();
            pool->localPosition = t.localPosition();
            pool->localRotation = t.localRotation();
            pool->localScale = t.localScale();
        }
        made.push_back(instance);
    }
    s.prewarming = false;
    if (!pool) return;
    pool->parked.reserve(static_cast<size_t>(count) * 2);
    for (SceneObject* instance : made) {
        s.members[KeyOf(*instance)] = pool;
        ParkIn(*pool, *instance);
    }
}

SceneObject* TemplatePool::Take(const TemplateRef& original, const Vector3* position, const Quaternion* rotation,
                                Transform* parent) {
    Pool* pool = Find(original);
    if (!pool || !pool->holder || State().prewarming) return nullptr;
    SceneObject* instance = nullptr;
    // The latest parked goes first; references whose object is gone are dropped on the way.
    while (!pool->parked.empty() && !instance) {
        instance = pool->parked.back().get();
        pool->parked.pop_back();
    }
    if (!instance) return nullptr;
    Transform& t = instance->transform();
    t.SetParent(parent, false);
    t.SetLocalPosition(pool->localPosition);
    t.SetLocalRotation(pool->localRotation);
    t.SetLocalScale(pool->localScale);
    // A caller that gives a position must give a rotation too.
    if (position) t.SetPositionAndRotation(*position, *rotation);
    // Enabled last, so that whatever runs on enabling sees the final placement.
    instance->SetActive(true);
    return instance;
}

void TemplatePool::Adopt(const TemplateRef& original, SceneObject& instance) {
    Pool* pool = Find(original);
    if (!pool || !pool->holder) return;
    // Only recorded here: the instance is in use, and joins the parked ones when Park is called.
    State().members[KeyOf(instance)] = pool;
}

bool TemplatePool::Park(SceneObject& instance) {
    PoolState& s = State();
    auto it = s.members.find(KeyOf(instance));
    if (it == s.members.end()) return false;
    Pool& pool = *it->second;
    if (!pool.holder) {
        s.members.erase(it);
        return false;
    }
    // An instance parked twice must not be listed twice, or Take would hand it to two users.
    if (std::none_of(pool.parked.begin(), pool.parked.end(),
                     [&](const Ref<SceneObject>& r) { return r.get() == &instance; }))
        ParkIn(pool, instance);
    return true;
}

bool TemplatePool::prewarming() { return State().prewarming; }

bool TemplatePool::HasPool(const TemplateRef& original) {
    Pool* pool = Find(original);
    return pool && pool->holder;
}

int TemplatePool::ParkedCount(const TemplateRef& original) {
    Pool* pool = Find(original);
    if (!pool || !pool->holder) return 0;
    return static_cast<int>(std::count_if(pool->parked.begin(), pool->parked.end(),
                                          [](const Ref<SceneObject>& r) { return static_cast<bool>(r); }));
}

void TemplatePool::Reset() {
    PoolState& s = State();
    s.pools.clear();
    s.members.clear();
    s.prewarming = false;
}

}  // namespace Engine
