#pragma once
#include <string>

#include "engine/ui/InputField.h"
#include "game/console/panels/DebuggableFieldBaseGUI.h"

namespace TarvoGames::TarvoConsole {

// A string in a text field without a filter; every change of the text is written.
class DebuggableStringGUI : public DebuggableFieldBaseGUI<std::string> {
public:
    Engine::Ref<Engine::InputField> text;

    std::string DisplayedValue() const override;
    void SetDisplayedValue(const std::string& value) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTextChanged(const std::string& value);

protected:
    bool Shows(const std::string& value) const override;

private:
    int listener_ = 0;
};

}  // namespace TarvoGames::TarvoConsole
