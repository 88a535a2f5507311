/*
 * Registers the Logger and Timer components under their full names, with the method and fields
 * that can be reached through the type registry.
 */
#include "engine/assets/AssetsModule.h"

#include "engine/assets/Logger.h"
#include "engine/assets/Timer.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void AssetsModule::RegisterTypes(TypeRegistry& r) {
    r.Add<Logger, Behaviour>("Engine::Logger").Method("Log", &Logger::Log);
    r.Add<Timer, Behaviour>("Engine::Timer")
        .Field("delay", &Timer::delay)
        .Field("repeat", &Timer::repeat)
        .Field("onElapsed", &Timer::onElapsed);
}

}  // namespace Engine
