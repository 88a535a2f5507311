/*
 * Keeps a vector and its text fields in step in both directions. Typed text goes through
 * OnTextFieldChange into displayed and on to UpdateValue, while values from outside and drags go
 * through UpdateDisplayed to the texts. The field listeners are added in OnEnable and removed in
 * OnDisable.
 */
#pragma once
#include <string>

#include "engine/ui/InputField.h"
#include "game/console/panels/DebuggableFieldBaseGUI.h"
#include "game/console/panels/InvariantNumber.h"

namespace TarvoGames::TarvoConsole {

// What the two- and three-component widgets share: one decimal field per component and the vector they show.
// A component's text that parses is taken into the shown vector, which is then written whole; a drag on a
// field adds to its component and rewrites the texts (whose change writes the vector).
template <typename V, int N>
class VectorFieldsGUI : public DebuggableFieldBaseGUI<V> {
public:
    Engine::Ref<Engine::InputField> inputFieldX, inputFieldY, inputFieldZ;
    V displayed{};

    V DisplayedValue() const override { return displayed; }
    void SetDisplayedValue(const V& value) override { UpdateDisplayed(value); }

    // displayed is replaced before the first SetText, because a text change can lead to
    // OnTextFieldChange, which writes the whole vector: components whose text is still old must
    // already hold their new numbers.
    void UpdateDisplayed(V value) {
        displayed = value;
        for (int i = 0; i < N; ++i) {
            Engine::InputField* f = Field(i);
            if (!f) continue;
            InvariantNumber::Format(Component(displayed, i), text_);
            f->SetText(text_);
        }
    }

    void OnXTextFieldChange(const std::string& text) { OnTextFieldChange(0, text); }
    void OnYTextFieldChange(const std::string& text) { OnTextFieldChange(1, text); }
    void OnXDragged(float delta) { OnDragged(0, delta); }
    void OnYDragged(float delta) { OnDragged(1, delta); }

    void OnEnable() override {
        DebuggableFieldBaseGUI<V>::OnEnable();
        for (int i = 0; i < N; ++i) {
            Engine::InputField* f = Field(i);
            if (!f) continue;
            f->contentType = Engine::ContentType::DecimalNumber;
            // The returned number is kept so that OnDisable can remove exactly this listener.
            listeners_[i] = f->onValueChanged.AddListener([this, i](const std::string& t) { OnTextFieldChange(i, t); });
        }
    }
    void OnDisable() override {
        for (int i = 0; i < N; ++i) {
            if (Engine::InputField* f = Field(i)) f->onValueChanged.RemoveListener(listeners_[i]);
            listeners_[i] = 0;
        }
    }
    void RefreshUI() override {
        DebuggableFieldBaseGUI<V>::RefreshUI();
        this->SetButtonsVisible(!this->isReadOnly);
    }

protected:
    // Text that does not parse leaves the component at its last number; UpdateValue still runs,
    // with the vector unchanged.
    void OnTextFieldChange(int axis, const std::string& text) {
        float v = 0.0f;
        if (InvariantNumber::TryParse(text, v)) Component(displayed, axis) = v;
        this->UpdateValue(displayed);
    }
    // The sum is made on a copy that UpdateDisplayed then takes over: y at 1.5 with a delta of
    // 0.25 becomes 1.75, and the other components are kept.
    void OnDragged(int axis, float delta) {
        V next = displayed;
        Component(next, axis) += delta;
        UpdateDisplayed(next);
    }
    Engine::InputField* Field(int axis) const {
        return (axis == 0 ? inputFieldX : axis == 1 ? inputFieldY : inputFieldZ).get();
    }
    static float& Component(V& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : ComponentZ(v); }
    // The cast only lets reading share the axis choice above; nothing is written through it.
    static float Component(const V& v, int axis) { return Component(const_cast<V&>(v), axis); }
    // if constexpr drops the v.z branch when N is 2, so a V without a z member still compiles.
    static float& ComponentZ(V& v) {
        if constexpr (N > 2) return v.z;
        else return v.y;
    }

    int listeners_[N] = {};
    std::string text_;
};

}  // namespace TarvoGames::TarvoConsole
