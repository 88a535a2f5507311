/*
 * Plays timelines on Timer components and checks the values that land in their members. A track
 * names an object by path, a component type, a member and its curves; the director looks these up
 * from its own object and writes the curve's value at the current time. In manual mode a test sets
 * the time and then calls Evaluate, otherwise stepping the world moves it on.
 */
#include "engine/animation/TimelineDirector.h"

#include <gtest/gtest.h>

#include "engine/animation/Timeline.h"
#include "engine/assets/Timer.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// A key at 0 and one at 1 second with flat tangents: Hermite's smooth step in between.
AnimationCurve Smooth(float from, float to) { return AnimationCurve({{0, from, 0, 0}, {1, to, 0, 0}}); }

}  // namespace

TEST(TimelineDirector, PutsEachTracksValueBetweenKeysOnTheMemberItNames) {
    TestWorld w;
    Timeline timeline;
    timeline.SetName("Intro");
    timeline.tracks.push_back({"Child", "Timer", "delay", {Smooth(2, 4)}});
    timeline.tracks.push_back({"", "Timer", "repeat", {AnimationCurve::Linear(0, 0, 1, 1)}});
    SceneObject* root = w.Create("Root");
    SceneObject* child = w.Create("Child", &root->transform());
    auto* own = root->AddComponent<Timer>();
    auto* timer = child->AddComponent<Timer>();
    auto* d = root->AddComponent<TimelineDirector>();
    d->timeline = &timeline;
    d->timeUpdateMode = DirectorUpdateMode::Manual;

    EXPECT_DOUBLE_EQ(d->duration(), 1.0);
    d->SetTime(0.25);
    d->Evaluate();
    // At 0.25 the smooth step 3t^2 - 2t^3 is 0.15625, so the delay is 2 + 2 * 0.15625 = 2.3125.
    EXPECT_NEAR(timer->delay, 2 + 2 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f) << "between keys, on the curve";
    // The line from 0 to 1 reads 0.25 here.
    EXPECT_FALSE(own->repeat) << "a bool is on above 0.5";
    d->SetTime(5);
    EXPECT_DOUBLE_EQ(d->time(), 1.0) << "clamped to the timeline";
    d->Evaluate();
    EXPECT_FLOAT_EQ(timer->delay, 4.0f);
    EXPECT_TRUE(own->repeat);
}

TEST(TimelineDirector, PlaysByItselfInGameTimeAndStopsAtTheEnd) {
    TestWorld w;
    Timeline timeline;
    timeline.tracks.push_back({"", "Timer", "delay", {AnimationCurve::Linear(0, 0, 0.5f, 1)}});
    SceneObject* root = w.Create("Root");
    auto* timer = root->AddComponent<Timer>();
    auto d = std::make_unique<TimelineDirector>();
    // The timeline is set before the director joins the object, because it starts to play as it is
    // added.
    d->timeline = &timeline;
    // Kept because the move below empties d.
    TimelineDirector* director = d.get();
    root->AddComponent(std::move(d));
    EXPECT_TRUE(director->playing()) << "play on awake";
    w.StepSeconds(0.25);
    // Half of the 0.5 s ramp has played; the tolerance leaves room for a frame more or less.
    EXPECT_NEAR(timer->delay, 0.5f, 0.05f);
    w.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(timer->delay, 1.0f);
    EXPECT_FALSE(director->playing());
}

TEST(TimelineDirector, ATrackThatBindsNothingIsReportedOnceAndTheOthersStillApply) {
    TestWorld w;
    Timeline timeline;
    timeline.SetName("Broken");
    // The first four tracks each fail in their own way: no such object, no such member, two curves
    // for a single number, and a component that Root does not have.
    timeline.tracks.push_back({"Nobody", "Timer", "delay", {Smooth(0, 1)}});
    timeline.tracks.push_back({"", "Timer", "nothing", {Smooth(0, 1)}});
    timeline.tracks.push_back({"", "Timer", "delay", {Smooth(0, 1), Smooth(0, 1)}});
    timeline.tracks.push_back({"", "Camera", "fieldOfView", {Smooth(0, 1)}});
    // Only this track ends at 3; the broken ones would end at 1, so the final delay shows which
    // was applied.
    timeline.tracks.push_back({"", "Timer", "delay", {Smooth(0, 3)}});
    SceneObject* root = w.Create("Root");
    auto* timer = root->AddComponent<Timer>();
    auto* d = root->AddComponent<TimelineDirector>();
    d->timeline = &timeline;
    d->timeUpdateMode = DirectorUpdateMode::Manual;
    d->SetTime(1);
    d->Evaluate();
    // The second call shows that the warnings are not repeated.
    d->Evaluate();
    EXPECT_FLOAT_EQ(timer->delay, 3.0f);
    EXPECT_EQ(w.CountLines("[warning] timeline 'Broken' track 0 on 'Root': no object at path 'Nobody'; the track is skipped"), 1);
    EXPECT_EQ(w.CountLines("[warning] timeline 'Broken' track 1 on 'Root': 'Timer' has no writable member 'nothing'; the track is skipped"), 1);
    EXPECT_EQ(w.CountLines("[warning] timeline 'Broken' track 2 on 'Root': 'Timer.delay' takes 1 curve(s), the track has 2; the track is skipped"), 1);
    EXPECT_EQ(w.LinesStartingWith("[warning] timeline 'Broken' track 3").size(), 1u) << w.AllLines();
}
