/*
 * Loads scenes whose components publish their object's transform into one shared TransformRef
 * asset, then reads the asset to see which one it points at. The asset stays while scenes come and
 * go, so each load has to replace the pointer left by the scene before.
 */
#include "game/data/TransformRefSubscriber.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "tests/game/data/DataBankTestSupport.h"

namespace TarvoGames::Internal::DataBank {
namespace {

using TransformRefSubscriberTest = DataBankSceneTest;

TEST_F(TransformRefSubscriberTest, TheLastPublisherCreatedWinsAndAReloadPointsAtTheNewScene) {
    world.AddFile("data/PlayerPoint.asset.json", R"({"type": "TransformRef"})");
    // Both objects publish to the same asset, and Second, listed after First, is the one whose
    // transform remains.
    const std::string scene = R"({"objects": [
      {"id": "a", "name": "First", "components": [{"type": "TransformRefSubscriber",
         "fields": {"transformRef": {"asset": "data/PlayerPoint.asset.json"}}}]},
      {"id": "b", "name": "Second", "components": [{"type": "TransformRefSubscriber",
         "fields": {"transformRef": {"asset": "data/PlayerPoint.asset.json"}}}]}
    ]})";
    LoadOrFail(scene);
    auto* ref = Engine::AssetDatabase::Load<TransformRef>("data/PlayerPoint.asset.json");
    ASSERT_NE(ref, nullptr);
    Engine::Transform* before = ref->transform.get();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->sceneObject().name, "Second");

    LoadOrFail(scene);
    // The same ref is read again, since the reload updates the asset in place. The earlier pointer
    // belonged to the replaced scene and is not used from here on.
    Engine::Transform* after = ref->transform.get();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, &world.Find("Second")->transform());
    EXPECT_EQ(after->sceneObject().scene(), &Engine::SceneManager::GetActiveScene());
}

TEST_F(TransformRefSubscriberTest, APublisherWithoutItsAssetDoesNotLoad) {
    // Leaving out the asset field makes the whole scene load fail, and the log names the field.
    EXPECT_FALSE(world.LoadScene(
        R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "TransformRefSubscriber"}]}]})"));
    EXPECT_TRUE(world.HasLine("transformRef"));
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
