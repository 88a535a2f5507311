/*
 * Checks that the animation kinds are registered by name and that a group of managers loaded from
 * scene data works as one. The loaded group refers to two other managers, gives them its time and
 * calls one of them when it ends. The types have to be registered before the scene is loaded,
 * because the data names them.
 */
#include "game/ui/UiAnimationModule.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/ui/AnimationManager.h"
#include "game/ui/MultiAnimation.h"
#include "tests/support/TestWorld.h"

namespace TarvoGames::UI {
namespace {

TEST(UiAnimationModule, EveryKindIsFoundByNameAndAManagerWithAGroupLoadsFromData) {
    Engine::TestWorld world;
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    UiAnimationModule::RegisterTypes(r);
    for (const char* name : {"AnimationManager", "BasicAnimation", "ScaleAnimation", "ClipAnimation", "TimelineAnimation",
                             "ParticleAnimation", "MultiAnimation", "SequencedAnimation", "BasicAnimationController",
                             "MinMax", "Timeline", "TimelineDirector"}) {
        std::string why;
        EXPECT_NE(r.FindByName(name, &why), nullptr) << name << ": " << why;
    }
    // Each problem the registry reports is a failure of its own, so one run lists them together.
    for (const std::string& problem : r.CheckComplete()) ADD_FAILURE() << problem;

    ASSERT_TRUE(world.LoadScene(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "AnimationManager", "fields": {"startNormalisedTime": 1}}]},
      {"id": "fx", "name": "Fx", "components": [{"type": "AnimationManager", "fields": {
        "animationType": {"type": "ParticleAnimation"}}}]},
      {"id": "g", "name": "Group", "components": [{"type": "AnimationManager", "fields": {
        "animationType": {"type": "MultiAnimation", "fields": {"animations": [
          {"ref": "a", "component": "AnimationManager"}, {"ref": "fx", "component": "AnimationManager"}]}},
        "OnAnimationEnd": [{"target": {"ref": "a", "component": "AnimationManager"}, "method": "PlayBackwards"}]}}]}
    ]})")) << world.AllLines();
    auto* group = world.Find("Group")->GetComponent<AnimationManager>();
    ASSERT_NE(group, nullptr);
    auto* multi = dynamic_cast<MultiAnimation*>(group->animationType.get());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->animations.size(), 2u);
    // A adds no duration and Fx lasts 5 seconds, so the longest child decides.
    EXPECT_FLOAT_EQ(group->Duration(), 5.0f) << "a default particle system's cycle";
    // A asked for a start at 1, but the group's start at 0 is what counts.
    EXPECT_FALSE(world.Find("A")->activeSelf()) << "the group's start time reaches its children";
    group->Play();
    world.StepSeconds(3);
    EXPECT_TRUE(world.Find("A")->activeSelf()) << "a child of no duration follows the group's own time";
    // That makes 5.1 seconds in all, just past the end, where the callback plays A backwards.
    world.StepSeconds(2.1);
    EXPECT_FALSE(world.Find("A")->activeSelf()) << "the group's end callback hid it";
}

}  // namespace
}  // namespace TarvoGames::UI
