#pragma once

namespace TarvoGames::UI {

class AnimationManager;

// An interface animation reduced to one number, its normalised time from 0 (start) to 1 (end), and a
// duration; the manager advances the number and the animation applies it.
class IAnimation {
public:
    virtual ~IAnimation() = default;
    // Called once by the manager that owns the animation, when the manager is created.
    virtual void Initialize(AnimationManager& manager) = 0;
    virtual float NormalisedTime() const = 0;
    virtual void SetNormalisedTime(float t) = 0;
    // Seconds of a play from end to end; 0 jumps there in one update.
    virtual float Duration() const = 0;
    virtual bool IsValid() const = 0;
    // Makes room for what Initialize builds, touching nothing in the scene; called at load, so that a
    // screen first shown in play allocates nothing.
    virtual void Prepare() {}
};

}  // namespace TarvoGames::UI
