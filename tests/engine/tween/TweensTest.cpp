// Tweens of transforms and values: what the whip's swing, the return to rest, the camera aim, walking
// enemies, levers and shaking walls rely on.
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenModule.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Compares by the angle between the two rotations, so different Euler angles for the same turn,
// such as 340 and -20 about one axis, count as equal. The Euler angles are only printed on
// failure.
void ExpectRotation(Quaternion actual, Quaternion expected, float toleranceDegrees = 0.05f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), toleranceDegrees)
        << "actual euler " << actual.eulerAngles().x << ", " << actual.eulerAngles().y << ", " << actual.eulerAngles().z;
}

void ExpectVector(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TweensTest, RelativeRotationsRunningAtOnceAddUp) {
    TestWorld w;
    Transform& t = w.Create("whip")->transform();
    t.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    // A pull-back and the strike that follows it, as one swing plays them.
    Tweens::Rotate(t, {-20, 0, 0}, 0.2f).SetEase(Ease::OutQuad);
    // The delay equals the length of the pull-back, so the strike begins where that ends and is
    // over at 0.2 + 0.3 = 0.5 s.
    Tweens::Rotate(t, {100, 0, 0}, 0.3f).SetDelay(0.2f).SetEase(Ease::OutBack);
    // And one that overlaps both.
    Tweens::Rotate(t, {15, 0, 0}, 0.35f).SetEase(Ease::Linear);
    w.StepSeconds(0.6);
    EXPECT_EQ(TweenModule::activeCount(), 0);
    // Each tween adds its own share of turn instead of writing an absolute rotation, so the
    // overlap loses nothing: -20 + 100 + 15 = 95 about x. The sum stands to the right of the start
    // because the turns are in the object's own axes.
    ExpectRotation(t.localRotation(), Quaternion::Euler(0, 30, 0) * Quaternion::Euler(95, 0, 0));
}

TEST(TweensTest, RotationAddsInOwnOrWorldAxes) {
    TestWorld w;
    Transform& parent = w.Create("parent")->transform();
    // Turns the parent so that the local, parent and world axes all differ. Under an unrotated
    // parent, mixing up parent and world axes would go unnoticed.
    parent.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Transform& own = w.Create("own", &parent)->transform();
    Transform& world = w.Create("world", &parent)->transform();
    own.SetLocalRotation(Quaternion::Euler(0, 45, 0));
    world.SetLocalRotation(Quaternion::Euler(0, 45, 0));
    Quaternion ownStart = own.rotation(), worldStart = world.rotation();
    Tweens::Rotate(own, {30, 0, 0}, 0.5f, Space::Self);
    Tweens::Rotate(world, {30, 0, 0}, 0.5f, Space::World);
    w.StepSeconds(0.5);
    // A turn in own axes multiplies the starting rotation from the right, one in world axes from
    // the left.
    ExpectRotation(own.rotation(), ownStart * Quaternion::Euler(30, 0, 0));
    ExpectRotation(world.rotation(), Quaternion::Euler(30, 0, 0) * worldStart);
}

TEST(TweensTest, DefaultEaseIsOutQuadAndAValueIsReadWhenTheDelayEnds) {
    TestWorld w;
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetDelay(0.5f);
    w.StepSeconds(0.25);
    // During the delay the setter is not given new values, which is why the assignment below
    // stands until the tween starts.
    EXPECT_EQ(value, 0.0f);
    value = 2;  // the start value is the one at the end of the delay
    w.StepSeconds(0.25);
    w.StepSeconds(0.5);
    // Half of the 1 s duration has run. OutQuad gives 1 - (1 - 0.5)² = 0.75 of the way from 2 to
    // 10, which is 8.
    EXPECT_NEAR(value, 2 + 8 * 0.75f, 1e-3f);
    w.StepSeconds(0.5);
    EXPECT_EQ(value, 10.0f);
}

TEST(TweensTest, ATweenStartsOnTheFrameAfterTheOneThatCreatedIt) {
    TestWorld w;
    struct Starter : Behaviour {
        // Starts away from the origin, so the check against zero fails if LateUpdate never fills
        // it in.
        Vector3 seenInLateUpdate{-1, -1, -1};
        int frames = 0;
        void Update() override {
            // Creates the tween in the first Update only; later frames just count.
            if (++frames == 1) Tweens::Move(transform(), {6, 0, 0}, 0.1f).SetEase(Ease::Linear);
        }
        void LateUpdate() override {
            // Looks later in the same frame that created the tween, when the object must still be
            // where it was.
            if (frames == 1) seenInLateUpdate = transform().position();
        }
    };
    Starter* s = w.Create("mover")->AddComponent<Starter>();
    w.Step();
    ExpectVector(s->seenInLateUpdate, Vector3::zero());
    w.Step();
    // The second step is the tween's first. At 60 steps a second, 0.1 s is six steps, so one
    // linear step covers 6 / 6 = 1 unit.
    ExpectVector(s->transform().position(), {1, 0, 0});
}

TEST(TweensTest, TransformTweensReachTheirEnds) {
    TestWorld w;
    Transform& t = w.Create("t")->transform();
    t.SetPosition({1, 0, 0});
    Transform& aim = w.Create("aim")->transform();
    aim.SetPosition({1, 0, 0});
    Tweens::Move(t, {1, 2, 3}, 0.4f);
    Tweens::Scale(t, 2.0f, 0.4f);
    // The target is a point in the world, not a direction. Seen from (1, 0, 0), the point (1, 2,
    // 13) lies along (0, 2, 13), the direction the check uses.
    Tweens::LookAt(aim, {1, 2, 13}, 0.4f);
    w.StepSeconds(0.4);
    ExpectVector(t.position(), {1, 2, 3});
    ExpectVector(t.localScale(), {2, 2, 2});
    ExpectRotation(aim.rotation(), Quaternion::LookRotation(Vector3{0, 2, 13}, Vector3::up()));
}

TEST(TweensTest, RotateToTakesTheShortestPath) {
    TestWorld w;
    Transform& t = w.Create("t")->transform();
    t.SetRotation(Quaternion::Euler(0, 20, 0));
    // From 20 to 340 degrees the short way is 40 degrees back through 0, not 320 forward. Halfway
    // is therefore the identity, and the end equals -20 degrees.
    Tweens::RotateTo(t, Quaternion::Euler(0, 340, 0), 1.0f).SetEase(Ease::Linear);
    w.StepSeconds(0.5);
    ExpectRotation(t.rotation(), Quaternion::identity());
    w.StepSeconds(0.5);
    ExpectRotation(t.rotation(), Quaternion::Euler(0, -20, 0));
}

TEST(TweensTest, KillWithoutCompletionStopsWhereItIsAndSkipsTheCallback) {
    TestWorld w;
    Transform& t = w.Create("t")->transform();
    int completed = 0;
    TweenHandle h = Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    w.StepSeconds(0.5);
    h.Kill(false);
    EXPECT_FALSE(h.IsActive());
    w.StepSeconds(1.0);
    // Half of a linear move to 10. The second that passed after the kill must not have moved it
    // on.
    EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    h.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completed, 0);
}

TEST(TweensTest, KillWithCompletionJumpsToTheEndAndRunsTheCallbackOnce) {
    TestWorld w;
    Transform& t = w.Create("t")->transform();
    int completed = 0;
    // Killed while still waiting out its delay: it starts, ends and completes at once.
    TweenHandle h = Tweens::Rotate(t, {0, 90, 0}, 1.0f).SetDelay(5).OnComplete([&] { ++completed; });
    w.Step();
    h.Kill(true);
    ExpectRotation(t.rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(completed, 1);
    // Goes past the 5 s delay and the 1 s duration the tween would have had, so a tween that
    // outlived the kill would complete a second time here.
    w.StepSeconds(7);
    EXPECT_EQ(completed, 1);
    ExpectRotation(t.rotation(), Quaternion::Euler(0, 90, 0));
}

TEST(TweensTest, AHandleOfAFinishedTweenDoesNotReachTheTweenThatReusesItsRecord) {
    TestWorld w;
    Transform& t = w.Create("t")->transform();
    TweenHandle old = Tweens::Move(t, {1, 0, 0}, 0.1f);
    w.StepSeconds(0.2);
    EXPECT_FALSE(old.IsActive());
    // Made after the first tween has ended, so it can take over that tween's record while the old
    // handle still exists.
    TweenHandle fresh = Tweens::Move(t, {5, 0, 0}, 0.5f).SetEase(Ease::Linear);
    old.Kill(false);
    // Setters on a stale handle must be ignored too, and still allow chaining. If they reached the
    // new tween, its delay would become 3 s and it would not arrive within the 0.5 s below.
    old.SetDelay(3).SetEase(Ease::InBack);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.delay(), 0.0f);
    w.StepSeconds(0.5);
    ExpectVector(t.position(), {5, 0, 0});
}

TEST(TweensTest, ATweenWhoseTargetIsDestroyedEndsSilently) {
    TestWorld w;
    SceneObject* o = w.Create("doomed");
    SceneObject* owner = w.Create("owner");
    int completed = 0;
    float value = 0;
    TweenHandle move = Tweens::Move(o->transform(), {3, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // A value tween has no transform whose destruction could end it, so SetLink ties its life to
    // the owner.
    TweenHandle linked =
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetLink(owner).OnComplete([&] {
            ++completed;
        });
    w.StepSeconds(0.25);
    SceneObject::Destroy(o);
    SceneObject::Destroy(owner);
    w.Step();
    // Sampled a step after the objects were destroyed. Any later difference would mean that the
    // linked tween still calls its setter.
    float valueAtDeath = value;
    w.StepSeconds(1.5);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(value, valueAtDeath);
    // Losing the target is an ordinary way for a tween to end, so nothing may be logged.
    EXPECT_TRUE(w.lines().empty());
}

TEST(TweensTest, UnscaledTweensRunWhileTimeIsStopped) {
    TestWorld w;
    float scaled = 0, unscaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0);
    // 40 steps of 1/60 s are about 0.67 s of unscaled time, enough to finish a tween of 0.5 s.
    w.Step(40);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST(TweensTest, ValuesOfEveryKindInterpolate) {
    TestWorld w;
    double d = 0;
    Vector3 v{0, 0, 0};
    Color c{0, 0, 0, 0};
    Tweens::To([&] { return d; }, [&](double x) { d = x; }, 1e9 + 0.5, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{2, -4, 6}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 1}, 1.0f).SetEase(Ease::Linear);
    w.StepSeconds(0.5);
    // The tolerance is wide in units but only about two millionths of the value. The end value
    // below is compared exactly.
    EXPECT_NEAR(d, 0.5e9 + 0.25, 1e3);
    ExpectVector(v, {1, -2, 3}, 1e-3f);
    EXPECT_NEAR(c.g, 0.25f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    w.StepSeconds(0.5);
    // Near 1e9 neighbouring floats lie 64 apart, so the half would be lost if the value passed
    // through a float.
    EXPECT_EQ(d, 1e9 + 0.5);  // doubles keep their precision: a path position is one
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
}

TEST(TweensTest, FadeTweensOnlyTheAlphaAndAZeroDurationFadeLandsNextFrame) {
    TestWorld w;
    Color decal{1, 0, 0, 0.3f};
    // The fade works through this pair: it reads the whole colour and writes the whole colour
    // back, so the other channels have to be taken from the current value each time.
    auto get = [&] { return decal; };
    auto set = [&](Color x) { decal = x; };
    // Opaque at once, then fading out: the second reads the alpha the first has just written.
    Tweens::Fade(get, set, 1.0f, 0.0f);
    // Has to be created second. Both tweens start in the same step, in order of creation, and this
    // one must find the alpha of 1 that the first leaves behind.
    Tweens::Fade(get, set, 0.0f, 2.0f).SetEase(Ease::Linear);
    EXPECT_EQ(decal.a, 0.3f);
    w.Step();
    // In one step the first fade lands on 1 and the second runs for one dt of its 2 s, which
    // leaves 1 - dt / 2. Starting from the old alpha of 0.3 would give less than 0.3.
    EXPECT_NEAR(decal.a, 1.0f - w.dt / 2, 1e-4f);
    decal.g = 1;  // someone else's change of colour survives the fade
    w.StepSeconds(1.0);
    // The fade has now run for 1 s and the one step before it: 1 - (1 + dt) / 2 = 0.5 - dt / 2.
    EXPECT_NEAR(decal.a, 0.5f - w.dt / 2, 1e-3f);
    EXPECT_EQ(decal.g, 1.0f);
}

TEST(TweensTest, FadeWorksOnAnythingWithAMainColour) {
    TestWorld w;
    // Shaped like a material: a main colour read and written whole.
    struct Decal {
        Color c{0.2f, 0.4f, 0.6f, 1};
        Color color() const { return c; }
        void SetColor(Color x) { c = x; }
    } decal;
    // This overload takes the object itself and goes through color() and SetColor(). The object
    // must outlive the tween, as the local struct does here.
    Tweens::Fade(decal, 0.0f, 0.5f).SetEase(Ease::Linear);
    w.StepSeconds(0.25);
    EXPECT_NEAR(decal.c.a, 0.5f, 1e-3f);
    w.StepSeconds(0.25);
    // Compared exactly: red, green and blue must come through every read and write unchanged.
    EXPECT_EQ(decal.c, (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST(TweensTest, ShakeRotationShakesWithinItsStrengthAndReturnsToRest) {
    // Each run builds its own world from the same seed and drops it at the end, so the second run
    // starts from the same state as the first and its samples can be compared one by one.
    auto run = [](std::vector<Quaternion>& samples) {
        TestWorld w(1.0f / 60.0f, 7);
        Transform& wall = w.Create("wall")->transform();
        wall.SetLocalRotation(Quaternion::Euler(0, 40, 0));
        Tweens::ShakeRotation(wall, 0.25f, 8.0f, 50, 90.0f, true);
        // The shake lasts 0.25 s, which is 15 steps of 1/60 s. The sixteenth sample therefore lies
        // beyond its end.
        for (int i = 0; i < 16; ++i) {
            w.Step();
            samples.push_back(wall.localRotation());
        }
        EXPECT_EQ(TweenModule::activeCount(), 0);
    };
    std::vector<Quaternion> a, b;
    run(a);
    run(b);
    Quaternion rest = Quaternion::Euler(0, 40, 0);
    float largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Measured from the rest pose, not from the previous sample, so a slow drift away from
        // rest would show as well.
        float off = Quaternion::Angle(a[i], rest);
        largest = std::max(largest, off);
        // Strength 8 about each axis: no turn beyond the diagonal of that box.
        EXPECT_LT(off, 8.0f * 1.7321f + 0.01f);
        EXPECT_EQ(a[i], b[i]) << "the same seed shakes the same way, sample " << i;
    }
    // A lower bound, without which a shake that does nothing would satisfy the limit above.
    EXPECT_GT(largest, 2.0f);
    // The last sample was taken after the end, so it has to be the rest pose, within a tighter
    // tolerance than the default.
    ExpectRotation(a.back(), rest, 0.01f);
}

TEST(TweensTest, KillByTargetAndResetDropTweensWithoutCompleting) {
    TestWorld w;
    Transform& a = w.Create("a")->transform();
    Transform& b = w.Create("b")->transform();
    int completed = 0;
    Tweens::Move(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tweens::Rotate(a, {0, 10, 0}, 1.0f).OnComplete([&] { ++completed; });
    TweenHandle other = Tweens::Move(b, {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // Kill by target takes the address of the transform and returns how many tweens it dropped:
    // the move and the rotation of a, but not the move of b.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_TRUE(other.IsActive());
    // Resetting the frame loop also clears the tweens still running, again without calling their
    // completions.
    FrameLoop::Reset();
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(TweenModule::activeCount(), 0);
    EXPECT_EQ(completed, 0);
}

TEST(TweensTest, ACompletionMayStartTheNextTween) {
    TestWorld w;
    Transform& t = w.Create("t")->transform();
    // The strike's completion starts the return to rest.
    Tweens::Rotate(t, {60, 0, 0}, 0.2f).OnComplete([&] {
        Tweens::RotateTo(t, Quaternion::identity(), 0.3f);
    });
    w.StepSeconds(0.2);
    ExpectRotation(t.rotation(), Quaternion::Euler(60, 0, 0));
    // The strike is over and gone; the one active tween is the return that its completion has just
    // created.
    EXPECT_EQ(TweenModule::activeCount(), 1);
    // The return was created during a step, so one extra step allows for its start on the
    // following frame.
    w.StepSeconds(0.3 + w.dt);
    ExpectRotation(t.rotation(), Quaternion::identity());
}

TEST(TweensTest, ACallbackThatThrowsIsReportedAndTheOthersStillRun) {
    TestWorld w;
    int ran = 0;
    // Both calls fall due in the same step and the failing one was made first. The exception must
    // be caught around the single callback, or the second would not run and the step itself would
    // throw.
    Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("bad wiring"); });
    Tweens::DelayedCall(0.1f, [&] { ++ran; });
    w.StepSeconds(0.1);
    EXPECT_EQ(ran, 1);
    // The text of the exception is carried into the log line, so the cause can be found.
    EXPECT_TRUE(w.HasLine("[error] sequence callback of a tween failed: bad wiring"));
}

}  // namespace

namespace {

// What play makes on a hit or a release: a value tween, a fade and a delayed call. Once the pool has room
// (its first use), making and running them allocates nothing, and they do what they did.
TEST(TweensTest, ValueTweensFadesAndDelayedCallsMadeInPlayAllocateNothing) {
    TestWorld w;
    float value = 0;
    Color colour{0.2f, 0.4f, 0.6f, 1.0f};
    int called = 0;
    // Puts the value and the alpha back first, so that the second run has the same work to do as
    // the first. The count of calls is not reset.
    auto play = [&] {
        value = 0;
        colour.a = 1;
        // Each lambda captures a single reference, which keeps what the tween has to store small.
        // Storing the callbacks falls inside the counted scope too.
        Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 3.0f, 0.25f);
        Tweens::Fade([&colour] { return colour; }, [&colour](Color c) { colour = c; }, 0.0f, 0.25f);
        Tweens::DelayedCall(0.1f, [&called] { ++called; });
        w.StepSeconds(0.5);
    };
    // The warm-up run, outside the counted scope, where the pool may still grow.
    play();
    AllocationScope scope;
    play();
    // Read before the other checks, so that nothing they do can enter the count.
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_FLOAT_EQ(colour.a, 0.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.4f) << "a fade changes the alpha alone";
    // One call from the warm-up and one from the counted run.
    EXPECT_EQ(called, 2);
}

}  // namespace
