/*
 * Keeps the list of enabled spring-bone chains and updates them from one frame hook. A chain
 * enters the list through Register, which also installs the hook, and leaves it through Unregister
 * or by being destroyed. Entries are never erased while the list may be walked: they become empty,
 * holes is set, and the end of the next update removes them. The frame loop's reset replaces the
 * list but keeps the hook.
 */
#include "engine/springbone/SpringBoneModule.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/springbone/SpringBoneChain.h"

namespace Engine {

namespace {

// The chains of one run, in the order they were enabled; holes marks destroyed ones still listed. The frame
// loop's reset rebuilds it.
struct ChainRun {
    std::vector<Ref<SpringBoneChain>> chains;
    bool holes = false;
};

// installed stays outside run so that a reset, which replaces run as a whole, does not make the
// next Install add the hooks a second time.
struct ChainList {
    bool installed = false;
    ChainRun run;
};

ChainList& chainList() {
    static ChainList l;
    return l;
}

}  // namespace

// The flag is set before the hooks are added and is not cleared again, so the hooks go in once per
// process however many chains register.
void SpringBoneModule::Install() {
    ChainList& l = chainList();
    if (l.installed) return;
    l.installed = true;
    FrameLoop::AddHook(FramePhase::SpringBones, HookOrder::SpringBoneUpdate, [] { Update(); });
    FrameLoop::AddResetHook([] {
        chainList().run = ChainRun{};
    });
}

bool SpringBoneModule::installed() { return chainList().installed; }

// Walks by index and reads the size again on each pass, because an update may append chains and so
// move the vector's storage; an iterator would not survive that.
void SpringBoneModule::Update() {
    ChainList& l = chainList();
    float dt = Time::deltaTime();
    // Chains enabled during the loop (by a collider's handler) join at the end and run from this frame on.
    for (size_t i = 0; i < l.run.chains.size(); ++i) {
        SpringBoneChain* chain = l.run.chains[i].get();
        if (!chain) {
            l.run.holes = true;
            continue;
        }
        if (!chain->isActiveAndEnabled()) continue;
        Guarded({"spring bone update", chain->sceneObject().name}, [&] { chain->UpdateChain(dt); });
    }
    // Removal waits until the walk is over, as erasing earlier would shift the entries behind the
    // hole and make the loop skip one. The order of the remaining chains is kept.
    if (l.run.holes) {
        std::erase_if(l.run.chains, [](const Ref<SpringBoneChain>& c) { return !c; });
        l.run.holes = false;
    }
}

// Registering a listed chain again changes nothing, so it is not updated twice a frame. A chain
// that was unregistered finds only its emptied entry, which does not match, and joins at the end:
// disabling and enabling a chain moves it behind the others.
void SpringBoneModule::Register(SpringBoneChain& chain) {
    Install();
    for (const auto& c : chainList().run.chains)
        if (c == &chain) return;
    chainList().run.chains.push_back(Ref<SpringBoneChain>(&chain));
}

void SpringBoneModule::Unregister(SpringBoneChain& chain) {
    // Emptied in place: the list may be being walked.
    for (auto& c : chainList().run.chains)
        if (c == &chain) {
            c.Reset();
            chainList().run.holes = true;
        }
}

// Counts entries rather than taking the list's size, since holes stay listed until the next
// update.
int SpringBoneModule::chainCount() {
    int n = 0;
    for (const auto& c : chainList().run.chains) n += c ? 1 : 0;
    return n;
}

// The strings are the names by which the registry knows the types and members, so renaming a C++
// member need not change them. Of the chain's methods only UpdateParameters and ResetParticles are
// registered; Rebuild is not.
void SpringBoneModule::RegisterTypes(TypeRegistry& r) {
    r.AddRecord<SpringBoneCurve>("Engine::SpringBoneCurve").Field("keys", &SpringBoneCurve::keys);
    r.Add<SpringBoneCollider, Behaviour>("Engine::SpringBoneCollider").Abstract();
    r.Add<SpringBoneChain, Behaviour>("Engine::SpringBoneChain")
        .Field("root", &SpringBoneChain::root)
        .Field("damping", &SpringBoneChain::damping)
        .Field("dampingDistribution", &SpringBoneChain::dampingDistribution)
        .Field("elasticity", &SpringBoneChain::elasticity)
        .Field("elasticityDistribution", &SpringBoneChain::elasticityDistribution)
        .Field("stiffness", &SpringBoneChain::stiffness)
        .Field("stiffnessDistribution", &SpringBoneChain::stiffnessDistribution)
        .Field("inertia", &SpringBoneChain::inertia)
        .Field("inertiaDistribution", &SpringBoneChain::inertiaDistribution)
        .Field("radius", &SpringBoneChain::radius)
        .Field("radiusDistribution", &SpringBoneChain::radiusDistribution)
        .Field("gravity", &SpringBoneChain::gravity)
        .Field("endOffset", &SpringBoneChain::endOffset)
        .Field("updateRate", &SpringBoneChain::updateRate)
        .Field("colliders", &SpringBoneChain::colliders)
        .Method("UpdateParameters", &SpringBoneChain::UpdateParameters)
        .Method("ResetParticles", &SpringBoneChain::ResetParticles);
}

}  // namespace Engine
