#include "engine/tween/TweenModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenPool.h"

namespace Engine {

namespace {
bool& Installed() {
    static bool installed = false;
    return installed;
}
}  // namespace

void TweenModule::Install() {
    if (Installed()) return;
    Installed() = true;
    FrameLoop::AddHook(FramePhase::Tweens, [] { Update(); });
    FrameLoop::AddResetHook([] { TweenPool::Get().Clear(); });
}

bool TweenModule::installed() { return Installed(); }

void TweenModule::Update() { TweenPool::Get().Update(Time::deltaTime(), Time::unscaledDeltaTime(), Time::frameCount()); }

void TweenModule::KillAll(bool complete) { TweenPool::Get().KillAll(complete); }

int TweenModule::activeCount() { return TweenPool::Get().activeCount(); }

void TweenModule::Reserve(int count) { TweenPool::Get().Reserve(count); }

}  // namespace Engine
