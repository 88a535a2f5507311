/*
 * Passes the attack clip's open and close events to the live whip controller, looked up through
 * whipControllerRef at each call, and reports a missing one.
 */
#include "game/modes/wr/WrAnimator.h"

#include "game/whip/ConfigurationError.h"
#include "game/whip/WhipController.h"

void WrAnimator::SetCanWhipTrue() { SetCanWhip(true); }

void WrAnimator::SetCanWhipFalse() { SetCanWhip(false); }

void WrAnimator::SetCanWhip(bool on) {
    WhipController* whip = whipControllerRef ? whipControllerRef->whipController.get() : nullptr;
    if (whip) whip->SetCanWhip(on);
    else ConfigurationError::Report(*this, "WrAnimator", "whipControllerRef names no live whip controller", reported_, 1);
}
