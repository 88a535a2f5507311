/*
 * Builds a new tween sequence for each delay and keeps only the latest handle, which is the one
 * CancelDelays kills.
 */
#include "game/whip/VURUtilities.h"

#include <utility>

#include "engine/tween/Tweens.h"

namespace TarvoGames {

Engine::Sequence VURUtilities::seq;

void VURUtilities::Delay(float seconds, std::function<void()> callback) {
    seq = Engine::Tweens::CreateSequence();
    seq.SetDelay(seconds);
    seq.AppendCallback(std::move(callback));
}

void VURUtilities::CancelDelays() { seq.Kill(false); }

}  // namespace TarvoGames
