/*
 * Checks that each listed type name resolves in the registry once the whip scene's types are
 * registered, that the registry's own completeness check reports no problem, and that a method
 * named by data bindings is found on the controller.
 */
#include "game/whip/WhipModule.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TypeRegistry.h"
#include "tests/game/whip/WhipTestSupport.h"

namespace WhipTests {
namespace {

TEST(WhipModuleTest, EveryTypeIsFoundByNameAndNamesOnlyRegisteredTypes) {
    Engine::TestWorld world;
    RegisterAndInstall();
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    for (const char* name : {"WhipController", "Whippable", "WhipBone", "BoneColliderBase", "BoneCollider",
                             "BonePlaneCollider", "PuppetManager", "ParticleSpawner", "Rotator", "Quit",
                             "TarvoGames::VURUtilities", "TarvoGames::PoolManager", "TarvoGames::PoolableComponent",
                             "TarvoGames::PoolableParticle", "TarvoGames::PoolableObject"}) {
        std::string why;
        EXPECT_NE(r.FindByName(name, &why), nullptr) << name << ": " << why;
    }
    for (const std::string& problem : r.CheckComplete()) ADD_FAILURE() << problem;
    // What data calls on the controller.
    std::vector<const Engine::MemberInfo*> methods;
    r.FindByName("WhipController")->FindMethods("OnWhipHold", methods);
    // A single match means that a binding which gives only the name "OnWhipHold", like the rig's
    // HoldListener, has no overload to choose between.
    EXPECT_EQ(methods.size(), 1u);
}

}  // namespace
}  // namespace WhipTests
