/*
 * Edits a UTF-8 string through typed text, keys and presses, for one focused field at a time.
 * ProcessText splits input into code points, Insert filters them, and typing, deleting and SetText
 * all end in Change, which stores the text and notifies listeners. Activation and deactivation own
 * the shared focus slot, the soft keyboard and the begin and end callbacks. The caret is a byte
 * index into text_, moved by whole code points. SyncVisuals copies the state to the text component
 * and placeholder, and DrawCaret reads it from the focused field.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SoftKeyboard.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiRect.h"

namespace Engine {

namespace {

// One slot shared by all fields, created on first use.
Ref<InputField>& Focused() {
    static Ref<InputField> f;
    return f;
}

// Bytes of the form 10xxxxxx continue a UTF-8 character, so a caret must not stand in front of
// one.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodepointCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += Continuation(c) ? 0 : 1;
    return n;
}

// Code point 0x20AC, for example, becomes the three bytes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code points of typed text; malformed bytes are dropped.
template <typename F>
void ForEachCodepoint(std::string_view s, F&& f) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a
        // character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A character cut off by the end of the input is dropped too, as nothing is kept for the
        // next call.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0)) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
        // bytes.
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = ok && (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        // After a broken sequence only one byte is skipped, so a valid character starting inside
        // it is still found.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
        if (ok) f(cp);
    }
}

}  // namespace

InputField* InputField::focused() { return Focused().get(); }

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = value;
    if (caret_ > text_.size()) caret_ = text_.size();
}

void InputField::SetText(const std::string& value) { Change(value); }

void InputField::Change(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    // The new text may be shorter or have a different character at the caret, so the caret is
    // clamped and then stepped back to a character's start.
    if (caret_ > text_.size()) caret_ = text_.size();
    while (caret_ > 0 && caret_ < text_.size() && Continuation(text_[caret_])) --caret_;
    // Listeners get a copy, which stays the same even if one of them sets the text again.
    std::string shown = text_;
    onValueChanged.Invoke(shown);
}

void InputField::SetCaretPosition(size_t byteIndex) {
    caret_ = std::min(byteIndex, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && Continuation(text_[caret_])) --caret_;
    blinkStart_ = Time::unscaledTime();
}

uint32_t InputField::Validate(const std::string& text, size_t pos, uint32_t c) const {
    bool digit = c >= '0' && c <= '9';
    switch (contentType) {
        case ContentType::Standard: return c;
        case ContentType::Alphanumeric:
            return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : 0;
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber: {
            // Nothing goes in front of a minus sign.
            if (pos == 0 && !text.empty() && text[0] == '-') return 0;
            if (digit) return c;
            if (c == '-' && pos == 0) return c;
            // Point and comma count as the same separator: after 1.5 neither is taken again.
            if (contentType == ContentType::DecimalNumber && (c == '.' || c == ',') &&
                text.find_first_of(".,") == std::string::npos)
                return c;
            return 0;
        }
    }
    return 0;
}

void InputField::Insert(uint32_t c) {
    // Control characters, line breaks and tabs included, are dropped here for every content type.
    if (readOnly || c < 0x20 || c == 0x7F) return;
    // The limit counts code points, not bytes, so an accented letter stored in two bytes uses up
    // one.
    if (characterLimit > 0 && CodepointCount(text_) >= static_cast<size_t>(characterLimit)) return;
    c = Validate(text_, caret_, c);
    if (c == 0) return;
    std::string piece;
    AppendUtf8(piece, c);
    std::string next = text_;
    next.insert(caret_, piece);
    // Moved before Change because listeners run inside it: if one shortens the text, the caret is
    // clamped there and not advanced afterwards.
    caret_ += piece.size();
    Change(std::move(next));
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // The other field finishes first, so its onEndEdit comes before this onBeginEdit, and its
    // closing of the keyboard before the opening below.
    if (InputField* other = Focused().get(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    Focused() = this;
    // Kept for Escape, which puts this text back.
    original_ = text_;
    caret_ = text_.size();
    blinkStart_ = Time::unscaledTime();
    SoftKeyboard::Open();
    std::string shown = text_;
    onBeginEdit.Invoke(shown);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a nested call, such as one from OnDeselect, returns at once
    // and onEndEdit is not repeated.
    focused_ = false;
    if (Focused().get() == this) Focused().Reset();
    SoftKeyboard::Close();
    std::string shown = text_;
    onEndEdit.Invoke(shown);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
    if (EventSystem::currentSelected() == &sceneObject()) EventSystem::SetSelected(nullptr);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    EventSystem::SetSelected(&sceneObject());
    // Returns at once if selecting the object has already started editing through OnSelect.
    ActivateInputField();
    if (Text* t = textComponent.get()) {
        // The text component must hold the current text before IndexAt, whose result is used as an
        // index into text_. The caret then leaves the end, where activation put it.
        SyncVisuals();
        UiRect& r = t->rectTransform();
        SetCaretPosition(t->IndexAt(r.ScreenToLocal(data.position), r.rect()));
    }
}

void InputField::ProcessText(std::string_view utf8) {
    if (!focused_) return;
    // Restarting the blink keeps the caret visible while the user types.
    blinkStart_ = Time::unscaledTime();
    ForEachCodepoint(utf8, [&](uint32_t c) { Insert(c); });
}

void InputField::ProcessKey(KeyCode key) {
    if (!focused_) return;
    blinkStart_ = Time::unscaledTime();
    // prev and next step over whole characters, and stay put at the ends of the text.
    auto prev = [&](size_t i) {
        if (i == 0) return i;
        --i;
        while (i > 0 && Continuation(text_[i])) --i;
        return i;
    };
    auto next = [&](size_t i) {
        if (i >= text_.size()) return text_.size();
        ++i;
        while (i < text_.size() && Continuation(text_[i])) ++i;
        return i;
    };
    switch (key) {
        case KeyCode::Backspace:
            if (!readOnly && caret_ > 0) {
                size_t from = prev(caret_);
                std::string s = text_;
                s.erase(from, caret_ - from);
                caret_ = from;
                Change(std::move(s));
            }
            break;
        case KeyCode::Delete:
            if (!readOnly && caret_ < text_.size()) {
                std::string s = text_;
                s.erase(caret_, next(caret_) - caret_);
                Change(std::move(s));
            }
            break;
        case KeyCode::LeftArrow: caret_ = prev(caret_); break;
        case KeyCode::RightArrow: caret_ = next(caret_); break;
        case KeyCode::Home: caret_ = 0; break;
        case KeyCode::End: caret_ = text_.size(); break;
        // The old text is restored before editing ends, so onEndEdit reports it; onValueChanged
        // fires only if the text differed.
        case KeyCode::Escape: Change(original_); [[fallthrough]];
        case KeyCode::Return:
            DeactivateInputField();
            if (EventSystem::currentSelected() == &sceneObject()) EventSystem::SetSelected(nullptr);
            break;
        default: break;
    }
}

void InputField::SyncVisuals() {
    Selectable::SyncVisuals();
    if (Text* t = textComponent.get(); t && t->text != text_) t->text = text_;
    if (Graphic* p = placeholder.get(); p && p->enabled() != text_.empty()) p->SetEnabled(text_.empty());
}

void InputField::DrawCaret(const Text& text, const Rect& rect, UiMeshBuilder& b, float alpha) {
    InputField* f = Focused().get();
    // Only the text component of the focused field gets a caret.
    if (!f || f->textComponent.get() != &text) return;
    if (f->caretBlinkRate > 0.0f) {
        // The caret shows for the first half of each period: at a rate of 0.85 that is about 0.59
        // of 1.18 seconds.
        double period = 1.0 / f->caretBlinkRate;
        if (std::fmod(Time::unscaledTime() - f->blinkStart_, period) >= period * 0.5) return;
    }
    Vector2 bottom;
    float height = 0.0f;
    text.CaretAt(f->caret_, rect, bottom, height);
    Color c = f->caretColor;
    c.a *= alpha;
    float half = f->caretWidth * 0.5f;
    b.AddSolidQuad({bottom.x - half, bottom.y}, {bottom.x + half, bottom.y + height}, c);
}

}  // namespace Engine
