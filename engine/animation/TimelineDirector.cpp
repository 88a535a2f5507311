/*
 * Moves a clock along a timeline and writes the sampled curve values into component members.
 * Update advances the clock and calls Evaluate, which can also be called by hand after SetTime.
 * Evaluate first rebinds if the timeline pointer differs from the one last bound, then samples the
 * usable tracks and stores the results through the type registry's member data.
 */
#include "engine/animation/TimelineDirector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Timeline.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

namespace {

// A driven member's value from its curves' values, by its C++ type (Timeline::ChannelsOf curves each).
void Drive(const float* v, bool& out) { out = v[0] > 0.5f; }
// Rounds to nearest, so a curve value of 2.9 gives 3 where a plain cast would give 2.
void Drive(const float* v, int& out) { out = static_cast<int>(std::lround(v[0])); }
void Drive(const float* v, float& out) { out = v[0]; }
void Drive(const float* v, double& out) { out = v[0]; }
void Drive(const float* v, Vector2& out) { out = Vector2(v[0], v[1]); }
void Drive(const float* v, Vector3& out) { out = Vector3(v[0], v[1], v[2]); }
void Drive(const float* v, Color& out) { out = Color(v[0], v[1], v[2], v[3]); }
// Not drivable: binding refused the track.
template <typename T>
void Drive(const float*, T&) {}

}  // namespace

void TimelineDirector::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, duration()); }

double TimelineDirector::duration() const { return timeline ? timeline->length() : 0.0; }

void TimelineDirector::Play() {
    // At the end, or with no timeline (both values are 0), playback restarts from zero.
    if (time_ >= duration()) time_ = 0;
    playing_ = true;
}

void TimelineDirector::Awake() {
    if (playOnAwake && timeUpdateMode != DirectorUpdateMode::Manual) Play();
}

void TimelineDirector::Update() {
    if (!playing_ || timeUpdateMode == DirectorUpdateMode::Manual) return;
    double dt = timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Capped before evaluating: with length 2, time 1.95 and a step of 0.1 the clock lands on 2,
    // and the end values are written before playing_ goes false.
    time_ = std::min(time_ + dt, duration());
    Evaluate();
    if (time_ >= duration()) playing_ = false;
}

bool TimelineDirector::BindTrack(int index, Binding& b) {
    const TimelineTrack& track = timeline->tracks[static_cast<size_t>(index)];
    auto fail = [&](const std::string& why) {
        Log::Warning("timeline '" + timeline->name() + "' track " + std::to_string(index) + " on '" +
                     sceneObject().name + "': " + why + "; the track is skipped");
        return false;
    };
    Transform* at = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!at) return fail("no object at path '" + track.path + "'");
    const TypeInfo* wanted = nullptr;
    const MemberInfo* member = nullptr;
    if (std::string why = Timeline::CheckTrack(track, wanted, member); !why.empty()) return fail(why);
    for (const auto& c : at->sceneObject().components()) {
        const TypeInfo* type = TypeRegistry::Instance().Of(*c);
        // The first component of the wanted type, or derived from it, wins; later ones are left
        // alone.
        if (!type || !type->IsA(*wanted)) continue;
        b.target = c.get();
        b.type = type;
        b.member = member;
        return true;
    }
    return fail("no '" + track.component + "' on '" + at->sceneObject().name + "'");
}

void TimelineDirector::Bind() {
    // Recorded even if tracks fail, so a bad track is logged once per binding and not per frame.
    bound_ = timeline;
    bindings_.assign(timeline ? timeline->tracks.size() : 0, Binding{});
    for (size_t i = 0; i < bindings_.size(); ++i) bindings_[i].ok = BindTrack(static_cast<int>(i), bindings_[i]);
}

void TimelineDirector::Evaluate() {
    // Compares pointers, so a change inside the same Timeline does not rebind. With a null
    // timeline Bind empties the list.
    if (bound_ != timeline) Bind();
    if (!timeline) return;
    float t = static_cast<float>(time_);
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        if (!b.ok) continue;
        Component* c = b.target.get();
        if (!c) continue;  // destroyed since binding
        float v[4] = {0, 0, 0, 0};
        timeline->Evaluate(static_cast<int>(i), t, v);
        // Starts from the most derived object and moves to the base that declares the member,
        // since a base may sit at a different address.
        void* self = b.type->Upcast(MostDerived(c), *b.member->owner);
        ValueKind kind = b.member->type->kind;
        b.member->Write(self, [&](void* value) {
            VisitKind(kind, [&](auto k) {
                if constexpr (decltype(k)::simple) Drive(v, *static_cast<typename decltype(k)::Type*>(value));
            });
        });
    }
}

}  // namespace Engine
