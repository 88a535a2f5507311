#pragma once
#include <string>
#include <string_view>

#include "game/data/DataProvider.h"
#include "game/data/Handler.h"
#include "game/data/MissingKeyError.h"
#include "game/data/ReferenceBase.h"
#include "game/data/UntypedValue.h"

namespace TarvoGames::Internal::DataBank {

template <typename T = void>
class ScriptableData;

// The untyped base of value assets (ScriptableData<>): the value as an UntypedValue and its untyped change
// notification, for code that does not know the value's type (TextDataLink, RawScriptableDataListener).
template <>
class ScriptableData<void> : public ReferenceBase {
public:
    using RawHandler = Handler<const UntypedValue&>;

    // Editor options stored with the asset; the running game does not read them.
    bool SaveRuntimeEditorChanges = false;
    bool AllowChangesInDrawer = true;

    // The text form of RawValue; empty when the key holds no value yet.
    virtual std::string ToString() const;
    // The current value, untyped. Throws MissingKeyError when the key was never written.
    virtual UntypedValue RawValue() const = 0;
    // Hears every real change made after the asset was enabled, as an untyped value.
    void SubscribeOnRawValueChange(RawHandler h) const { DataProvider<UntypedValue>::RegisterOnValueChange(Key(), h); }
    void UnsubscribeOnRawValueChange(RawHandler h) const {
        DataProvider<UntypedValue>::UnregisterOnValueChange(Key(), h);
    }

protected:
    // Runs an operation that data calls: a missing value is reported as an error line, not thrown.
    template <typename F>
    void RunReported(std::string_view operation, F&& f) const {
        ReportMissingKey(name(), operation, std::forward<F>(f));
    }
};

// A shared value of type T: the live value sits in DataProvider<T> under Key(), so the asset itself holds
// only its editor value. Writes notify only on a real change.
template <typename T>
class ScriptableData : public ScriptableData<void> {
public:
    using ValueHandler = Handler<const T&>;
    static_assert(kIsRawType<T>, "a value asset holds one of the types of UntypedValue");

    // The start value, set in data; never written at run time.
    T m_editorValue{};

    // The live value. Throws MissingKeyError when the key was never written (never, once the asset is
    // enabled). The reference is valid until the key is next written.
    virtual const T& Value() const { return DataProvider<T>::GetValue(Key()); }
    virtual void SetValue(const T& value) { DataProvider<T>::SetValue(Key(), value); }
    virtual void SubscribeOnValueChange(ValueHandler h) const { DataProvider<T>::RegisterOnValueChange(Key(), h); }
    virtual void UnsubscribeOnValueChange(ValueHandler h) const { DataProvider<T>::UnregisterOnValueChange(Key(), h); }
    virtual bool TryGetValue(T& out) const { return DataProvider<T>::TryGetValue(Key(), out); }
    // The asset-enabled hook: restarts the live value from the editor value (its subscribers hear it if it
    // differs) and mirrors later changes into the untyped channel. Runs when the asset is loaded; call it
    // again to re-enable.
    virtual void OnEnable() {
        DataProvider<T>::SetValue(Key(), m_editorValue);
        // The untyped mirror starts with the live value, so that its first change in play finds its room.
        DataProvider<UntypedValue>::Seed(Key(), UntypedValue(m_editorValue));
        DataProvider<T>::RegisterOnValueChange_NoDebug(
            Key(), ValueHandler::Of(this, &ScriptableData::Internal_RawEventCallback));
    }

    // Writes v, untyped, under the same key, which notifies the OnRawValueChange subscribers.
    void Internal_RawEventCallback(const T& v) { DataProvider<UntypedValue>::SetValue(Key(), UntypedValue(v)); }

    UntypedValue RawValue() const override { return UntypedValue(Value()); }
    void OnLoaded() override { OnEnable(); }
};

}  // namespace TarvoGames::Internal::DataBank
