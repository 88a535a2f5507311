/*
 * Connects the tween pool to the frame loop and passes the module's static calls on to it. Install
 * adds two hooks, one that advances the tweens each frame and one that clears the pool on a reset;
 * TweenPool::Create calls it, so a program that makes no tweens needs no setup. Apart from the
 * installed flag, all state lives in the pool.
 */
#include "engine/tween/TweenModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Ease.h"
#include "engine/tween/TweenPool.h"

namespace Engine {

namespace {
// A function-local static is initialised at its first use, so Install also works when called
// during the initialisation of other statics.
bool& Installed() {
    static bool installed = false;
    return installed;
}
}  // namespace

// The flag survives a frame loop reset, as the hooks are meant to be added once; the reset hook
// only empties the pool.
void TweenModule::Install() {
    if (Installed()) return;
    Installed() = true;
    FrameLoop::AddHook(FramePhase::Tweens, HookOrder::TweenUpdate, [] { Update(); });
    FrameLoop::AddResetHook([] { TweenPool::Get().Clear(); });
}

bool TweenModule::installed() { return Installed(); }

// Both frame times go along because each tween chooses its own. The frame number must come from
// the same counter that TweenPool::Create stamps on new records, since the pool compares the two
// to hold a new tween back until the next frame.
void TweenModule::Update() { TweenPool::Get().Update(Time::deltaTime(), Time::unscaledDeltaTime(), Time::frameCount()); }

void TweenModule::KillAll(bool complete) { TweenPool::Get().KillAll(complete); }

int TweenModule::activeCount() { return TweenPool::Get().activeCount(); }

void TweenModule::Reserve(int count) { TweenPool::Get().Reserve(count); }

// Data refers to an easing curve by these strings, so changing one breaks the data that uses it. A
// curve added to Ease needs an entry here before data can name it.
void TweenModule::RegisterTypes(TypeRegistry& r) {
    r.AddEnum<Ease>("Engine::Ease",
                    {{"Linear", Ease::Linear},
                     {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
                     {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
                     {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
                     {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
                     {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
                     {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
                     {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
                     {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
                     {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
                     {"InOutElastic", Ease::InOutElastic},
                     {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce}});
}

}  // namespace Engine
