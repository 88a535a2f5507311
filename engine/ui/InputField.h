#pragma once
#include <string>
#include <string_view>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class Text;
class UiMeshBuilder;
struct Rect;

// What typed characters an input field takes. Text set by code is taken as it is.
enum class ContentType {
    Standard,
    // Digits, and a minus sign typed at the start.
    IntegerNumber,
    // Digits, a minus sign typed at the start, and one decimal point ('.' or ',').
    DecimalNumber,
    // Letters and digits.
    Alphanumeric,
};

// A one-line text field. A press on it starts editing (the soft keyboard opens on a phone) with the caret
// where it was pressed; typed characters pass the content type's filter and go in at the caret; Backspace,
// Delete, the arrows, Home and End edit and move; Return ends editing, Escape ends it and puts back the text
// it began with; a press elsewhere ends it too. onValueChanged hears every real change of the text (not a
// filtered keystroke, not setting the same text); onBeginEdit and onEndEdit the text at those moments. The
// text shows in textComponent, placeholder shows while it is empty, and the caret blinks while editing.
class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
    ContentType contentType = ContentType::Standard;
    // Characters at most; 0 for no limit.
    int characterLimit = 0;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Blinks per second; 0 keeps the caret on.
    float caretBlinkRate = 0.85f;
    float caretWidth = 3.0f;
    Color caretColor{0.196f, 0.196f, 0.196f, 1.0f};
    CallbackList<std::string> onValueChanged;
    CallbackList<std::string> onBeginEdit;
    CallbackList<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const { return focused_; }
    // Starts or ends editing (a value slider ends it while dragging and starts it again after).
    void ActivateInputField();
    void DeactivateInputField();
    // The caret as a byte index into the text.
    size_t caretPosition() const { return caret_; }
    void SetCaretPosition(size_t byteIndex);

    // The character c (a code point) as the content type lets it in at byte index pos of the text, or 0 when
    // it does not.
    uint32_t Validate(const std::string& text, size_t pos, uint32_t c) const;

    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void SyncVisuals() override;

    // Engine internals: typed text and keys for the focused field; the caret, drawn over its text component.
    static InputField* focused();
    void ProcessText(std::string_view utf8);
    void ProcessKey(KeyCode key);
    static void DrawCaret(const Text& text, const Rect& rect, UiMeshBuilder& builder, float alpha);

private:
    void Change(std::string value);
    void Insert(uint32_t c);

    std::string text_;
    std::string original_;
    size_t caret_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0.0;
};

}  // namespace Engine
