/*
 * Describes the whip types to the engine's type registry, giving each a name, a base and the
 * members reachable by name. Everything happens in one pass over the registry. Base types come
 * before the types derived from them, and the collider enumerations come before the colliders. The
 * registry works from this hand-written list, so a new behaviour or field has to be added here as
 * well as in its class.
 */
#include "game/whip/WhipModule.h"

#include "engine/core/TypeRegistry.h"
#include "game/whip/BoneCollider.h"
#include "game/whip/BoneColliderBase.h"
#include "game/whip/BonePlaneCollider.h"
#include "game/whip/DestrucibleWhippable.h"
#include "game/whip/Lever.h"
#include "game/whip/ParticleSpawner.h"
#include "game/whip/HitStop.h"
#include "game/whip/PoolManager.h"
#include "game/whip/PoolableComponent.h"
#include "game/whip/PoolableObject.h"
#include "game/whip/PoolableParticle.h"
#include "game/whip/PuppetManager.h"
#include "game/whip/Quit.h"
#include "game/whip/Rotator.h"
#include "game/whip/VURUtilities.h"
#include "game/whip/WhipBone.h"
#include "game/whip/WhipController.h"
#include "game/whip/Whippable.h"

using Engine::Behaviour;
using Engine::TypeRegistry;

// The calls chained after an Add describe that one type, and Required marks the field just before
// it. Member pointers are checked by the compiler, but the name strings are not: renaming a member
// leaves its string as it was, and a misspelt string still builds.
void WhipModule::RegisterTypes(TypeRegistry& r) {
    using Direction = BoneColliderBase::Direction;
    using Bound = BoneColliderBase::Bound;
    // Names are paired with enumerators explicitly, so reordering the enumeration does not shift
    // them.
    r.AddEnum<Direction>("BoneColliderBase::Direction", {{"X", Direction::X}, {"Y", Direction::Y}, {"Z", Direction::Z}});
    r.AddEnum<Bound>("BoneColliderBase::Bound", {{"Outside", Bound::Outside}, {"Inside", Bound::Inside}});

    // The fields shared by both collider types are listed once, on the abstract base. Its own base
    // belongs to the engine, which is why the engine's modules must register first.
    r.Add<BoneColliderBase, Engine::SpringBoneCollider>("BoneColliderBase")
        .Abstract()
        .Field("m_Direction", &BoneColliderBase::m_Direction)
        .Field("m_Center", &BoneColliderBase::m_Center)
        .Field("m_Bound", &BoneColliderBase::m_Bound);
    // Radius and height go through a getter and a setter, so writing them by name runs SetRadius
    // or SetHeight. The base's fields above are plain member pointers with no such step.
    r.Add<BoneCollider, BoneColliderBase>("BoneCollider")
        .Field("m_Radius", &BoneCollider::radius, &BoneCollider::SetRadius)
        .Field("m_Height", &BoneCollider::height, &BoneCollider::SetHeight);
    // Adds no fields to those of the base.
    r.Add<BonePlaneCollider, BoneColliderBase>("BonePlaneCollider");
    // Freeze and SlowMotion are passed as bare pointers, which works while each has a single
    // signature. An added overload would be ambiguous here and need a cast, as Whip does below.
    r.Add<HitStop, Behaviour>("HitStop")
        .Field("freezeSeconds", &HitStop::freezeSeconds)
        .Field("slowMotionSeconds", &HitStop::slowMotionSeconds)
        .Field("slowMotionScale", &HitStop::slowMotionScale)
        .Method("Freeze", &HitStop::Freeze)
        .Method("SlowMotion", &HitStop::SlowMotion);
    // RuntimeField separates state and references that are not tuned from the settings listed with
    // Field; bonePositions, poolRoot and ragdollRbs are treated the same way.
    r.Add<WhipBone, Behaviour>("WhipBone").RuntimeField("_dynamicCollider", &WhipBone::_dynamicCollider);

    // The unmarked references may stay empty: the controller checks onInputReleased and dragData
    // before use, and leverEnd matters only in lever mode. CanWhip and Lever have setters, while
    // LastBone and Bones are given a getter only. LastBone hands out the Ref instead of the raw
    // pointer its C++ accessor returns. Both Whip overloads share one name and differ by
    // parameter, so the casts pick the signature. ResetWhipPosition and SetWhipParameters are not
    // listed and are reached from C++ only.
    r.Add<WhipController, Behaviour>("WhipController")
        .Field("whipControllerRef", &WhipController::whipControllerRef)
        .Required()
        .Field("lastBone", &WhipController::lastBone)
        .Required()
        .Field("sensitivity", &WhipController::sensitivity)
        .Field("anglePullingBack", &WhipController::anglePullingBack)
        .Field("angleWhip", &WhipController::angleWhip)
        .Field("timePullingBack", &WhipController::timePullingBack)
        .Field("timeWhiping", &WhipController::timeWhiping)
        .Field("timeComingBack", &WhipController::timeComingBack)
        .Field("easePullingback", &WhipController::easePullingback)
        .Field("easeWhip", &WhipController::easeWhip)
        .Field("easeComingBack", &WhipController::easeComingBack)
        .Field("inputPressed", &WhipController::inputPressed)
        .Required()
        .Field("onInputReleased", &WhipController::onInputReleased)
        .Field("dragData", &WhipController::dragData)
        .Field("leverEnd", &WhipController::leverEnd)
        .Field("multipleWhippingAnimation", &WhipController::multipleWhippingAnimation)
        .Field("whipOnClick", &WhipController::whipOnClick)
        .Property("CanWhip", &WhipController::CanWhip, &WhipController::SetCanWhip)
        .Property("Lever", &WhipController::Lever, &WhipController::SetLever)
        .Property("LastBone", [](WhipController& w) { return w.lastBone; })
        .Property("Bones", [](WhipController& w) { return w.Bones(); })
        .Method("Whip", static_cast<void (WhipController::*)()>(&WhipController::Whip))
        .Method("Whip", static_cast<void (WhipController::*)(Engine::Vector3)>(&WhipController::Whip))
        .Method("OnWhipSlap", &WhipController::OnWhipSlap)
        .Method("OnWhipHold", &WhipController::OnWhipHold)
        .Method("OnInGameEnter", &WhipController::OnInGameEnter);

    // Comes before Lever and DestrucibleWhippable, which build on it. decalTransformRef is not
    // required, since Interact simply skips the decal without it. The contact handler is not
    // listed because Awake subscribes it directly on the collider.
    r.Add<Whippable, Behaviour>("Whippable")
        .Field("whipControllerRef", &Whippable::whipControllerRef)
        .Required()
        .Field("hitFX", &Whippable::hitFX)
        .Required()
        .Field("cameraShake", &Whippable::cameraShake)
        .Field("inputPressed", &Whippable::inputPressed)
        .Required()
        .Field("onWhipSlap", &Whippable::onWhipSlap)
        .Field("onWhipHold", &Whippable::onWhipHold)
        .Field("holdable", &Whippable::holdable)
        .Field("decalTransformRef", &Whippable::decalTransformRef)
        .Method("OnInputReleased", &Whippable::OnInputReleased);
    // Lists only what Lever adds; the inherited fields are in the Whippable entry above. This
    // sensitivity is a separate value from the controller's field of the same name.
    r.Add<Lever, Whippable>("Lever")
        .Field("leverHandle", &Lever::leverHandle)
        .Required()
        .Field("onActivated", &Lever::onActivated)
        .Field("dragData", &Lever::dragData)
        .Required()
        .Field("sensitivity", &Lever::sensitivity)
        .Field("onInputReleased", &Lever::onInputReleased)
        .Field("onWin", &Lever::onWin)
        .Field("leverTip", &Lever::leverTip)
        .Required()
        .RuntimeField("bonePositions", &Lever::bonePositions)
        .Method("Activate", &Lever::Activate);
    // explosionForce is the only addition to the Whippable fields.
    r.Add<DestrucibleWhippable, Whippable>("DestrucibleWhippable")
        .Field("explosionForce", &DestrucibleWhippable::explosionForce);

    // CancelDelays needs no instance, hence StaticMethod. Delay is left out, so delays can be
    // started from C++ only. From here to PoolManager the names carry their namespace, and any
    // lookup by name must include it.
    r.Add<TarvoGames::VURUtilities, Behaviour>("TarvoGames::VURUtilities")
        .StaticMethod("CancelDelays", &TarvoGames::VURUtilities::CancelDelays);
    // Must precede the two poolable types below, which name it as their base.
    r.Add<TarvoGames::PoolableComponent, Behaviour>("TarvoGames::PoolableComponent")
        .Field("parentToPool", &TarvoGames::PoolableComponent::parentToPool)
        .RuntimeField("poolRoot", &TarvoGames::PoolableComponent::poolRoot);
    r.Add<TarvoGames::PoolableParticle, TarvoGames::PoolableComponent>("TarvoGames::PoolableParticle");
    r.Add<TarvoGames::PoolableObject, TarvoGames::PoolableComponent>("TarvoGames::PoolableObject");
    // A manager built by TarvoPool::Spawn gets only its Template set there; preload and capacity
    // keep the class defaults.
    r.Add<TarvoGames::PoolManager, Behaviour>("TarvoGames::PoolManager")
        .Field("Template", &TarvoGames::PoolManager::Template)
        .Field("preload", &TarvoGames::PoolManager::preload)
        .Field("capacity", &TarvoGames::PoolManager::capacity);

    // None of the fifteen body part fields is marked Required, so an unset one is not flagged by
    // this entry. Puppet is wrapped in a Ref and has no setter. Ragdollize comes with and without
    // a bool, told apart by the casts.
    r.Add<PuppetManager, Behaviour>("PuppetManager")
        .Field("hips", &PuppetManager::hips)
        .Field("rightUpLeg", &PuppetManager::rightUpLeg)
        .Field("rightKnee", &PuppetManager::rightKnee)
        .Field("rightFoot", &PuppetManager::rightFoot)
        .Field("leftUpLeg", &PuppetManager::leftUpLeg)
        .Field("leftKnee", &PuppetManager::leftKnee)
        .Field("leftFoot", &PuppetManager::leftFoot)
        .Field("middleSpine", &PuppetManager::middleSpine)
        .Field("head", &PuppetManager::head)
        .Field("rightUpperArm", &PuppetManager::rightUpperArm)
        .Field("rightElbow", &PuppetManager::rightElbow)
        .Field("rightHand", &PuppetManager::rightHand)
        .Field("leftUpperArm", &PuppetManager::leftUpperArm)
        .Field("leftElbow", &PuppetManager::leftElbow)
        .Field("leftHand", &PuppetManager::leftHand)
        .RuntimeField("ragdollRbs", &PuppetManager::ragdollRbs)
        .Property("Puppet", [](PuppetManager& m) { return Engine::Ref<Engine::Puppet>(m.Puppet()); })
        .Method("Ragdollize", static_cast<void (PuppetManager::*)()>(&PuppetManager::Ragdollize))
        .Method("Ragdollize", static_cast<void (PuppetManager::*)(bool)>(&PuppetManager::Ragdollize))
        .Method("SetCanGetUp", &PuppetManager::SetCanGetUp);

    // Both Spawn overloads share a name: one takes a position, the other nothing.
    r.Add<ParticleSpawner, Behaviour>("ParticleSpawner")
        .Field("particleTemplate", &ParticleSpawner::particleTemplate)
        .Method("Spawn", static_cast<void (ParticleSpawner::*)()>(&ParticleSpawner::Spawn))
        .Method("Spawn", static_cast<void (ParticleSpawner::*)(Engine::Vector3)>(&ParticleSpawner::Spawn));
    // The speed defaults to 0, so a Rotator stands still until this field is set.
    r.Add<Rotator, Behaviour>("Rotator").Field("rotationSpeed", &Rotator::rotationSpeed);
    // Has no settings; the entry just makes the type known by name.
    r.Add<Quit, Behaviour>("Quit");
}
