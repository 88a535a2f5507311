/*
 * Scales strength by the given force and passes the result on to the effects module.
 */
#include "engine/effects/ImpulseSource.h"

#include "engine/effects/EffectsModule.h"

namespace Engine {

void ImpulseSource::GenerateImpulse(float force) { EffectsModule::AddImpulse(strength * force, duration, frequency); }

}  // namespace Engine
