/*
 * Passes a text field's content unparsed to the base class's UpdateValue on each change, with the
 * subscription held from OnEnable to OnDisable.
 */
#include "game/console/panels/DebuggableStringGUI.h"

namespace TarvoGames::TarvoConsole {

std::string DebuggableStringGUI::DisplayedValue() const {
    const Engine::InputField* f = text.get();
    return f ? f->text() : std::string();
}

void DebuggableStringGUI::SetDisplayedValue(const std::string& value) {
    if (Engine::InputField* f = text.get()) f->SetText(value);
}

// Compares in place instead of copying the text through DisplayedValue. Without a field it agrees
// with DisplayedValue, which is then empty, so only an empty value counts as shown.
bool DebuggableStringGUI::Shows(const std::string& value) const {
    const Engine::InputField* f = text.get();
    return f ? f->text() == value : value.empty();
}

void DebuggableStringGUI::OnEnable() {
    DebuggableFieldBaseGUI::OnEnable();
    if (Engine::InputField* f = text.get()) {
        f->contentType = Engine::ContentType::Standard;
        listener_ = f->onValueChanged.AddListener([this](const std::string& t) { OnTextChanged(t); });
    }
}

void DebuggableStringGUI::OnDisable() {
    if (Engine::InputField* f = text.get()) f->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void DebuggableStringGUI::OnTextChanged(const std::string& value) { UpdateValue(value); }

}  // namespace TarvoGames::TarvoConsole
