/*
 * Plays a script by feeding its events to Input, and records what Input applied as the same kind
 * of events. Play unfolds taps into a frame-ordered feed, FeedDue moves a cursor through it,
 * RecordApplied appends to a separate list, and Recorded folds presses and releases back into
 * taps. They share one ScriptState. Within a frame FeedDue has to run before Input applies its
 * queue, and RecordApplied after it.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {

using Event = InputScript::Event;

struct ScriptState {
    // The script unfolded into what is fed: a tap becomes a press and, at the next frame, a release that
    // comes before that frame's own events.
    std::vector<Event> feed;
    // Index of the first event not yet fed; playback is over once it reaches feed.size().
    size_t next = 0;
    bool recording = false;
    std::vector<Event> recorded;
    Vector2 recordedPointer;  // pixels: where the recorded events leave the pointer
};

ScriptState& scriptState() {
    static ScriptState s;
    return s;
}

Vector2 ToPixels(double x, double y) {
    return {static_cast<float>(x * Screen::width()), static_cast<float>(y * Screen::height())};
}

Event PointerEvent(Event::Type type, int64_t frame, Vector2 pixels) {
    Event e;
    e.frame = frame;
    e.type = type;
    e.x = static_cast<double>(pixels.x) / Screen::width();
    e.y = static_cast<double>(pixels.y) / Screen::height();
    e.hasPosition = true;
    return e;
}

}  // namespace

void ScriptedInput::Play(InputScript script) {
    auto& s = scriptState();
    struct Item {
        Event event;
        int order;  // 0: a tap's release, 1: the script's own events
    };
    std::vector<Item> items;
    items.reserve(script.events.size() * 2);
    for (Event& e : script.events) {
        if (e.type == Event::Type::Key && e.keyAction == Event::KeyAction::Tap) {
            // A tap in frame 10 becomes a press in 10 and a release in 11. The copy is taken
            // before e is changed and moved away.
            Event release = e;
            release.frame = e.frame + 1;
            release.keyAction = Event::KeyAction::Release;
            e.keyAction = Event::KeyAction::Press;
            items.push_back({std::move(release), 0});
        }
        items.push_back({std::move(e), 1});
    }
    // Tap releases sort ahead of the script's own events of the same frame, so taps of one key in
    // frames 10 and 11 give press 10, release 11, press 11, release 12.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.event.frame != b.event.frame ? a.event.frame < b.event.frame : a.order < b.order;
    });
    s.feed.clear();
    s.feed.reserve(items.size());
    for (Item& i : items) s.feed.push_back(std::move(i.event));
    s.next = 0;
}

bool ScriptedInput::playing() { return scriptState().next < scriptState().feed.size(); }

void ScriptedInput::StopPlaying() {
    scriptState().feed.clear();
    scriptState().next = 0;
}

void ScriptedInput::StartRecording() {
    auto& s = scriptState();
    s.recording = true;
    s.recorded.clear();
    // The starting point for RecordApplied: a first release at this very position needs no extra
    // move.
    s.recordedPointer = Input::pointerPosition();
}

// Keeps the recorded list, so Recorded still works afterwards; StartRecording and Reset are what
// clear it.
void ScriptedInput::StopRecording() { scriptState().recording = false; }
bool ScriptedInput::recording() { return scriptState().recording; }

void ScriptedInput::FeedDue(int64_t frame) {
    auto& s = scriptState();
    // Follows the pointer events fed in this call, so an up without a position is released where a
    // move just before it in the same frame went.
    Vector2 pointer = Input::pointerPosition();
    for (; s.next < s.feed.size() && s.feed[s.next].frame <= frame; ++s.next) {
        const Event& e = s.feed[s.next];
        Vector2 at = e.hasPosition ? ToPixels(e.x, e.y) : pointer;
        switch (e.type) {
            case Event::Type::Down: Input::FeedPointerDown(at); break;
            case Event::Type::Move: Input::FeedPointerMove(at); break;
            case Event::Type::Up: Input::FeedPointerUp(at); break;
            // Play has turned every tap into a press, so whatever is not a release means down.
            case Event::Type::Key: Input::FeedKey(e.key, e.keyAction != Event::KeyAction::Release); break;
            case Event::Type::Text: Input::FeedText(e.text); break;
            case Event::Type::Scroll:
                Input::FeedScroll({static_cast<float>(e.dx), static_cast<float>(e.dy)});
                break;
        }
        if (e.type == Event::Type::Down || e.type == Event::Type::Move || e.type == Event::Type::Up) pointer = at;
    }
}

void ScriptedInput::RecordApplied(int64_t frame) {
    auto& s = scriptState();
    if (!s.recording) return;
    for (const InputEvent& a : Input::eventsThisFrame()) {
        switch (a.type) {
            case InputEvent::Type::PointerDown:
                s.recorded.push_back(PointerEvent(Event::Type::Down, frame, a.position));
                break;
            case InputEvent::Type::PointerMove:
                s.recorded.push_back(PointerEvent(Event::Type::Move, frame, a.position));
                break;
            case InputEvent::Type::PointerUp: {
                // The file's "up" has no position: a release away from the pointer is a move, then an up.
                if (!(a.position == s.recordedPointer))
                    s.recorded.push_back(PointerEvent(Event::Type::Move, frame, a.position));
                // hasPosition stays false, so playback releases at the pointer position it tracks,
                // which the move above has corrected where needed.
                Event up;
                up.frame = frame;
                up.type = Event::Type::Up;
                s.recorded.push_back(up);
                break;
            }
            case InputEvent::Type::Key: {
                Event k;
                k.frame = frame;
                k.type = Event::Type::Key;
                k.key = a.key;
                k.keyAction = a.down ? Event::KeyAction::Press : Event::KeyAction::Release;
                s.recorded.push_back(k);
                break;
            }
            case InputEvent::Type::Text: {
                Event t;
                t.frame = frame;
                t.type = Event::Type::Text;
                // Copied into the event, because an InputEvent only refers to a range of Input's
                // text buffer.
                t.text = std::string(Input::EventText(a));
                s.recorded.push_back(std::move(t));
                break;
            }
            case InputEvent::Type::Scroll: {
                Event w;
                w.frame = frame;
                w.type = Event::Type::Scroll;
                w.dx = a.scrollDelta.x;
                w.dy = a.scrollDelta.y;
                s.recorded.push_back(w);
                break;
            }
        }
        // Updated after the switch, since the release case compares with the position before this
        // event.
        if (a.type == InputEvent::Type::PointerDown || a.type == InputEvent::Type::PointerMove ||
            a.type == InputEvent::Type::PointerUp)
            s.recordedPointer = a.position;
    }
}

InputScript ScriptedInput::Recorded() {
    const auto& rec = scriptState().recorded;
    InputScript script;
    // Marks releases already absorbed into a tap, so that the outer loop skips them. The recorded
    // list itself stays unchanged and recording can go on.
    std::vector<bool> folded(rec.size(), false);
    for (size_t i = 0; i < rec.size(); ++i) {
        if (folded[i]) continue;
        Event e = rec[i];
        // A press in frame 10 and a release in 11 merge into a tap in 10; a release in 10 or 12
        // leaves both events as they are.
        if (e.type == Event::Type::Key && e.keyAction == Event::KeyAction::Press) {
            // A tap when the key's next event is its release in the next frame.
            for (size_t j = i + 1; j < rec.size() && rec[j].frame <= e.frame + 1; ++j) {
                if (rec[j].type != Event::Type::Key || rec[j].key != e.key) continue;
                if (rec[j].keyAction == Event::KeyAction::Release && rec[j].frame == e.frame + 1) {
                    folded[j] = true;
                    e.keyAction = Event::KeyAction::Tap;
                }
                // The key's next event decides either way; searching on could pair this press with
                // the release of a later one.
                break;
            }
        }
        script.events.push_back(std::move(e));
    }
    return script;
}

void ScriptedInput::Reset() {
    auto& s = scriptState();
    s.feed.clear();
    s.next = 0;
    s.recording = false;
    s.recorded.clear();
    s.recordedPointer = {};
}

}  // namespace Engine
