// What game code sees of the pointer and the keys during a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Writes what Update sees of the pointer each frame: "D" went down, "U" went up, "H" held, then x,y.
class PointerProbe : public Behaviour {
public:
    // One string per frame, in step order, so a test can compare a whole run with a single
    // equality check.
    std::vector<std::string> frames;
    void Update() override {
        // The flags are written in the fixed order D, U, H, so "DU" says that both happened within
        // the frame, not which came first.
        std::string f;
        if (Input::pointerDown()) f += "D";
        if (Input::pointerUp()) f += "U";
        if (Input::pointerHeld()) f += "H";
        Vector2 p = Input::pointerPosition();
        // The casts drop the fraction, so the expected strings hold whole pixels.
        f += " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        frames.push_back(f);
    }
};

struct PointerFixture {
    TestWorld w;
    PointerProbe* probe;
    PointerFixture() {
        // The screen size turns the 0 to 1 positions given to the TestWorld into pixels: 0.1, 0.1
        // on 1000 by 2000 is seen as 100,200.
        Screen::SetSize(1000, 2000);
        probe = w.Create("probe")->AddComponent<PointerProbe>();
    }
};

TEST(Input, PressAndReleaseInOneFrameAreBothSeenPressFirst) {
    PointerFixture f;
    Input::FeedPointerDown({100, 200});
    // Both events are fed before the step, so one frame has to report both. H is missing because
    // the pointer is already up when Update runs, and the position is that of the release.
    Input::FeedPointerUp({150, 250});
    EXPECT_FALSE(Input::rawPointerDown()) << "fed events wait for the next frame";
    // The second step shows that down and up last one frame while the position stays.
    f.w.Step(2);
    EXPECT_EQ(f.probe->frames, (std::vector<std::string>{"DU 150,250", " 150,250"}));
}

TEST(Input, APressIsHeldAcrossFramesAndFollowsMoves) {
    PointerFixture f;
    f.w.PointerDown(0.1f, 0.1f);
    f.w.Step();
    // Nothing is fed before this step: D drops out, H stays, and the position is kept.
    f.w.Step();
    f.w.PointerMove(0.2f, 0.3f);
    f.w.Step();
    f.w.PointerUp(0.2f, 0.3f);
    f.w.Step();
    // A second press while held (a lost release) changes nothing but the position.
    Input::FeedPointerDown({5, 5});
    // Two presses yield one "DH" at 7,7, the place of the later one.
    Input::FeedPointerDown({7, 7});
    f.w.Step();
    EXPECT_EQ(f.probe->frames,
              (std::vector<std::string>{"DH 100,200", "H 100,200", "H 200,600", "U 200,600", "DH 7,7"}));
    // The last press was not released, so button 0 still reads as down; button 1 does not follow
    // the pointer.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST(Input, AClaimedPressDoesNotReachTheGameUntilItEnds) {
    PointerFixture f;
    // The UI claims presses in the Input phase, after they are applied and before behaviours run.
    bool uiUnderPointer = true;
    // The lambda captures by reference, so the later change of uiUnderPointer takes effect without
    // a new hook. The hook has to be removed before that local goes out of scope.
    int hook = FrameLoop::AddHook(FramePhase::Input, [&] {
        // The test reads the raw state, which a claim does not hide. It claims on the frame of the
        // press alone, yet the claim lasts through the release.
        if (uiUnderPointer && Input::rawPointerDown()) Input::ClaimPointer();
    });
    f.w.PointerDown(0.5f, 0.5f);
    f.w.Step();
    EXPECT_TRUE(Input::pointerClaimed());
    EXPECT_TRUE(Input::rawPointerHeld());
    f.w.Step();
    f.w.PointerUp(0.5f, 0.5f);
    f.w.Step();
    // The raw release is visible in the very frame whose probe entry, the third, has no U. A claim
    // hides the flags but not the position.
    EXPECT_TRUE(Input::rawPointerUp());
    uiUnderPointer = false;
    f.w.PointerDown(0.5f, 0.5f);
    f.w.Step();
    FrameLoop::RemoveHook(hook);
    EXPECT_EQ(f.probe->frames, (std::vector<std::string>{" 500,1000", " 500,1000", " 500,1000", "DH 500,1000"}))
        << "hidden from the claim through the release; the next press is the game's";
}

TEST(Input, KeysGoDownAreHeldAndGoUp) {
    TestWorld w;
    w.Key(KeyCode::LeftControl, true);
    w.Key(KeyCode::G, true);
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetKey(KeyCode::G));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::H));

    // G alone is released. Control gets no new event and must stay held without counting as
    // pressed again, which is also why anyKey is true while anyKeyDown is false.
    w.Key(KeyCode::G, false);
    w.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::G));
    EXPECT_FALSE(Input::GetKey(KeyCode::G));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());

    // A tap within one frame: down and up both seen, not held.
    w.Key(KeyCode::Escape, true);
    w.Key(KeyCode::Escape, false);
    // Control is released too, so that anyKey can show that a finished tap does not count as a
    // held key.
    w.Key(KeyCode::LeftControl, false);
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
}

TEST(Input, TextTypedDuringAFrameIsReadForThatFrameOnly) {
    TestWorld w;
    Input::FeedText("ab");
    // The bytes C3 A9 are one two-byte UTF-8 character. The two feeds join into one string but
    // remain two events, each with its own text.
    Input::FeedText("\xC3\xA9!");
    w.Step();
    EXPECT_EQ(Input::textThisFrame(), "ab\xC3\xA9!");
    ASSERT_EQ(Input::eventsThisFrame().size(), 2u);
    EXPECT_EQ(Input::EventText(Input::eventsThisFrame()[1]), "\xC3\xA9!");
    w.Step();
    EXPECT_EQ(Input::textThisFrame(), "");
}

TEST(Input, TheWheelOfAFrameIsSummedAndReadForThatFrameOnly) {
    TestWorld w;
    Input::FeedScroll({0, 1});
    Input::FeedScroll({0.5f, -3});
    Input::FeedScroll({0, 0});  // nothing: not an event
    // One NaN component discards the whole event: had its y of 1 been counted, the sum below would
    // be -1 rather than -2.
    Input::FeedScroll({NAN, 1});
    EXPECT_EQ(Input::scrollDelta(), Vector2(0, 0)) << "fed scrolling waits for the next frame";
    w.Step();
    // x is 0 + 0.5 and y is 1 - 3. The zero and NaN feeds leave no event behind, hence two events
    // for four feeds.
    EXPECT_EQ(Input::scrollDelta(), Vector2(0.5f, -2));
    EXPECT_EQ(Input::eventsThisFrame().size(), 2u);
    w.Step();
    EXPECT_EQ(Input::scrollDelta(), Vector2(0, 0));
}

TEST(Input, KeyNamesReadBackAndIgnoreCase) {
    for (int k = 1; k < keyCodeCount; ++k) {
        auto key = static_cast<KeyCode>(k);
        // Two keys sharing a name would fail here, since a name can read back as just one of them.
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("q"), KeyCode::Q);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    // An unknown name gives None, so a caller can tell it from a real key.
    EXPECT_EQ(KeyCodeFromName("Hyper"), KeyCode::None);
}

}  // namespace
