/*
 * Registers the runner mode's components with the type registry, and hooks the mode into the
 * engine: a scene-loaded listener that fills object pools, and a bot for scenes with a WrPlayer.
 * The pools are sized from fields of the runners and walls found in the scene, so they are filled
 * after a load and not at installation. WrPlayer::Cut later draws on them by way of Instantiate.
 */
#include "game/modes/wr/WrModule.h"

#include <algorithm>

#include "engine/assets/TemplatePool.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Autoplay.h"
#include "game/modes/wr/WrAutoplay.h"
#include "game/modes/wr/WrAnimator.h"
#include "game/modes/wr/WrCollectible.h"
#include "game/modes/wr/WrFinishLine.h"
#include "game/modes/wr/WrPlayer.h"
#include "game/modes/wr/WrSaw.h"
#include "game/modes/wr/WrWall.h"
#include "game/modes/wr/WrWhipBone.h"

using Engine::Behaviour;

namespace {

// A cut ejects at most one collectible per segment: each runner's cut-off collectibles are made at the
// level's load, as many as its whip has segments, so that a cut in play takes them from their pool.
// A wall is slapped maxHealth times within the life of one hit effect: where the level's effects have a pool,
// the wall's hit effect gets one copy per slap, and a spare.
void PrewarmPools(Engine::Scene&) {
    for (WrPlayer* player : Engine::SceneManager::FindComponents<WrPlayer>()) {
        // Without a template there is nothing to copy; WrPlayer::Cut reports it when a cut needs
        // one.
        if (!player->collectibleTemplate) continue;
        // The test looks for the WrCollectible on the copy's root that Cut needs in order to eject
        // it. A whip of 10 segments asks for 10 copies.
        Engine::TemplatePool::Prewarm(player->collectibleTemplate, static_cast<int>(player->whipBones.size()),
                                      [](Engine::SceneObject& copy) { return copy.GetComponent<WrCollectible>() != nullptr; });
    }
    for (WrWall* wall : Engine::SceneManager::FindComponents<WrWall>()) {
        // Effects without a pool are left alone: this loop enlarges pools and starts none.
        if (!Engine::TemplatePool::HasPool(wall->hitFX)) continue;
        // maxHealth 3 asks for 4 copies; a negative value counts as 0 and asks for 1.
        Engine::TemplatePool::Prewarm(wall->hitFX, std::max(wall->maxHealth, 0) + 1,
                                      [](Engine::SceneObject&) { return false; });  // tops up only
    }
}

}  // namespace

void WrModule::RegisterTypes(Engine::TypeRegistry& r) {
    // ID can be set by name, but WrPlayer::Start overwrites it with the bone's index in whipBones.
    r.Add<WrWhipBone, Behaviour>("WrWhipBone")
        .Property("ID", &WrWhipBone::ID, &WrWhipBone::SetID)
        .Method("SetActive", &WrWhipBone::SetActive);
    // The order of whipBones matters: the index decides which segments show at a given length and
    // becomes the bone's ID. nbStacks is read-only here, as it changes through Grow and Cut.
    r.Add<WrPlayer, Behaviour>("WrPlayer")
        .Field("walkingDamping", &WrPlayer::walkingDamping)
        .Field("walkingElasticity", &WrPlayer::walkingElasticity)
        .Field("whippingDamping", &WrPlayer::whippingDamping)
        .Field("whippingElasticity", &WrPlayer::whippingElasticity)
        .Field("speed", &WrPlayer::speed)
        .Field("sensitivity", &WrPlayer::sensitivity)
        .Field("xLimit", &WrPlayer::xLimit)
        .Field("minWhipLength", &WrPlayer::minWhipLength)
        .Field("wallLayerMask", &WrPlayer::wallLayerMask)
        .Field("collectibleTemplate", &WrPlayer::collectibleTemplate)
        .Required()
        .Field("whipBones", &WrPlayer::whipBones)
        .Property("nbStacks", &WrPlayer::nbStacks)
        .Method("OnInGameEnter", &WrPlayer::OnInGameEnter)
        .Method("OnInGameExit", &WrPlayer::OnInGameExit)
        .Method("Grow", &WrPlayer::Grow)
        .Method("Cut", &WrPlayer::Cut);
    r.Add<WrCollectible, Behaviour>("WrCollectible")
        .Field("collectionFX", &WrCollectible::collectionFX)
        .Required()
        .Property("active", &WrCollectible::active)
        .Method("Eject", &WrCollectible::Eject);
    r.Add<WrWall, Whippable>("WrWall")
        .Field("maxHealth", &WrWall::maxHealth)
        .Field("wallNonPhysic", &WrWall::wallNonPhysic)
        .Required()
        .Field("wallPhysic", &WrWall::wallPhysic)
        .Required()
        .Field("crack", &WrWall::crack)
        .Required()
        .Field("destroyFx", &WrWall::destroyFx)
        .Required()
        .Field("materials", &WrWall::materials)
        .Field("cracksMeshRenderer", &WrWall::cracksMeshRenderer)
        .Required()
        .Property("currentHealth", &WrWall::currentHealth)
        .Method("TakeDamage", &WrWall::TakeDamage)
        .Method("DestroyWall", &WrWall::DestroyWall);
    r.Add<WrSaw, Behaviour>("WrSaw");
    r.Add<WrAnimator, Behaviour>("WrAnimator")
        .Field("whipControllerRef", &WrAnimator::whipControllerRef)
        .Required()
        .Method("SetCanWhipTrue", &WrAnimator::SetCanWhipTrue)
        .Method("SetCanWhipFalse", &WrAnimator::SetCanWhipFalse);
    // Neither field is Required: with no confetti set, the finish line still runs its listeners.
    r.Add<WrFinishLine, Behaviour>("WrFinishLine")
        .Field("onTriggerEnter", &WrFinishLine::onTriggerEnter)
        .Field("confettis", &WrFinishLine::confettis);
}

void WrModule::Install() {
    // A second call must do nothing: another listener would run PrewarmPools twice at each load,
    // and the bot would be registered again.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::SceneManager::AddSceneLoadedListener(PrewarmPools);
    Engine::Autoplay::Register({"runner", [] { return !Engine::SceneManager::FindComponents<WrPlayer>().empty(); },
                                [] { WrAutoplay::Install(); }});
}
