// The window's events as the game sees them, through SDL's offscreen driver (no display needed).
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace Engine;

namespace {

// Opens a real window on the offscreen driver for each test and feeds it through SDL's event
// queue. Tests push events with Mouse, Finger or SDL_PushEvent, then call Frame to have them reach
// Input.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its video driver when video starts, so this must come before Window::Open.
        // The 1 overwrites a value already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        UseRepositoryAssets();
        std::string error;
        WindowOptions o;
        // Width and height differ, so swapped axes would show in the expected positions.
        o.width = 100;
        o.height = 200;
        o.vsync = false;
        // The skip returns from SetUp and the test body is not run, but TearDown still is: world_
        // is then null, and Close follows an Open that failed.
        if (!Window::Open(o, error)) GTEST_SKIP() << "no GL context without a display here: " << error;
        world_ = std::make_unique<TestWorld>();
    }
    void TearDown() override {
        // The world was made after the window, so it goes first, while the window is still open.
        world_.reset();
        Window::Close();
    }

    // Relies on Window::Open having left its GL context current on this thread.
    Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
    // Positions are SDL's window coordinates, with y counted down from the top. SDL_PushEvent
    // copies the event, so a local variable is enough.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = WindowId();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, with y down, not as
    // pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // The frame that applies what the window received.
    void Frame() {
        // Events must be pumped before the Step, or the frame would run without them.
        Window::PumpEvents();
        world_->Step();
    }

    std::unique_ptr<TestWorld> world_;
};

}  // namespace

TEST_F(WindowTest, TheScreenIsTheWindowsDrawingSurface) {
    EXPECT_EQ(Screen::width(), 100);
    EXPECT_EQ(Screen::height(), 200);
    EXPECT_TRUE(RenderModule::device().drawsPixels());
}

TEST_F(WindowTest, TheLeftButtonIsThePrimaryPointerInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 30);
    Frame();
    EXPECT_TRUE(Input::pointerDown());
    // y is flipped against the height of 200: 200 - 30 = 170.
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 170));
    // A mouse event that SDL made from a touch is not a second pointer.
    Mouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID);
    Frame();
    // The release carrying SDL_TOUCH_MOUSEID was ignored, so the button pressed earlier is still
    // held.
    EXPECT_TRUE(Input::pointerHeld());
    Mouse(SDL_MOUSEBUTTONUP, 20, 40);
    Frame();
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(20, 160));
}

TEST_F(WindowTest, TheFirstTouchIsThePrimaryPointerAndOtherFingersAreIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Frame();
    EXPECT_TRUE(Input::pointerDown());
    // 0.25 of the width is 25; 0.25 of the height is 50 from the top, hence 150 from the bottom.
    EXPECT_EQ(Input::pointerPosition(), Vector2(25, 150));
    // Finger 8 moves and lifts in the same frame in which finger 7 moves. Neither its position nor
    // its release may reach the pointer.
    Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f);
    Frame();
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(50, 50));
    Finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
    Frame();
    EXPECT_TRUE(Input::pointerUp());
}

TEST_F(WindowTest, TheWheelIsInputsScrollWithYUpAwayFromTheUser) {
    // What SDL sends for one notch away from the user, and for a trackpad's flipped ("natural") half step.
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = WindowId();
    e.wheel.y = 1;
    e.wheel.preciseY = 1.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_EQ(Input::scrollDelta(), Vector2(0, 1));
    // The whole-notch fields are zero here, so the expected result can come from the precise
    // fields alone. The flipped direction negates both axes: (-0.25, 0.5) becomes (0.25, -0.5).
    e.wheel.x = 0;
    e.wheel.y = 0;
    e.wheel.preciseX = -0.25f;
    e.wheel.preciseY = 0.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_EQ(Input::scrollDelta(), Vector2(0.25f, -0.5f));
    // With no new wheel event the delta must fall back to zero and not keep the last value.
    Frame();
    EXPECT_EQ(Input::scrollDelta(), Vector2(0, 0));
}

TEST_F(WindowTest, KeysTextFocusAndQuitReachTheGame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = WindowId();
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    // The same struct can be reused because the first push already queued a copy.
    key.key.keysym.sym = SDLK_g;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = WindowId();
    // Two bytes outside ASCII, which must come out of textThisFrame byte for byte.
    std::strcpy(text.text.text, "\xc3\xa9");
    SDL_PushEvent(&text);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::G));
    EXPECT_EQ(Input::textThisFrame(), "\xc3\xa9");

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = WindowId();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    Frame();
    EXPECT_FALSE(Application::isFocused());

    EXPECT_FALSE(Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Just the pump, with no Step: the quit request is visible as soon as the event is read.
    Window::PumpEvents();
    EXPECT_TRUE(Application::quitRequested());
}
