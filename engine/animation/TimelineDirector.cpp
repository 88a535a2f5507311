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

// Channels a member of that kind takes; 0 for kinds a timeline cannot drive.
int ChannelsOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Double: return 1;
        case ValueKind::Vector2: return 2;
        case ValueKind::Vector3: return 3;
        case ValueKind::Color: return 4;
        default: return 0;
    }
}

// A writable field or property of that name, on the type or one of its bases.
const MemberInfo* FindWritable(const TypeInfo& type, const std::string& name) {
    for (const auto* list : {&type.fields(), &type.properties()})
        for (const MemberInfo* m : *list)
            if (m->name == name && m->canWrite && !m->isStatic) return m;
    for (const auto& base : type.bases())
        if (const MemberInfo* m = FindWritable(*base.type, name)) return m;
    return nullptr;
}

}  // namespace

void TimelineDirector::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, duration()); }

double TimelineDirector::duration() const { return timeline ? timeline->length() : 0.0; }

void TimelineDirector::Play() {
    if (time_ >= duration()) time_ = 0;
    playing_ = true;
}

void TimelineDirector::Awake() {
    if (playOnAwake && timeUpdateMode != DirectorUpdateMode::Manual) Play();
}

void TimelineDirector::Update() {
    if (!playing_ || timeUpdateMode == DirectorUpdateMode::Manual) return;
    double dt = timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime();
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
    std::string why;
    const TypeInfo* wanted = TypeRegistry::Instance().FindByName(track.component, &why);
    if (!wanted || !wanted->isComponent()) return fail("'" + track.component + "' is not a component type" + (why.empty() ? "" : " (" + why + ")"));
    for (const auto& c : at->sceneObject().components()) {
        const TypeInfo* type = TypeRegistry::Instance().Of(*c);
        if (!type || !type->IsA(*wanted)) continue;
        const MemberInfo* member = FindWritable(*wanted, track.member);
        if (!member) return fail("'" + track.component + "' has no writable member '" + track.member + "'");
        int channels = ChannelsOf(member->type->kind);
        if (channels == 0) return fail("'" + track.component + "." + track.member + "' is not a number, vector or colour");
        if (static_cast<int>(track.curves.size()) != channels)
            return fail("'" + track.component + "." + track.member + "' takes " + std::to_string(channels) +
                        " curve(s), the track has " + std::to_string(track.curves.size()));
        b.target = c.get();
        b.type = type;
        b.member = member;
        return true;
    }
    return fail("no '" + track.component + "' on '" + at->sceneObject().name + "'");
}

void TimelineDirector::Bind() {
    bound_ = timeline;
    bindings_.assign(timeline ? timeline->tracks.size() : 0, Binding{});
    for (size_t i = 0; i < bindings_.size(); ++i) bindings_[i].ok = BindTrack(static_cast<int>(i), bindings_[i]);
}

void TimelineDirector::Evaluate() {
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
        void* self = b.type->Upcast(MostDerived(c), *b.member->owner);
        ValueKind kind = b.member->type->kind;
        b.member->Write(self, [&](void* value) {
            switch (kind) {
                case ValueKind::Bool: *static_cast<bool*>(value) = v[0] > 0.5f; break;
                case ValueKind::Int: *static_cast<int*>(value) = static_cast<int>(std::lround(v[0])); break;
                case ValueKind::Float: *static_cast<float*>(value) = v[0]; break;
                case ValueKind::Double: *static_cast<double*>(value) = v[0]; break;
                case ValueKind::Vector2: *static_cast<Vector2*>(value) = Vector2(v[0], v[1]); break;
                case ValueKind::Vector3: *static_cast<Vector3*>(value) = Vector3(v[0], v[1], v[2]); break;
                case ValueKind::Color: *static_cast<Color*>(value) = Color(v[0], v[1], v[2], v[3]); break;
                default: break;
            }
        });
    }
}

}  // namespace Engine
