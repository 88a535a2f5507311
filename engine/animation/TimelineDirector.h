#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class Timeline;
struct MemberInfo;
class TypeInfo;

// GameTime and UnscaledGameTime advance a playing director every frame; Manual only moves when told.
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

// Plays a Timeline on its object: puts every track's value at the current time on the member it names.
// Bindings are found on first evaluation (and again when the timeline changes); a track whose object,
// component or member is missing, or whose curves do not fit the member, is reported once and skipped.
class TimelineDirector : public Behaviour {
public:
    // Shared; lives for the process.
    Timeline* timeline = nullptr;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    bool playOnAwake = true;

    // Seconds into the timeline, within [0, duration].
    double time() const { return time_; }
    void SetTime(double seconds);
    // Seconds: the timeline's length; 0 without a timeline.
    double duration() const;
    // Puts the values at the current time on the bound members.
    void Evaluate();
    // Plays from the current time (from the start once it has reached the end).
    void Play();
    void Stop() { playing_ = false; }
    bool playing() const { return playing_; }

    void Awake() override;
    void Update() override;

private:
    struct Binding {
        Ref<Component> target;
        const TypeInfo* type = nullptr;
        const MemberInfo* member = nullptr;
        bool ok = false;
    };
    void Bind();
    bool BindTrack(int track, Binding& b);

    double time_ = 0;
    bool playing_ = false;
    const Timeline* bound_ = nullptr;
    std::vector<Binding> bindings_;
};

}  // namespace Engine
