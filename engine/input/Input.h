#pragma once
#include <span>
#include <string_view>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace Engine {

// The primary pointer and the keyboard, as seen during one frame. The platform layer feeds mouse button 0
// and the first touch as the one pointer, and input scripts feed the same calls; fed events wait for the
// Input phase of the next frame, which applies them in the order fed, so a press and a release fed for the
// same frame are both seen, press first. Positions are pixels from the bottom-left corner, y up (window
// coordinates flipped). Main thread only.
class Input {
public:
    // The pointer as the game sees it. A press the UI has claimed (ClaimPointer) is hidden here from the
    // frame of the claim until the frame of its release, both included.
    // Went down during this frame.
    static bool pointerDown();
    // Went up during this frame.
    static bool pointerUp();
    // Down after this frame's events.
    static bool pointerHeld();
    // The last position fed (kept after a release); (0, 0) before any.
    static Vector2 pointerPosition();

    // The same pointer under mouse-button names: button 0 only, other buttons read false.
    static bool GetMouseButtonDown(int button) { return button == 0 && pointerDown(); }
    static bool GetMouseButtonUp(int button) { return button == 0 && pointerUp(); }
    static bool GetMouseButton(int button) { return button == 0 && pointerHeld(); }
    static Vector2 mousePosition() { return pointerPosition(); }

    // For the UI: the current press lands on the UI and does not reach the game. Call it in the frame of
    // the press, before game code reads the pointer (the Input phase or early in Update).
    static void ClaimPointer();
    static bool pointerClaimed();
    // The pointer whether claimed or not.
    static bool rawPointerDown();
    static bool rawPointerUp();
    static bool rawPointerHeld();

    // Keys: went down this frame, went up this frame, down after this frame's events.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool anyKeyDown();
    static bool anyKey();
    // The text typed during this frame (UTF-8), in the order fed; valid until the next frame.
    static std::string_view textThisFrame();

    // The wheel and trackpad scrolling of this frame, summed, in wheel steps: y up is away from the user
    // (a page moves down to show what is above), x right. (0, 0) in a frame without any. The UI sends it to
    // the scroll view under the pointer; it is not hidden from the game.
    static Vector2 scrollDelta();

    // Feeding, applied in the next Input phase.
    static void FeedPointerDown(Vector2 pixels);
    static void FeedPointerMove(Vector2 pixels);
    static void FeedPointerUp(Vector2 pixels);
    static void FeedKey(KeyCode key, bool down);
    static void FeedText(std::string_view utf8);
    // One wheel or trackpad movement, in wheel steps as scrollDelta reads them; none or not finite is ignored.
    static void FeedScroll(Vector2 delta);

    // The events applied in this frame's Input phase, in order; valid until the next frame. The text of a
    // Text event is EventText(event).
    static std::span<const InputEvent> eventsThisFrame();
    static std::string_view EventText(const InputEvent& event);

    // Engine internals: applies the queued events (the input module's Input-phase hook); forgets every
    // queued event and all state (the frame loop's reset).
    static void ApplyQueued();
    static void Reset();
};

}  // namespace Engine
