#include "engine/animation/AnimationModule.h"

#include "engine/animation/ActiveList.h"
#include "engine/animation/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
bool installed_ = false;
}

ActiveList<Animator>& AnimationModule::Animators() {
    static ActiveList<Animator> list;
    return list;
}

bool AnimationModule::installed() { return installed_; }

void AnimationModule::Install() {
    if (installed_) return;
    installed_ = true;
    FrameLoop::AddHook(FramePhase::Animators, [] {
        Animators().ForEach([](Animator& a) {
            a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        });
    });
    FrameLoop::AddResetHook([] { Animators().Clear(); });
}

}  // namespace Engine
