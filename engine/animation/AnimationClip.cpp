/*
 * Groups a clip's flat curve list into one track per object path and evaluates those tracks onto
 * transforms. Prepare sorts the data and regroups it, while the const readers build the tracks on
 * first use through EnsurePrepared, writing mutable members. Sample runs the whole path: find the
 * object, read its pose, let EvaluateTrack overwrite the driven channels, write the pose back.
 * Tracks hold indices into curves, so editing curves afterwards calls for Prepare.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace Engine {

LocalPose LocalPose::Of(const Transform& t) { return {t.localPosition(), t.localRotation(), t.localScale()}; }

void LocalPose::ApplyTo(Transform& t) const {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
}

LocalPose LocalPose::Blend(const LocalPose& a, const LocalPose& b, float w) {
    return {Vector3::Lerp(a.position, b.position, w), Quaternion::Slerp(a.rotation, b.rotation, w),
            Vector3::Lerp(a.scale, b.scale, w)};
}

void AnimationClip::Prepare() {
    // Stable, so events at the same time keep the order they were written in.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Evaluate searches keys by time and lastTime reads the final key, so keys must be in order
    // before BuildTracks.
    for (auto& b : curves) b.curve.Sort();
    BuildTracks();
}

void AnimationClip::BuildTracks() const {
    tracks_.clear();
    length_ = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
        auto& b = curves[i];
        auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.path == b.path; });
        if (it == tracks_.end()) {
            Track t{b.path, {}};
            std::fill(std::begin(t.channel), std::end(t.channel), -1);
            tracks_.push_back(std::move(t));
            // push_back may move the storage, so the iterator is taken again.
            it = tracks_.end() - 1;
        }
        // The enum value is the slot: 0-2 position, 3-5 rotation, 6-8 scale. Of two curves on the
        // same path and property the later wins, though both count towards the length.
        it->channel[static_cast<int>(b.property)] = static_cast<int>(i);
        length_ = std::max(length_, b.curve.lastTime());
    }
    for (auto& e : events) length_ = std::max(length_, e.time);
    prepared_ = true;
}

float AnimationClip::length() const {
    EnsurePrepared();
    return length_;
}

int AnimationClip::trackCount() const {
    EnsurePrepared();
    return static_cast<int>(tracks_.size());
}

const std::string& AnimationClip::trackPath(int track) const {
    EnsurePrepared();
    return tracks_[static_cast<size_t>(track)].path;
}

void AnimationClip::EvaluateTrack(int track, float time, LocalPose& pose) const {
    EnsurePrepared();
    const Track& t = tracks_[static_cast<size_t>(track)];
    time = Mathf::Clamp(time, 0.0f, length_);
    auto value = [&](int p, float current) {
        int c = t.channel[p];
        return c < 0 ? current : curves[static_cast<size_t>(c)].curve.Evaluate(time);
    };
    for (int i = 0; i < 3; ++i) pose.position[i] = value(i, pose.position[i]);
    // An undriven rotation is left alone instead of going through Euler angles and back.
    if (t.channel[3] >= 0 || t.channel[4] >= 0 || t.channel[5] >= 0) {
        // Channels without a curve keep the Euler angle the current rotation has.
        Vector3 e = (t.channel[3] < 0 || t.channel[4] < 0 || t.channel[5] < 0) ? pose.rotation.eulerAngles()
                                                                              : Vector3::zero();
        for (int i = 0; i < 3; ++i) e[i] = value(3 + i, e[i]);
        pose.rotation = Quaternion::Euler(e);
    }
    for (int i = 0; i < 3; ++i) pose.scale[i] = value(6 + i, pose.scale[i]);
}

void AnimationClip::ReportMissingPath(const std::string& path, const SceneObject& object) const {
    // The list belongs to the clip, so a path missing below one object is not reported again for
    // another.
    if (std::find(reportedPaths_.begin(), reportedPaths_.end(), path) != reportedPaths_.end()) return;
    reportedPaths_.push_back(path);
    Log::Warning("animation clip '" + name() + "': no object at path '" + path + "' below '" + object.name + "'");
}

void AnimationClip::Sample(SceneObject& object, float time) const {
    EnsurePrepared();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const std::string& path = tracks_[i].path;
        Transform* t = path.empty() ? &object.transform() : object.transform().Find(path);
        if (!t) {
            ReportMissingPath(path, object);
            continue;
        }
        LocalPose pose = LocalPose::Of(*t);
        EvaluateTrack(static_cast<int>(i), time, pose);
        pose.ApplyTo(*t);
    }
}

}  // namespace Engine
