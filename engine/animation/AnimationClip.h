#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class SceneObject;
class Transform;

// The local transform channel a curve drives. Rotations are Euler angles in degrees.
enum class AnimatedProperty { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ };

// One curve of a clip: the channel it drives on the object at `path` below the animated object
// ("" is the animated object itself, "hips/middleSpine" a descendant by names).
struct AnimationBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

// A call made when playback passes `time` (seconds into the clip): the method `functionName` of the
// behaviours on the animator's object. A method that takes one argument gets the parameter of its type.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

// A local placement being built up by a clip.
struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();

    static LocalPose Of(const Transform& t);
    void ApplyTo(Transform& t) const;
    static LocalPose Blend(const LocalPose& a, const LocalPose& b, float weight);
};

// Keyframed local position, rotation and scale curves on child paths, and events at times. An asset: it
// lives for the process and animators share it. Channels a clip has no curve for keep their value.
class AnimationClip : public Asset {
public:
    std::vector<AnimationBinding> curves;
    // In time order (Prepare sorts them).
    std::vector<AnimationEvent> events;

    // Seconds: the latest key or event time.
    float length() const;

    // The curves grouped by path, one track per path in first-appearance order.
    int trackCount() const;
    const std::string& trackPath(int track) const;
    // Overwrites the channels the track drives, at time seconds (clamped to the clip).
    void EvaluateTrack(int track, float time, LocalPose& pose) const;

    // Puts the clip's pose at time seconds on object and the objects at its paths, without events.
    // A path that names no object is reported once and skipped.
    void Sample(SceneObject& object, float time) const;

    // Puts keys and events in time order and regroups the curves; call it after editing a clip in code
    // (the loader's OnLoaded does it). A clip used without it is grouped on first use, as written.
    void Prepare();
    void OnLoaded() override { Prepare(); }

private:
    struct Track {
        std::string path;
        int channel[9];  // index into curves per AnimatedProperty, -1 when not driven
    };
    void EnsurePrepared() const {
        if (!prepared_) BuildTracks();
    }
    void BuildTracks() const;
    mutable std::vector<Track> tracks_;
    mutable float length_ = 0;
    mutable bool prepared_ = false;
    mutable std::vector<std::string> reportedPaths_;
    friend class Animator;
    void ReportMissingPath(const std::string& path, const SceneObject& object) const;
};

// The pose of clip at time seconds on object (the animation manager's clip sampling).
inline void Sample(const AnimationClip& clip, SceneObject& object, float time) { clip.Sample(object, time); }

}  // namespace Engine
