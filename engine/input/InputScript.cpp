/*
 * Converts input scripts between JSON text and a list of events, and is strict about what it
 * reads. Load hands the file's text to Parse, which checks the outer object, passes each array
 * element to ReadEvent and keeps the result only when nothing was wrong. Save writes what ToJson
 * produces. Both directions share TypeName and the key names, so a new event type or field has to
 * be added to ReadEvent and ToJson together.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFile.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

const char* TypeName(InputScript::Event::Type t) {
    switch (t) {
        case InputScript::Event::Type::Down: return "down";
        case InputScript::Event::Type::Move: return "move";
        case InputScript::Event::Type::Up: return "up";
        case InputScript::Event::Type::Key: return "key";
        case InputScript::Event::Type::Text: return "text";
        case InputScript::Event::Type::Scroll: return "scroll";
    }
    return "move";
}

// Matches the exact lower-case spelling and leaves out untouched when nothing matches. A new type
// can be read only once it is in this list as well as in TypeName.
bool TypeFromName(const std::string& name, InputScript::Event::Type& out) {
    for (auto t : {InputScript::Event::Type::Down, InputScript::Event::Type::Move, InputScript::Event::Type::Up,
                   InputScript::Event::Type::Key, InputScript::Event::Type::Text, InputScript::Event::Type::Scroll})
        if (name == TypeName(t)) {
            out = t;
            return true;
        }
    return false;
}

// Reads one event; returns an empty string or the reason it is wrong.
std::string ReadEvent(const Json& j, InputScript::Event& e) {
    using Type = InputScript::Event::Type;
    if (!j.is_object()) return "expected an object";
    auto frame = j.find("frame");
    if (frame == j.end()) return "missing \"frame\"";
    // 30.0 is refused, because nlohmann stores a number with a decimal point as a float. The type
    // test comes first since get would throw on a string.
    if (!frame->is_number_integer() || frame->get<int64_t>() < 1) return "\"frame\" must be a whole number, 1 or more";
    e.frame = frame->get<int64_t>();
    auto type = j.find("type");
    if (type == j.end()) return "missing \"type\"";
    if (!type->is_string() || !TypeFromName(type->get<std::string>(), e.type))
        return "unknown type " + type->dump() + " (down, move, up, key, text or scroll)";

    bool wantsPosition = e.type == Type::Down || e.type == Type::Move;
    bool mayHavePosition = wantsPosition || e.type == Type::Up;
    // Checked once the type is known, since the type decides which fields are allowed: a misspelt
    // or misplaced field is an error instead of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool known = k == "frame" || k == "type" || (mayHavePosition && (k == "x" || k == "y")) ||
                     (e.type == Type::Key && (k == "key" || k == "down")) || (e.type == Type::Text && k == "text") ||
                     (e.type == Type::Scroll && (k == "dx" || k == "dy"));
        if (!known) return "unknown field \"" + k + "\" for type \"" + TypeName(e.type) + "\"";
    }
    if (mayHavePosition) {
        auto x = j.find("x"), y = j.find("y");
        // An up counts as positioned as soon as either coordinate appears, so one with x alone
        // fails with missing "y".
        if (x != j.end() || y != j.end() || wantsPosition) {
            for (auto [name, it] : {std::pair{"x", x}, std::pair{"y", y}}) {
                if (it == j.end()) return std::string("missing \"") + name + "\"";
                if (!it->is_number() || !(it->get<double>() >= 0.0 && it->get<double>() <= 1.0))
                    return std::string("\"") + name + "\" must be a screen fraction from 0 to 1";
            }
            e.x = x->get<double>();
            e.y = y->get<double>();
            e.hasPosition = true;
        }
    }
    if (e.type == Type::Key) {
        auto key = j.find("key");
        if (key == j.end()) return "missing \"key\"";
        // The string test must come first, because get would throw on another JSON type. The name
        // "None" is refused too, as it yields KeyCode::None.
        if (!key->is_string() || (e.key = KeyCodeFromName(key->get<std::string>())) == KeyCode::None)
            return "unknown key " + key->dump();
        if (auto down = j.find("down"); down != j.end()) {
            if (!down->is_boolean()) return "\"down\" must be true or false";
            e.keyAction = down->get<bool>() ? InputScript::Event::KeyAction::Press : InputScript::Event::KeyAction::Release;
        }
    }
    if (e.type == Type::Text) {
        auto text = j.find("text");
        if (text == j.end() || !text->is_string()) return "\"text\" must be a string";
        e.text = text->get<std::string>();
    }
    if (e.type == Type::Scroll) {
        auto dx = j.find("dx"), dy = j.find("dy");
        if (dx == j.end() && dy == j.end()) return "a scroll needs \"dx\" or \"dy\"";
        // Each tuple ties a field name to its iterator and to the member it fills. A missing field
        // keeps its default, so "dy": -2 alone gives dx 0 and dy -2.
        for (auto [name, it, out] : {std::tuple{"dx", dx, &e.dx}, std::tuple{"dy", dy, &e.dy}}) {
            if (it == j.end()) continue;
            // nlohmann reads no NaN or infinity from text, so a number here is finite.
            if (!it->is_number()) return std::string("\"") + name + "\" must be a number of wheel steps";
            *out = it->get<double>();
        }
    }
    return {};
}

// Fractions keep nine significant digits: enough to give back the same pixel on replay, short to read.
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string_view source, InputScript& out,
                        std::vector<std::string>& errors) {
    // Cleared first so that every failure return below leaves the script empty.
    out.events.clear();
    const std::string where(source);
    // Refused before parsing: the parser and everything that walks the tree recurse per level.
    if (int line = 0, column = 0; !DataFile::CheckNesting(text, line, column)) {
        errors.push_back(where + ":" + std::to_string(line) + ":" + std::to_string(column) + ": nesting deeper than " +
                         std::to_string(DataFile::kMaxNesting) + " levels");
        return false;
    }
    // With exceptions switched off, malformed text comes back as a discarded value.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        errors.push_back(where + ": not valid JSON");
        return false;
    }
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        errors.push_back(where + ": expected {\"events\": [...]}");
        return false;
    }
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // grew, not by whether it is empty.
    size_t before = errors.size();
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "events") errors.push_back(where + ": unknown field \"" + it.key() + "\"");
    const Json& list = root["events"];
    std::vector<Event> events;
    events.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        Event e;
        // A bad event does not stop the loop, so one call reports the first problem of each event.
        // e may be half filled by then and is dropped.
        std::string why = ReadEvent(list[i], e);
        if (!why.empty()) errors.push_back(where + ": events[" + std::to_string(i) + "]: " + why);
        else events.push_back(std::move(e));
    }
    if (errors.size() != before) return false;
    // The sort is stable so that events sharing a frame stay in file order: frames 5, 3, 3 become
    // 3, 3, 5 with the two 3s not swapped.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    out.events = std::move(events);
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::vector<std::string>& errors) {
    std::string text, why;
    if (!DataFile::Read(path, text, why)) {
        errors.push_back(path + ": cannot be read: " + why);
        // Parse is not reached on this path, so the script has to be emptied here.
        out.events.clear();
        return false;
    }
    return Parse(text, path, out, errors);
}

std::string InputScript::ToJson() const {
    std::string s = "{\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        s += i ? ",\n  " : "\n  ";
        s += "{\"frame\": " + std::to_string(e.frame) + ", \"type\": \"" + TypeName(e.type) + "\"";
        // An up without hasPosition gets no x and y: writing its default zeros would release the
        // pointer in the bottom-left corner on replay.
        if (e.type == Event::Type::Down || e.type == Event::Type::Move || (e.type == Event::Type::Up && e.hasPosition))
            s += ", \"x\": " + Number(e.x) + ", \"y\": " + Number(e.y);
        if (e.type == Event::Type::Key) {
            s += ", \"key\": \"" + std::string(KeyCodeName(e.key)) + "\"";
            if (e.keyAction != Event::KeyAction::Tap)
                s += e.keyAction == Event::KeyAction::Press ? ", \"down\": true" : ", \"down\": false";
        }
        // dump adds the quotes and escapes what JSON requires, as typed text may contain quotes,
        // backslashes or line breaks.
        if (e.type == Event::Type::Text) s += ", \"text\": " + Json(e.text).dump();
        if (e.type == Event::Type::Scroll) s += ", \"dx\": " + Number(e.dx) + ", \"dy\": " + Number(e.dy);
        s += "}";
    }
    s += events.empty() ? "]}\n" : "\n]}\n";
    return s;
}

bool InputScript::Save(const std::string& path, std::string& error) const {
    const std::string text = ToJson();
    return AtomicFile::Write(
        path,
        [&](const std::string& temporary, std::string& why) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (out) out << text;
            // Closing has to come before the test: buffered text is flushed here, so a write error
            // may show in the stream state only now.
            out.close();
            if (!out) why = path + ": cannot be written";
            return static_cast<bool>(out);
        },
        error);
}

}  // namespace Engine
