/*
 * Checks that the whip's strike window follows the attack clip, first through the clip's timed
 * events and then by calling the two handlers directly.
 */
#include "game/modes/wr/WrAnimator.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "tests/game/modes/wr/WrTestRig.h"

using namespace Engine;

namespace WrTests {
namespace {

class WrAnimatorTest : public WrWorldTest {};

TEST_F(WrAnimatorTest, TheAttackClipsEventsOpenAndCloseTheStrikeWindow) {
    Load();
    Animator* a = player->animator();
    a->SetBool("Attack", true);  // held by hand: no wall ahead to keep it
    a->Advance(0.0f);
    ASSERT_TRUE(a->IsInState("Attack"));
    EXPECT_FALSE(whip->CanWhip());
    a->Advance(0.25f);
    EXPECT_TRUE(whip->CanWhip()) << "opened at 0.2 s";
    // 0.25 + 0.3 = 0.55 s, still short of the closing event at 0.6; the next 0.1 takes the clip to
    // 0.65 and past it.
    a->Advance(0.3f);
    EXPECT_TRUE(whip->CanWhip());
    a->Advance(0.1f);
    EXPECT_FALSE(whip->CanWhip()) << "closed at 0.6 s";
}

TEST_F(WrAnimatorTest, TheHandlersSetCanWhip) {
    Load();
    WrAnimator* w = Get<WrAnimator>("Body");
    w->SetCanWhipTrue();
    EXPECT_TRUE(whip->CanWhip());
    w->SetCanWhipFalse();
    EXPECT_FALSE(whip->CanWhip());
}

}  // namespace
}  // namespace WrTests
