/*
 * Edits a float as text. Typing, dragging and stepping all end in a changed field, whose event
 * runs OnTextFieldChange and writes the parsed number to the registry.
 */
#include "game/console/panels/DebuggableFloatGUI.h"

#include "game/console/panels/InvariantNumber.h"

namespace TarvoGames::TarvoConsole {

float DebuggableFloatGUI::DisplayedValue() const {
    float v = 0.0f;
    const Engine::InputField* field = inputField.get();
    if (!field || !InvariantNumber::TryParse(field->text(), v)) return 0.0f;
    return v;
}

void DebuggableFloatGUI::SetDisplayedValue(const float& value) {
    Engine::InputField* field = inputField.get();
    if (!field) return;
    // text_ is a member so that its storage can be reused from one call to the next.
    InvariantNumber::Format(value, text_);
    field->SetText(text_);
}

void DebuggableFloatGUI::OnEnable() {
    DebuggableFieldBaseGUI::OnEnable();
    if (Engine::InputField* field = inputField.get()) {
        field->contentType = Engine::ContentType::DecimalNumber;
        listener_ = field->onValueChanged.AddListener([this](const std::string& t) { OnTextFieldChange(t); });
    }
}

void DebuggableFloatGUI::OnDisable() {
    if (Engine::InputField* field = inputField.get()) field->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void DebuggableFloatGUI::RefreshUI() {
    DebuggableFieldBaseGUI::RefreshUI();
    // A read-only entry hides the step buttons.
    SetButtonsVisible(!isReadOnly);
}

void DebuggableFloatGUI::OnTextFieldChange(const std::string& text) {
    float v = 0.0f;
    if (InvariantNumber::TryParse(text, v)) UpdateValue(v);
}

// Writes through the field, not directly: at 2.5 a delta of 0.5 makes the field show 3, and its
// change event stores that. Text that is no number counts as 0, so the drag starts from there.
void DebuggableFloatGUI::OnDragged(float delta) { SetDisplayedValue(DisplayedValue() + delta); }

void DebuggableFloatGUI::Increment(float delta) { SetDisplayedValue(DisplayedValue() + delta); }

}  // namespace TarvoGames::TarvoConsole
