/*
 * Measures a timeline, samples its tracks and checks that each track can drive the member it
 * names. CheckTrack finds the component type, then the member, then compares the number of curves
 * with ChannelsOf; Validate runs it over the tracks and collects the reasons. Evaluate does none
 * of these checks and only reads curves, so it works without the type registry.
 */
#include "engine/animation/Timeline.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace Engine {

float Timeline::length() const {
    if (duration > 0) return duration;
    float end = 0;
    for (const auto& t : tracks)
        for (const auto& c : t.curves) end = std::max(end, c.lastTime());
    return end;
}

int Timeline::Evaluate(int track, float time, float out[4]) const {
    const TimelineTrack& t = tracks[static_cast<size_t>(track)];
    // Times outside the timeline hold its ends: with a duration of 2, time 3 samples at 2.
    time = Mathf::Clamp(time, 0.0f, length());
    // out has room for four values. With fewer curves the remaining entries are left untouched, so
    // callers should read only the returned count.
    int n = static_cast<int>(std::min<size_t>(t.curves.size(), 4));
    for (int i = 0; i < n; ++i) out[i] = t.curves[static_cast<size_t>(i)].Evaluate(time);
    return n;
}

int Timeline::ChannelsOf(ValueKind kind) {
    return VisitKind(kind, [](auto k) {
        using T = typename decltype(k)::Type;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double>)
            return 1;
        else if constexpr (std::is_same_v<T, Vector2>) return 2;
        else if constexpr (std::is_same_v<T, Vector3>) return 3;
        else if constexpr (std::is_same_v<T, Color>) return 4;
        else return 0;
    });
}

// Searches the type's own fields, then its properties, then its bases depth first, so a derived
// member wins over a base one. A read-only or static member of that name is passed over and the
// search goes on.
const MemberInfo* Timeline::FindDrivenMember(const TypeInfo& type, const std::string& name) {
    for (const auto* list : {&type.fields(), &type.properties()})
        for (const MemberInfo* m : *list)
            if (m->name == name && m->canWrite && !m->isStatic) return m;
    for (const auto& base : type.bases())
        if (const MemberInfo* m = FindDrivenMember(*base.type, name)) return m;
    return nullptr;
}

std::string Timeline::CheckTrack(const TimelineTrack& track, const TypeInfo*& type, const MemberInfo*& member) {
    std::string why;
    type = TypeRegistry::Instance().FindByName(track.component, &why);
    // why carries the registry's explanation when it gives one. type and member may already be set
    // when a later check fails, so the returned text decides, not the pointers.
    if (!type || !type->isComponent())
        return "'" + track.component + "' is not a component type" + (why.empty() ? "" : " (" + why + ")");
    member = FindDrivenMember(*type, track.member);
    if (!member) return "'" + track.component + "' has no writable member '" + track.member + "'";
    int channels = ChannelsOf(member->type->kind);
    if (channels == 0) return "'" + track.component + "." + track.member + "' is not a number, vector or colour";
    if (static_cast<int>(track.curves.size()) != channels)
        return "'" + track.component + "." + track.member + "' takes " + std::to_string(channels) +
               " curve(s), the track has " + std::to_string(track.curves.size());
    return {};
}

void Timeline::Validate(std::vector<std::string>& problems) const {
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TypeInfo* type = nullptr;
        const MemberInfo* member = nullptr;
        std::string why = CheckTrack(tracks[i], type, member);
        if (!why.empty()) problems.push_back("tracks[" + std::to_string(i) + "]: " + why);
    }
}

void Timeline::OnLoaded() {
    for (auto& t : tracks)
        for (auto& c : t.curves) c.Sort();
}

}  // namespace Engine
