#pragma once
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/ui/InputField.h"
#include "game/console/panels/DebuggableFieldBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A float in a decimal text field; drags on the field and press-and-hold buttons step it.
class DebuggableFloatGUI : public DebuggableFieldBaseGUI<float> {
public:
    Engine::Ref<Engine::InputField> inputField;

    // The field's text read as a number, 0 when it is not one.
    float DisplayedValue() const override;
    void SetDisplayedValue(const float& value) override;

    void OnEnable() override;
    void OnDisable() override;
    void RefreshUI() override;

    // Writes the text's number when it is one.
    void OnTextFieldChange(const std::string& text);
    void OnDragged(float delta);
    void Increment(float delta);

private:
    int listener_ = 0;
    std::string text_;
};

}  // namespace TarvoGames::TarvoConsole
