/*
 * Edits an int through a text field. Typed text goes from the field's change listener to
 * OnTextFieldChange, which passes on what parses; drags and steps read the shown number, move it
 * and write it back as text. OnEnable and OnDisable work as a pair, since listener_ holds a single
 * subscription.
 */
#include "game/console/panels/DebuggableIntGUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/console/panels/InvariantNumber.h"

namespace TarvoGames::TarvoConsole {

int DebuggableIntGUI::DisplayedValue() const {
    int v = 0;
    const Engine::InputField* field = inputField.get();
    if (!field || !InvariantNumber::TryParse(field->text(), v)) return 0;
    return v;
}

void DebuggableIntGUI::SetDisplayedValue(const int& value) {
    Engine::InputField* field = inputField.get();
    if (!field) return;
    InvariantNumber::Format(value, text_);
    field->SetText(text_);
}

void DebuggableIntGUI::OnEnable() {
    DebuggableFieldBaseGUI::OnEnable();
    if (Engine::InputField* field = inputField.get()) {
        field->contentType = Engine::ContentType::IntegerNumber;
        listener_ = field->onValueChanged.AddListener([this](const std::string& t) { OnTextFieldChange(t); });
    }
}

void DebuggableIntGUI::OnDisable() {
    if (Engine::InputField* field = inputField.get()) field->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void DebuggableIntGUI::RefreshUI() {
    DebuggableFieldBaseGUI::RefreshUI();
    SetButtonsVisible(!isReadOnly);
}

// Text that is no int, such as "" or a lone "-" halfway through typing, is skipped, so it never
// replaces the value written before.
void DebuggableIntGUI::OnTextFieldChange(const std::string& text) {
    int v = 0;
    if (InvariantNumber::TryParse(text, v)) UpdateValue(v);
}

namespace {

// value + delta truncated toward zero, kept inside the int range.
int Stepped(int value, float delta) {
    // A double holds each int exactly and has room for the sum: 2147483647 with a delta of 5.9
    // adds 5 and is clamped back to 2147483647, where int arithmetic would overflow.
    const double sum = static_cast<double>(value) + std::trunc(static_cast<double>(delta));
    return static_cast<int>(std::clamp(sum, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

void DebuggableIntGUI::OnDragged(float delta) { SetDisplayedValue(Stepped(DisplayedValue(), delta)); }

void DebuggableIntGUI::Increment(float delta) { SetDisplayedValue(Stepped(DisplayedValue(), delta)); }

}  // namespace TarvoGames::TarvoConsole
