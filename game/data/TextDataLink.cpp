#include "game/data/TextDataLink.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/data/CompositeFormat.h"

namespace TarvoGames::Internal::DataBank {

void TextDataLink::OnEnable() {
    if (!data) return;
    data->SubscribeOnRawValueChange(Handler<const UntypedValue&>::Of(this, &TextDataLink::OnRawValueChanged));
    subscribed_ = data;
    // Show the current value at once.
    UntypedValue current;
    if (ReportMissingKey(sceneObject().name + "/TextDataLink", data->name(), [&] { current = data->RawValue(); }))
        Emit(current);
}

void TextDataLink::OnDisable() {
    if (!subscribed_) return;
    subscribed_->UnsubscribeOnRawValueChange(Handler<const UntypedValue&>::Of(this, &TextDataLink::OnRawValueChanged));
    subscribed_ = nullptr;
}

void TextDataLink::OnDestroy() { OnDisable(); }

void TextDataLink::OnRawValueChanged(const UntypedValue& value) { Emit(value); }

void TextDataLink::Emit(const UntypedValue& value) {
    // Each dispatch owns its text: a callback that changes the value emits again, inside this one, and
    // must not rewrite what the later callbacks of this dispatch get. The buffer is lent out and taken
    // back, so steady changes reuse one allocation.
    std::string text;
    text.swap(text_);
    text.clear();
    std::string error;
    if (!CompositeFormat::Format(format, value, text, error)) {
        // Bad data: said once, answered with the plain value.
        if (!formatReported_) {
            Engine::Log::Error("TextDataLink on '" + sceneObject().name + "': the format \"" + format +
                               "\" is malformed: " + error);
            formatReported_ = true;
        }
        text = ToText(value);
    }
    onDataChanged.Invoke(text);
    if (text.capacity() > text_.capacity()) text_.swap(text);
}

}  // namespace TarvoGames::Internal::DataBank
