// The sample page of every control, loaded from its scene file and worked by an input script, as a player
// would: taps, typing and drags in screen fractions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace Engine;

namespace {

// Tap, Drag, Type and Key only queue events: each is stamped with the frame in now, which then
// moves on. Nothing reaches the UI until Play hands the script over and runs the frames. Positions
// are fractions of the screen, so (540, 960) on this screen is (0.5, 0.5).
class UiSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(WHIP_SOURCE_DIR) + "/assets/scenes/examples/UiSample.scene.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(w.LoadScene(text.str()));
        // Lays the page out, so that CentreOf can read rectangles from here on.
        w.Step();
        now = Time::frameCount() + 1;
    }

    Vector2 Fraction(Vector2 pixels) const {
        return {pixels.x / static_cast<float>(Screen::width()), pixels.y / static_cast<float>(Screen::height())};
    }
    // Reads the layout at the moment of the call, so after a scroll it has to be asked again.
    Vector2 CentreOf(const std::string& name) { return Fraction(w.Find(name)->GetComponent<UiRect>()->screenRect().center()); }

    // The last argument is the gap before the next event, and 0 puts that one in the same frame.
    void Add(InputScript::Event::Type type, Vector2 at, int framesLater) {
        InputScript::Event e;
        e.frame = now;
        e.type = type;
        e.x = at.x;
        e.y = at.y;
        e.hasPosition = true;
        script.events.push_back(e);
        now += framesLater;
    }
    void Tap(Vector2 at) {
        Add(InputScript::Event::Type::Down, at, 0);
        Add(InputScript::Event::Type::Up, at, 2);
    }
    void Drag(Vector2 from, Vector2 to) {
        Add(InputScript::Event::Type::Down, from, 1);
        // One move a frame, at a quarter, half, three quarters and the full way. Dividing by a
        // float keeps the steps from rounding down to 0.
        for (int i = 1; i <= 4; ++i) Add(InputScript::Event::Type::Move, from + (to - from) * (i / 4.0f), 1);
        Add(InputScript::Event::Type::Up, to, 2);
    }
    void Type(const std::string& text) {
        InputScript::Event e;
        e.frame = now;
        e.type = InputScript::Event::Type::Text;
        e.text = text;
        script.events.push_back(e);
        now += 2;
    }
    void Key(KeyCode key) {
        InputScript::Event e;
        e.frame = now;
        e.type = InputScript::Event::Type::Key;
        e.key = key;
        script.events.push_back(e);
        now += 3;
    }
    // Plays what was added and runs until it is done.
    void Play() {
        ScriptedInput::Play(script);
        // Emptied for the next batch, so that events already played are not queued again.
        script.events.clear();
        // Runs one frame past the last gap: at frame 10 with now at 25 that is 16 frames. The next
        // line then sets now ahead of the current frame again, as events stamped with a past frame
        // would come too late.
        w.Step(static_cast<int>(now - Time::frameCount()) + 1);
        now = Time::frameCount() + 1;
    }

    void Wait(int frames) {
        w.Step(frames);
        // Frames run outside Play also leave now behind, so it has to catch up here.
        now = Time::frameCount() + 1;
    }

    UiWorld w{1080, 1920};
    InputScript script;
    int64_t now = 1;
};

TEST_F(UiSampleTest, EveryControlAnswersScriptedInput) {
    Tap(CentreOf("Play Button"));
    Tap(CentreOf("Hard"));
    Tap(CentreOf("Sound"));
    Tap(CentreOf("NameField"));
    Type("Ann");
    Key(KeyCode::Return);
    Tap(CentreOf("CountField"));
    // The field keeps the digits only, so "42" is expected below.
    Type("4x-2");
    Vector2 track = CentreOf("Volume");
    Rect volume = w.Find("Volume")->GetComponent<UiRect>()->screenRect();
    // The handle's travel leaves out 30 pixels at either end of the bar. The drag ends at three
    // quarters of what remains, which must read as 75.
    Drag({(volume.xMin() + 40) / 1080.0f, track.y}, {(volume.xMin() + 30 + (volume.width - 60) * 0.75f) / 1080.0f, track.y});
    Tap(CentreOf("Locked Button"));
    Play();

    EXPECT_EQ(w.CountLines("[log] Tap to play"), 1);
    // The toggle that was on turns off before the new one is heard.
    std::vector<std::string> toggles;
    for (auto& l : w.lines())
        if (l.find("toggled") != std::string::npos) toggles.push_back(l);
    // One tap on Hard gives two lines, since Normal turning off is reported as well. Sound stands
    // alone and gives one.
    EXPECT_EQ(toggles, (std::vector<std::string>{"[log] Normal toggled", "[log] Hard toggled", "[log] Sound toggled"}));
    EXPECT_TRUE(w.Find("Hard")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(w.Find("Sound")->GetComponent<Toggle>()->isOn());
    EXPECT_TRUE(w.HasLine("[log] Ann"));
    EXPECT_EQ(w.Find("CountField")->GetComponent<InputField>()->text(), "42");
    EXPECT_FLOAT_EQ(w.Find("Volume")->GetComponent<Slider>()->value(), 75.0f);
    // More than one line shows that the slider reports during the drag and not just at its end.
    EXPECT_GT(w.CountLines("[log] volume changed"), 1);
    EXPECT_FALSE(w.HasLine("[log] locked button"));

    // The end screen's buttons lie below the view: scroll the page up, then press Next.
    EXPECT_TRUE(EventSystem::RaycastAll(w.Find("Next")->GetComponent<UiRect>()->screenRect().center()).empty());
    // Drags upward by half the screen, 960 pixels, to bring the lower part of the page into view.
    Drag({0.5f, 0.2f}, {0.5f, 0.7f});
    Play();
    // Gives any movement left after the release time to end, so that the centre of Next read below
    // still holds when the tap arrives.
    Wait(90);
    EXPECT_GT(w.Find("Content")->GetComponent<UiRect>()->anchoredPosition.y, 0.0f);
    EXPECT_TRUE(w.HasLine("[log] 42"));  // the press that began the drag ended the editing
    Tap(CentreOf("Next"));
    Play();
    EXPECT_TRUE(w.HasLine("[log] Next level"));
}

}  // namespace
