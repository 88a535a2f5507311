/*
 * Supplies the types that the data tests name in JSON, and the recording members by which those
 * tests see what happened. RegisterTypes decides what data can reach: a member added with Field
 * can be set from a file and is carried over to copies, while one left out is run-time state that
 * starts fresh. A new data member therefore needs both its declaration and its Field line. Call
 * RegisterTypes before loading anything that uses these names.
 */
#pragma once
// Registered types the data tests load: an asset, a component with a field of every kind, polymorphic steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/CoreModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace Engine::DataTests {

enum class Mood { Calm, Angry };

struct Range {
    float min = 0, max = 1;
};

class Flag : public Asset {
public:
    bool m_editorValue = false;
    int onLoadedCalls = 0;
    bool valueWhenLoaded = false;
    // The names of the flags enabled so far, in order, over the whole test program.
    static inline std::vector<std::string> enabled;
    void OnLoaded() override {
        ++onLoadedCalls;
        // A snapshot taken at load time: it is true only if the data had already been applied when
        // this ran.
        valueWhenLoaded = m_editorValue;
        // The list is static and is not cleared here, so entries from earlier tests in the same
        // run stay in it.
        enabled.push_back(name());
    }
};

class Score : public Asset {
public:
    int total = 0;
    void Add(int n) { total += n; }
};

class IHittable {
public:
    virtual ~IHittable() = default;
    virtual void Hit() = 0;
};

// The virtual destructor lets a unique_ptr<IStep> delete the derived step correctly, and it also
// makes the type polymorphic, which dynamic_cast needs.
struct IStep {
    virtual ~IStep() = default;
};
struct WaitStep : IStep {
    float seconds = 0;
};
struct SayStep : IStep {
    std::string text;
};

class Enemy : public Behaviour, public IHittable {
public:
    float ejectionForce = 5;
    int health = 3;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::white();
    Range range;
    Ref<Transform> home;
    Ref<Enemy> buddy;
    Ref<SceneObject> marker;
    // Not owned: the asset is shared, so several enemies may hold the same pointer.
    Flag* flag = nullptr;
    TemplateRef hitFX;
    std::vector<Ref<Enemy>> group;
    std::vector<std::unique_ptr<IStep>> steps;
    std::unique_ptr<IStep> first;
    CallbackList<> onDeath;
    CallbackList<int> onScore;
    // run time
    int _hits = 0;
    std::vector<std::string> _heard;
    // Stays at -1 when Awake finds no buddy, which no health value used in the tests can be
    // mistaken for.
    int _awakeBuddyHealth = -1;

    void Awake() override {
        if (buddy) _awakeBuddyHealth = buddy->health;
    }
    void Hit() override { ++_hits; }
    void Die() { onDeath.Invoke(); }
    void Hear(const std::string& s) { _heard.push_back(s); }
    void HearInt(int n) { _heard.push_back("int " + std::to_string(n)); }
    void Ping() { _heard.push_back("ping"); }
    // Adds up the lengths without storing the text, so the method itself allocates nothing, unlike
    // Hear.
    void Measure(const std::string& s) { _measured += s.size(); }
    size_t _measured = 0;
};

// Both references are registered as required, so a Guard in data that leaves one out is
// incomplete.
class Guard : public Behaviour {
public:
    Ref<Enemy> target;
    Flag* flag = nullptr;
};

inline void RegisterTypes() {
    auto& r = TypeRegistry::Instance();
    // The core types come first, since the registrations below build on Asset and Behaviour.
    CoreModule::RegisterTypes(r);
    r.AddEnum<Mood>("DataTests::Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.AddRecord<Range>("DataTests::Range").Field("min", &Range::min).Field("max", &Range::max);
    r.Add<Flag, Asset>("DataTests::Flag").Field("m_editorValue", &Flag::m_editorValue);
    r.Add<Score, Asset>("DataTests::Score").Field("total", &Score::total).Method("Add", &Score::Add);
    // Hit is registered on the interface and not again on Enemy. Data can still name it with Enemy
    // as the component, because Enemy lists IHittable among its bases.
    r.Add<IHittable>("DataTests::IHittable").Abstract().Method("Hit", &IHittable::Hit);
    r.Add<IStep>("DataTests::IStep").Abstract();
    r.Add<WaitStep, IStep>("DataTests::WaitStep").Field("seconds", &WaitStep::seconds);
    r.Add<SayStep, IStep>("DataTests::SayStep").Field("text", &SayStep::text);
    r.Add<Enemy, Behaviour, IHittable>("DataTests::Enemy")
        .Field("ejectionForce", &Enemy::ejectionForce)
        .Field("health", &Enemy::health)
        .Field("label", &Enemy::label)
        .Field("mood", &Enemy::mood)
        .Field("offset", &Enemy::offset)
        .Field("turn", &Enemy::turn)
        .Field("tint", &Enemy::tint)
        .Field("range", &Enemy::range)
        .Field("home", &Enemy::home)
        .Field("buddy", &Enemy::buddy)
        .Field("marker", &Enemy::marker)
        .Field("flag", &Enemy::flag)
        .Field("hitFX", &Enemy::hitFX)
        .Field("group", &Enemy::group)
        .Field("steps", &Enemy::steps)
        .Field("first", &Enemy::first)
        .Field("onDeath", &Enemy::onDeath)
        .Field("onScore", &Enemy::onScore)
        .Method("Die", &Enemy::Die)
        .Method("Hear", &Enemy::Hear)
        .Method("HearInt", &Enemy::HearInt)
        .Method("Ping", &Enemy::Ping)
        .Method("Measure", &Enemy::Measure);
    // Required applies to the field just before it, so it is written once after target and once
    // after flag.
    r.Add<Guard, Behaviour>("DataTests::Guard").Field("target", &Guard::target).Required().Field("flag", &Guard::flag).Required();
}

}  // namespace Engine::DataTests
