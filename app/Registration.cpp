/*
 * Fills the process-wide TypeRegistry in one fixed sequence: the engine's modules listed here,
 * then the modules the build generated a list for. Runner calls it before booting, validating data
 * or listing the debuggables, as those steps work from the registered types.
 */
#include "app/Registration.h"

#include "app/RegisteredModules.h"
#include "engine/animation/AnimationModule.h"
#include "engine/assets/AssetsModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/effects/EffectsModule.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ragdoll/RagdollModule.h"
#include "engine/render/RenderModule.h"
#include "engine/spline/SplineModule.h"
#include "engine/springbone/SpringBoneModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"

namespace App {

using namespace Engine;

void RegisterAllTypes() {
    // The same instance that Validate later asks for incomplete types. The order of the calls
    // below is the order of registration, so a new engine module goes after the ones it depends
    // on.
    TypeRegistry& r = TypeRegistry::Instance();
    // Engine modules, in dependency order.
    CoreModule::RegisterTypes(r);
    AssetsModule::RegisterTypes(r);
    PhysicsModule::RegisterTypes(r);
    TweenModule::RegisterTypes(r);
    SpringBoneModule::RegisterTypes(r);
    SplineModule::RegisterTypes(r);
    AnimationModule::RegisterTypes(r);
    ParticlesModule::RegisterTypes(r);
    EffectsModule::RegisterTypes(r);
    RagdollModule::RegisterTypes(r);
    AudioModule::RegisterTypes(r);
    RenderModule::RegisterTypes(r);
    UiModule::RegisterTypes(r);
    // Then the console's and the game's, as the build found them (each module's CMakeLists.txt names its order).
    RegisterModuleTypes(r);
}

}  // namespace App
