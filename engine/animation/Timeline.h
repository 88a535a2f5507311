#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/core/DataValue.h"

namespace Engine {

struct MemberInfo;
class TypeInfo;

// One track of a timeline: keyed curves driving a member of a component on the object at `path` below the
// director's object ("" is that object itself). `component` names a registered component type ("UiRect",
// "InteractionGroup") and `member` one of its fields or properties; `curves` hold one curve per channel of
// the member: one for a float, int or bool (on above 0.5), two for a Vector2, three for a Vector3, four for a
// Color (r, g, b, a).
struct TimelineTrack {
    std::string path;
    std::string component;
    std::string member;
    std::vector<AnimationCurve> curves;
};

// Tracks of keyed values evaluated together at a time, by a TimelineDirector. An asset: it lives for the
// process and directors share it.
class Timeline : public Asset {
public:
    std::vector<TimelineTrack> tracks;
    // Seconds; 0 means up to the latest key. A timeline with a duration and no tracks is a pause.
    float duration = 0;

    // Seconds: duration when set, else the latest key time of any track.
    float length() const;
    // Channel values of track at time seconds (clamped to the timeline) into out[0..3]; returns how many.
    int Evaluate(int track, float time, float out[4]) const;

    void OnLoaded() override;
    // Each track names a component type with a member a track can drive, given as many curves as it has
    // channels; the paths depend on the scene and are checked when a director binds them.
    void Validate(std::vector<std::string>& problems) const override;

    // The member of type (or of a base) a track may drive: a writable field or property; nullptr when none.
    static const MemberInfo* FindDrivenMember(const TypeInfo& type, const std::string& name);
    // Curves a member of that kind takes; 0 for kinds a track cannot drive.
    static int ChannelsOf(ValueKind kind);
    // Why track cannot drive anything whatever the scene, or empty; type is set to its component type.
    static std::string CheckTrack(const TimelineTrack& track, const TypeInfo*& type, const MemberInfo*& member);
};

}  // namespace Engine
