#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {

// Creates tweens. Durations and delays in seconds, angles in degrees. A tween starts on the first frame after
// the one that created it, reads its start value when its delay ends, and runs in the frame's tween phase.
// A Transform tween ends silently, without completion, once its transform is destroyed. Negative durations
// and delays count as 0.
class Tweens {
public:
    // Turns by the Euler angles, added to the rotation in the transform's own axes (Self) or the world's:
    // relative, so tweens running at once on the same transform add up.
    static TweenHandle Rotate(Transform& target, Vector3 eulerAngles, float duration, Space space = Space::Self);
    // To an absolute world rotation, by the shortest path.
    static TweenHandle RotateTo(Transform& target, Quaternion worldRotation, float duration);
    // To a world position.
    static TweenHandle Move(Transform& target, Vector3 worldPosition, float duration);
    // To a local scale.
    static TweenHandle Scale(Transform& target, Vector3 localScale, float duration);
    static TweenHandle Scale(Transform& target, float uniformScale, float duration) {
        return Scale(target, Vector3{uniformScale, uniformScale, uniformScale}, duration);
    }
    // Turns the forward axis toward a world point (with up as the up direction); the end rotation is fixed
    // when the tween starts.
    static TweenHandle LookAt(Transform& target, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());
    // Shakes the local rotation about where it was and returns it there at the end. strength: the largest
    // turn in degrees about each axis; vibrato: shakes per second; randomness: 0 to 180 degrees, how far each
    // shake may turn away from the opposite of the previous one; fadeOut: shakes shrink to nothing by the end.
    static TweenHandle ShakeRotation(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& target, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true) {
        return ShakeRotation(target, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
    }

    // Any value of type float, double, Vector3 or Color, read through getter once when the tween starts and
    // written through setter every frame. The type is that of endValue. Link the tween (SetLink) to the owner
    // of what the accessors touch, so that it ends with it.
    template <typename T, typename Getter, typename Setter>
    static TweenHandle To(Getter&& getter, Setter&& setter, T endValue, float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, Vector3> ||
                          std::is_same_v<T, Color>,
                      "Tweens::To tweens float, double, Vector3 or Color; the type is that of endValue");
        return ToValue(std::function<T()>(std::forward<Getter>(getter)),
                       std::function<void(T)>(std::forward<Setter>(setter)), endValue, duration);
    }
    // Only the alpha of a colour, to endAlpha (0 to 1); the other channels are kept as they are each frame.
    template <typename Getter, typename Setter>
    static TweenHandle Fade(Getter&& getter, Setter&& setter, float endAlpha, float duration) {
        return FadeColor(std::function<Color()>(std::forward<Getter>(getter)),
                         std::function<void(Color)>(std::forward<Setter>(setter)), endAlpha, duration);
    }

    // The alpha of the main colour of anything with color() and SetColor(Color), such as a Material. It
    // must outlive the tween: a renderer's own material copy dies with the renderer, so link the tween to it.
    template <typename Colored>
        requires requires(Colored& c, Color v) {
            { c.color() } -> std::convertible_to<Color>;
            c.SetColor(v);
        }
    static TweenHandle Fade(Colored& target, float endAlpha, float duration) {
        Colored* t = &target;
        return Fade([t] { return static_cast<Color>(t->color()); }, [t](Color c) { t->SetColor(c); }, endAlpha,
                    duration);
    }

    // An empty sequence: give it a delay and append intervals and callbacks.
    static Sequence CreateSequence();
    // A callback after seconds of scaled time: a sequence with that start delay and the callback.
    static Sequence DelayedCall(float seconds, std::function<void()> callback);

    // Kills every tween whose target or link is this object. Returns how many.
    static int Kill(const Object* target, bool complete = false);

private:
    static TweenHandle ToValue(std::function<float()> g, std::function<void(float)> s, float end, float duration);
    static TweenHandle ToValue(std::function<double()> g, std::function<void(double)> s, double end, float duration);
    static TweenHandle ToValue(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration);
    static TweenHandle ToValue(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration);
    static TweenHandle FadeColor(std::function<Color()> g, std::function<void(Color)> s, float endAlpha, float duration);
};

}  // namespace Engine
