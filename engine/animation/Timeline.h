#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Asset.h"

namespace Engine {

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
};

}  // namespace Engine
