/*
 * Turns queued input into the state of one frame. The Feed functions only append events;
 * ApplyQueued clears the previous frame's edges, swaps the queue in and replays it in order, and
 * the getters read the result until the next call. Typed text travels in a buffer of its own,
 * swapped together with the events because they refer to it by offset. All of this sits in one
 * static state without locking.
 */
#include "engine/input/Input.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Engine {

namespace {

// Bits of one key's entry. A press and a release applied in the same frame leave KeyWentDown and
// KeyWentUp set and KeyHeld clear: 1 + 2 = 3 after the press, then 2 + 4 = 6.
enum KeyBits : uint8_t { KeyHeld = 1, KeyWentDown = 2, KeyWentUp = 4 };

struct InputState {
    // Fed since the last Input phase, and applied in the last one; swapped each frame so both keep their
    // capacity.
    std::vector<InputEvent> queue, applied;
    std::string queueText, frameText;

    Vector2 position;
    bool held = false, wentDown = false, wentUp = false;
    bool claimed = false;
    std::array<uint8_t, keyCodeCount> keys{};
    bool anyKeyWentDown = false;
    int keysHeld = 0;
    Vector2 scroll;

    InputState() {
        queue.reserve(64);
        applied.reserve(64);
        queueText.reserve(256);
        frameText.reserve(256);
    }
};

InputState& inputState() {
    static InputState s;
    return s;
}

// Guards the index into keys. FeedKey drops invalid keys before they are queued, which is why
// ApplyQueued can index without a check.
bool ValidKey(KeyCode key) { return key != KeyCode::None && static_cast<int>(key) < keyCodeCount; }

void Push(InputEvent e) { inputState().queue.push_back(e); }

}  // namespace

bool Input::pointerDown() { return inputState().wentDown && !inputState().claimed; }
bool Input::pointerUp() { return inputState().wentUp && !inputState().claimed; }
bool Input::pointerHeld() { return inputState().held && !inputState().claimed; }
Vector2 Input::pointerPosition() { return inputState().position; }

void Input::ClaimPointer() { inputState().claimed = true; }
bool Input::pointerClaimed() { return inputState().claimed; }
bool Input::rawPointerDown() { return inputState().wentDown; }
bool Input::rawPointerUp() { return inputState().wentUp; }
bool Input::rawPointerHeld() { return inputState().held; }

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && (inputState().keys[static_cast<size_t>(key)] & KeyWentDown); }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && (inputState().keys[static_cast<size_t>(key)] & KeyWentUp); }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && (inputState().keys[static_cast<size_t>(key)] & KeyHeld); }
bool Input::anyKeyDown() { return inputState().anyKeyWentDown; }
bool Input::anyKey() { return inputState().keysHeld > 0; }
std::string_view Input::textThisFrame() { return inputState().frameText; }
Vector2 Input::scrollDelta() { return inputState().scroll; }

void Input::FeedPointerDown(Vector2 pixels) { Push({InputEvent::Type::PointerDown, pixels}); }
void Input::FeedPointerMove(Vector2 pixels) { Push({InputEvent::Type::PointerMove, pixels}); }
void Input::FeedPointerUp(Vector2 pixels) { Push({InputEvent::Type::PointerUp, pixels}); }

void Input::FeedKey(KeyCode key, bool down) {
    if (!ValidKey(key)) return;
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.down = down;
    Push(e);
}

void Input::FeedText(std::string_view utf8) {
    if (utf8.empty()) return;
    auto& s = inputState();
    InputEvent e;
    e.type = InputEvent::Type::Text;
    // Taken before the append, so it is the offset of this text: with "ab" already queued, feeding
    // "cd" gives textBegin 2 and textLength 2.
    e.textBegin = static_cast<uint32_t>(s.queueText.size());
    e.textLength = static_cast<uint32_t>(utf8.size());
    s.queueText.append(utf8);
    Push(e);
}

void Input::FeedScroll(Vector2 delta) {
    // A NaN or infinity would spoil the sum for the whole frame.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || delta == Vector2::zero()) return;
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.scrollDelta = delta;
    Push(e);
}

std::span<const InputEvent> Input::eventsThisFrame() { return inputState().applied; }

std::string_view Input::EventText(const InputEvent& event) {
    std::string_view text = inputState().frameText;
    // A range beyond this frame's text gives an empty view; substr would throw for a start past
    // the end.
    if (event.type != InputEvent::Type::Text || event.textBegin + event.textLength > text.size()) return {};
    return text.substr(event.textBegin, event.textLength);
}

void Input::ApplyQueued() {
    auto& s = inputState();
    // A claim covers its press up to and including the frame of the release.
    if (!s.held) s.claimed = false;
    s.wentDown = s.wentUp = false;
    s.anyKeyWentDown = false;
    // Only the held bit carries over, so a key kept down reads as held without a new press.
    for (auto& k : s.keys) k &= KeyHeld;
    s.scroll = Vector2::zero();

    // After the swap the queue holds the previous frame's events, which are dropped while their
    // storage is reused. Spans and text views handed out for that frame end here.
    s.applied.swap(s.queue);
    s.queue.clear();
    s.frameText.swap(s.queueText);
    s.queueText.clear();

    for (const InputEvent& e : s.applied) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                s.position = e.position;
                // A second down while already held moves the pointer but makes no new press edge.
                if (!s.held) s.held = s.wentDown = true;
                break;
            case InputEvent::Type::PointerMove:
                s.position = e.position;
                break;
            case InputEvent::Type::PointerUp:
                s.position = e.position;
                // wentDown is left alone, so a press and release applied together show both edges
                // with held false. A release without a press only moves the pointer.
                if (s.held) {
                    s.held = false;
                    s.wentUp = true;
                }
                break;
            case InputEvent::Type::Key: {
                uint8_t& k = s.keys[static_cast<size_t>(e.key)];
                // Acting only on a change of state ignores key repeats and stray releases, and
                // keeps keysHeld equal to the number of entries with KeyHeld set.
                if (e.down && !(k & KeyHeld)) {
                    k |= KeyHeld | KeyWentDown;
                    s.anyKeyWentDown = true;
                    ++s.keysHeld;
                } else if (!e.down && (k & KeyHeld)) {
                    k = static_cast<uint8_t>((k & ~KeyHeld) | KeyWentUp);
                    --s.keysHeld;
                }
                break;
            }
            case InputEvent::Type::Text:
                break;
            case InputEvent::Type::Scroll:
                s.scroll += e.scrollDelta;
                break;
        }
    }
}

// Events and text buffers are emptied together, since Text events index into them. A key
// physically down at this point reads as up until another down is fed, and its release alone makes
// no edge.
void Input::Reset() {
    auto& s = inputState();
    s.queue.clear();
    s.applied.clear();
    s.queueText.clear();
    s.frameText.clear();
    s.position = {};
    s.held = s.wentDown = s.wentUp = s.claimed = false;
    s.keys.fill(0);
    s.anyKeyWentDown = false;
    s.keysHeld = 0;
    s.scroll = Vector2::zero();
}

}  // namespace Engine
