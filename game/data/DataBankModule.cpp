/*
 * Describes the data bank's assets, events, accessors, listeners and services to the engine's type
 * registry: the text name of each type, its registered base and the members reachable by name.
 * RegisterTypes makes one pass in which a base defined by the data bank comes before the types
 * that name it. Helper templates hold the registration that a family of types shares; a type with
 * further members either chains them onto the returned builder or is written out in full. Fields
 * are registered under their C++ names, but the method name "Value" stands for SetValue.
 */
#include "game/data/DataBankModule.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/BoolScriptableData.h"
#include "game/data/BoolScriptableDataListener.h"
#include "game/data/DataAccessors.h"
#include "game/data/DataListeners.h"
#include "game/data/EventAccessors.h"
#include "game/data/EventListener.h"
#include "game/data/EventListeners.h"
#include "game/data/FloatScriptableData.h"
#include "game/data/IntScriptableData.h"
#include "game/data/QuaternionScriptableData.h"
#include "game/data/RawScriptableDataListener.h"
#include "game/data/RawScriptableEventListener.h"
#include "game/data/ScriptableDataListeners.h"
#include "game/data/ScriptableEventListener.h"
#include "game/data/ScriptableEventListeners.h"
#include "game/data/ScriptableEvents.h"
#include "game/data/ServiceBase.h"
#include "game/data/ServiceRelay.h"
#include "game/data/StringScriptableData.h"
#include "game/data/TextDataLink.h"
#include "game/data/TransformRef.h"
#include "game/data/TransformRefSubscriber.h"
#include "game/data/Vector2ScriptableData.h"
#include "game/data/Vector2ScriptableDataListener.h"
#include "game/data/Vector2ScriptableEventListener.h"
#include "game/data/Vector3ScriptableData.h"
#include "game/data/Vector3ScriptableDataListener.h"
#include "game/data/Vector3ScriptableEventListener.h"
#include "game/data/WhipControllerRef.h"

namespace TarvoGames::Internal::DataBank {

using Engine::Behaviour;
using Engine::TypeBuilder;
using Engine::TypeRegistry;

namespace {

// Full("IntScriptableData") gives "TarvoGames::Internal::DataBank::IntScriptableData". The prefix
// and the names passed in are plain text, so renaming a class or the namespace in code does not
// change them; the two have to be kept in step by hand.
std::string Full(const char* name) { return std::string("TarvoGames::Internal::DataBank::") + name; }

// A value asset: its editor value, Value for the console (read safely: a missing value reads as T's
// default) and the write of Value for callback lists.
template <typename D>
TypeBuilder<D> AddValueAsset(TypeRegistry& r, const char* name) {
    using T = std::decay_t<decltype(D::m_editorValue)>;
    // T comes from the asset's own m_editorValue, so a caller names just the asset. The registered
    // base is the untyped ScriptableData<>; the typed ScriptableData<T> in between gets no entry
    // of its own, which is why its SetValue is registered here for each asset.
    TypeBuilder<D> b = r.Add<D, ScriptableData<>>(Full(name));
    b.Field("m_editorValue", &D::m_editorValue)
        .Property(
            "Value",
            [](D& d) {
                // The braces give v a definite value before the call; without them a bool or a
                // number would be indeterminate if TryGetValue left it untouched. Going through
                // TryGetValue also lets a key without a value be read here.
                T v{};
                d.TryGetValue(v);
                return v;
            },
            [](D& d, T v) { d.SetValue(v); })
        .Method("Value", &ScriptableData<T>::SetValue);
    // Handed back so that a caller can chain the members that one asset has beyond the shared
    // ones, as the bool asset does with Toggle.
    return b;
}

// A typed event asset: its payload, and Invoke with the list's (or a constant) argument or with the payload.
template <typename E>
void AddTypedEvent(TypeRegistry& r, const char* name) {
    using T = std::decay_t<decltype(E::m_eventValue)>;
    // Invoke has two overloads, and its bare address does not say which is meant, so each cast
    // picks one by its signature. Both are registered under the same name and differ in their
    // argument: one takes a T, the other takes nothing and raises the event with the payload.
    r.Add<E, BaseScriptableEvent>(Full(name))
        .Field("m_eventValue", &E::m_eventValue)
        .Method("Invoke", static_cast<void (ScriptableEvent<T>::*)(const T&)>(&ScriptableEvent<T>::Invoke))
        .Method("Invoke", static_cast<void (ScriptableEvent<T>::*)()>(&ScriptableEvent<T>::Invoke));
}

// Registers an accessor as a record whose one field is its text key, so in data it reads
// {"dataKey": "X"}. dataKey is a member of DataAccessor<void>, and the typed accessors reach it by
// inheritance.
template <typename A>
void AddDataAccessor(TypeRegistry& r, const char* name) {
    r.AddRecord<A>(Full(name)).Field("dataKey", &A::dataKey);
}

// The counterpart for events, with eventKey as the one field. It serves the accessor base and the
// parameterless accessor as well as the typed ones.
template <typename A>
void AddEventAccessor(TypeRegistry& r, const char* name) {
    r.AddRecord<A>(Full(name)).Field("eventKey", &A::eventKey);
}

// For listeners with one asset and one callback list. The bool and vector listeners have further
// lists and are registered in full below.
template <typename L>
void AddChangedListener(TypeRegistry& r, const char* name) {
    r.Add<L, Behaviour>(Full(name)).Field("m_data", &L::m_data).Field("OnChanged", &L::OnChanged);
}

// The same shape for event assets: the event to hear and one list to run. The vector event
// listeners, which add a list for each axis, do not use it.
template <typename L>
void AddInvokedListener(TypeRegistry& r, const char* name) {
    r.Add<L, Behaviour>(Full(name)).Field("m_event", &L::m_event).Field("OnInvoked", &L::OnInvoked);
}

// The method called "Value" is SetValue, so a callback list that targets it writes the keyed
// value. The builder is returned because the bool listener adds Toggle.
template <typename L>
TypeBuilder<L> AddDataListener(TypeRegistry& r, const char* name) {
    TypeBuilder<L> b = r.Add<L, Behaviour>(Full(name));
    b.Field("dataName", &L::dataName).Field("OnValueChange", &L::OnValueChange).Method("Value", &L::SetValue);
    return b;
}

// Invoke is passed without a cast, which works as long as L has a single Invoke. Adding an
// overload would call for casts like those in AddTypedEvent.
template <typename L>
void AddEventListener(TypeRegistry& r, const char* name) {
    r.Add<L, Behaviour>(Full(name))
        .Field("eventName", &L::eventName)
        .Field("OnInvoked", &L::OnInvoked)
        .Method("Invoke", &L::Invoke);
}

}  // namespace

// Bases such as ReferenceBase, ScriptableData<> and BaseScriptableEvent are added ahead of the
// types derived from them; keep that order when adding a type. A new type in an existing family
// normally needs one helper call here, plus chained calls for its extra members.
void DataBankModule::RegisterTypes(TypeRegistry& r) {
    // The untyped value the raw listeners pass on; it has no form in data.
    r.AddRecord<UntypedValue>(Full("UntypedValue"));

    // The base shared by value assets, event assets and services. UseNameAsKey is registered at
    // this level, and the derived registrations do not repeat it.
    r.Add<ReferenceBase, Engine::Asset>(Full("ReferenceBase"))
        .Abstract()
        .Field("UseNameAsKey", &ReferenceBase::UseNameAsKey);

    // Value assets.
    r.Add<ScriptableData<>, ReferenceBase>(Full("ScriptableData"))
        .Abstract()
        .Field("SaveRuntimeEditorChanges", &ScriptableData<>::SaveRuntimeEditorChanges)
        .Field("AllowChangesInDrawer", &ScriptableData<>::AllowChangesInDrawer);
    // Toggle takes no argument, so a callback list can flip the value without supplying one.
    AddValueAsset<BoolScriptableData>(r, "BoolScriptableData").Method("Toggle", &BoolScriptableData::Toggle);
    // Add and Multiply are passed without casts, unlike the float asset's Multiply, which is
    // overloaded.
    AddValueAsset<IntScriptableData>(r, "IntScriptableData")
        .Method("Add", &IntScriptableData::Add)
        .Method("Multiply", &IntScriptableData::Multiply);
    // Multiply accepts a float or an int. Both overloads are registered under one name, and the
    // casts tell them apart by argument type.
    AddValueAsset<FloatScriptableData>(r, "FloatScriptableData")
        .Method("Add", &FloatScriptableData::Add)
        .Method("Multiply", static_cast<void (FloatScriptableData::*)(float)>(&FloatScriptableData::Multiply))
        .Method("Multiply", static_cast<void (FloatScriptableData::*)(int)>(&FloatScriptableData::Multiply));
    {
        using S = StringScriptableData;
        // FromObject has an overload for each kind of argument listed, and each is registered
        // separately, so callbacks carrying different types can all target the text asset. An
        // overload added to the class is not reachable by name until it gets a line of its own
        // here.
        AddValueAsset<S>(r, "StringScriptableData")
            .Method("FromObject", static_cast<void (S::*)(const std::string&)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(bool)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(int)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(float)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(double)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(Engine::Vector2)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(Engine::Vector3)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(Engine::Quaternion)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(Engine::SceneObject*)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(Engine::Component*)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(Engine::Asset*)>(&S::FromObject))
            .Method("FromObject", static_cast<void (S::*)(const UntypedValue&)>(&S::FromObject))
            .Method("Concatenate", &S::Concatenate);
    }
    // Set, Add and Multiply come on top of the shared Value, and the Vector3 asset below offers
    // the same three names.
    AddValueAsset<Vector2ScriptableData>(r, "Vector2ScriptableData")
        .Method("Set", &Vector2ScriptableData::Set)
        .Method("Add", &Vector2ScriptableData::Add)
        .Method("Multiply", &Vector2ScriptableData::Multiply);
    // Uses the same method names as the Vector2 asset but points to its own functions, so the two
    // lists have to be extended separately.
    AddValueAsset<Vector3ScriptableData>(r, "Vector3ScriptableData")
        .Method("Set", &Vector3ScriptableData::Set)
        .Method("Add", &Vector3ScriptableData::Add)
        .Method("Multiply", &Vector3ScriptableData::Multiply);
    // Has the shared members alone: the editor value and Value.
    AddValueAsset<QuaternionScriptableData>(r, "QuaternionScriptableData");

    // Event assets.
    r.Add<BaseScriptableEvent, ReferenceBase>(Full("BaseScriptableEvent")).Abstract();
    // The event without a payload: it registers no m_eventValue and just the Invoke that takes no
    // argument, so it cannot go through AddTypedEvent.
    r.Add<ScriptableEvent<>, BaseScriptableEvent>(Full("ScriptableEvent"))
        .Method("Invoke", static_cast<void (ScriptableEvent<>::*)()>(&ScriptableEvent<>::Invoke));
    // These seven value types match those of the value assets above. Double has no asset in either
    // group; it is covered by the accessors and the listeners by text key further down.
    AddTypedEvent<BoolScriptableEvent>(r, "BoolScriptableEvent");
    AddTypedEvent<IntScriptableEvent>(r, "IntScriptableEvent");
    AddTypedEvent<FloatScriptableEvent>(r, "FloatScriptableEvent");
    AddTypedEvent<StringScriptableEvent>(r, "StringScriptableEvent");
    AddTypedEvent<Vector2ScriptableEvent>(r, "Vector2ScriptableEvent");
    AddTypedEvent<Vector3ScriptableEvent>(r, "Vector3ScriptableEvent");
    AddTypedEvent<QuaternionScriptableEvent>(r, "QuaternionScriptableEvent");

    // Scene references. WhipControllerRef's whipController is published at run time by the whip controller.
    r.Add<TransformRef, Engine::Asset>(Full("TransformRef")).RuntimeField("transform", &TransformRef::transform);
    // Registered by name and base alone, with no field that data could fill in.
    r.Add<WhipControllerRef, Engine::Asset>(Full("WhipControllerRef"));
    // Required comes straight after the field it marks, as it does for m_event in
    // ScriptableEventListener below. Keep the two together when adding fields to the chain.
    r.Add<TransformRefSubscriber, Behaviour>(Full("TransformRefSubscriber"))
        .Field("transformRef", &TransformRefSubscriber::transformRef)
        .Required();

    // Accessors.
    r.AddRecord<DataAccessor<>>(Full("DataAccessor")).Field("dataKey", &DataAccessor<>::dataKey);
    // The typed accessors have the same single field and differ in their registered name, which is
    // what ties a record to its value type.
    AddDataAccessor<BoolDataAccessor>(r, "BoolDataAccessor");
    AddDataAccessor<IntDataAccessor>(r, "IntDataAccessor");
    AddDataAccessor<FloatDataAccessor>(r, "FloatDataAccessor");
    AddDataAccessor<DoubleDataAccessor>(r, "DoubleDataAccessor");
    AddDataAccessor<StringDataAccessor>(r, "StringDataAccessor");
    AddDataAccessor<Vector2DataAccessor>(r, "Vector2DataAccessor");
    AddDataAccessor<Vector3DataAccessor>(r, "Vector3DataAccessor");
    AddDataAccessor<QuaternionDataAccessor>(r, "QuaternionDataAccessor");
    // The base has an entry of its own beside the parameterless EventAccessor<> and the typed
    // accessors, all with the same eventKey field.
    AddEventAccessor<EventAccessorBase>(r, "EventAccessorBase");
    AddEventAccessor<EventAccessor<>>(r, "EventAccessor");
    AddEventAccessor<BoolEventAccessor>(r, "BoolEventAccessor");
    AddEventAccessor<IntEventAccessor>(r, "IntEventAccessor");
    AddEventAccessor<FloatEventAccessor>(r, "FloatEventAccessor");
    AddEventAccessor<DoubleEventAccessor>(r, "DoubleEventAccessor");
    AddEventAccessor<StringEventAccessor>(r, "StringEventAccessor");
    AddEventAccessor<Vector2EventAccessor>(r, "Vector2EventAccessor");
    AddEventAccessor<Vector3EventAccessor>(r, "Vector3EventAccessor");
    AddEventAccessor<QuaternionEventAccessor>(r, "QuaternionEventAccessor");

    // Listeners of assets.
    r.Add<ScriptableEventListener, Behaviour>(Full("ScriptableEventListener"))
        .Field("m_event", &ScriptableEventListener::m_event)
        .Required()
        .Field("OnInvoked", &ScriptableEventListener::OnInvoked);
    // Written out in full because OnTrue and OnFalse stand beside OnChanged, which
    // AddChangedListener does not cover.
    r.Add<BoolScriptableDataListener, Behaviour>(Full("BoolScriptableDataListener"))
        .Field("m_data", &BoolScriptableDataListener::m_data)
        .Field("OnChanged", &BoolScriptableDataListener::OnChanged)
        .Field("OnTrue", &BoolScriptableDataListener::OnTrue)
        .Field("OnFalse", &BoolScriptableDataListener::OnFalse);
    // These four have no lists beyond OnChanged, so the shared helper describes them completely.
    AddChangedListener<IntScriptableDataListener>(r, "IntScriptableDataListener");
    AddChangedListener<FloatScriptableDataListener>(r, "FloatScriptableDataListener");
    AddChangedListener<StringScriptableDataListener>(r, "StringScriptableDataListener");
    AddChangedListener<QuaternionScriptableDataListener>(r, "QuaternionScriptableDataListener");
    // Adds a list for each axis to OnChanged, so that a callback can be bound to x or y alone.
    r.Add<Vector2ScriptableDataListener, Behaviour>(Full("Vector2ScriptableDataListener"))
        .Field("m_data", &Vector2ScriptableDataListener::m_data)
        .Field("OnChanged", &Vector2ScriptableDataListener::OnChanged)
        .Field("OnXChanged", &Vector2ScriptableDataListener::OnXChanged)
        .Field("OnYChanged", &Vector2ScriptableDataListener::OnYChanged);
    // As for Vector2, with a third list for z.
    r.Add<Vector3ScriptableDataListener, Behaviour>(Full("Vector3ScriptableDataListener"))
        .Field("m_data", &Vector3ScriptableDataListener::m_data)
        .Field("OnChanged", &Vector3ScriptableDataListener::OnChanged)
        .Field("OnXChanged", &Vector3ScriptableDataListener::OnXChanged)
        .Field("OnYChanged", &Vector3ScriptableDataListener::OnYChanged)
        .Field("OnZChanged", &Vector3ScriptableDataListener::OnZChanged);
    // The bool event listener fits the shared helper, unlike the bool data listener: it has no
    // separate lists for true and false.
    AddInvokedListener<BoolScriptableEventListener>(r, "BoolScriptableEventListener");
    AddInvokedListener<IntScriptableEventListener>(r, "IntScriptableEventListener");
    AddInvokedListener<FloatScriptableEventListener>(r, "FloatScriptableEventListener");
    AddInvokedListener<StringScriptableEventListener>(r, "StringScriptableEventListener");
    AddInvokedListener<QuaternionScriptableEventListener>(r, "QuaternionScriptableEventListener");
    // The whole vector goes with OnInvoked, and each axis has a list of its own, named after it.
    r.Add<Vector2ScriptableEventListener, Behaviour>(Full("Vector2ScriptableEventListener"))
        .Field("m_event", &Vector2ScriptableEventListener::m_event)
        .Field("OnInvoked", &Vector2ScriptableEventListener::OnInvoked)
        .Field("OnInvokedWithX", &Vector2ScriptableEventListener::OnInvokedWithX)
        .Field("OnInvokedWithY", &Vector2ScriptableEventListener::OnInvokedWithY);
    // Follows the Vector2 event listener, with OnInvokedWithZ added.
    r.Add<Vector3ScriptableEventListener, Behaviour>(Full("Vector3ScriptableEventListener"))
        .Field("m_event", &Vector3ScriptableEventListener::m_event)
        .Field("OnInvoked", &Vector3ScriptableEventListener::OnInvoked)
        .Field("OnInvokedWithX", &Vector3ScriptableEventListener::OnInvokedWithX)
        .Field("OnInvokedWithY", &Vector3ScriptableEventListener::OnInvokedWithY)
        .Field("OnInvokedWithZ", &Vector3ScriptableEventListener::OnInvokedWithZ);
    // The second field here is m_event, where the typed data listeners have OnChanged. The text
    // has to follow the member's name, so do not align it with the others in one place only.
    r.Add<RawScriptableDataListener, Behaviour>(Full("RawScriptableDataListener"))
        .Field("m_data", &RawScriptableDataListener::m_data)
        .Field("m_event", &RawScriptableDataListener::m_event);
    // Has the same two field names as the typed event listeners but is added directly, beside its
    // data counterpart.
    r.Add<RawScriptableEventListener, Behaviour>(Full("RawScriptableEventListener"))
        .Field("m_event", &RawScriptableEventListener::m_event)
        .Field("OnInvoked", &RawScriptableEventListener::OnInvoked);
    // The field names here start in lower case, onDataChanged included; the registered text keeps
    // that spelling.
    r.Add<TextDataLink, Behaviour>(Full("TextDataLink"))
        .Field("format", &TextDataLink::format)
        .Field("data", &TextDataLink::data)
        .Field("onDataChanged", &TextDataLink::onDataChanged);

    // Listeners by text key.
    r.Add<EventListener, Behaviour>(Full("EventListener"))
        .Field("eventName", &EventListener::eventName)
        .Field("OnInvoked", &EventListener::OnInvoked);
    // Toggle is chained onto the shared members, so the bool listener offers both a write of a
    // given value and a flip.
    AddDataListener<BoolDataListener>(r, "BoolDataListener").Method("Toggle", &BoolDataListener::Toggle);
    // The remaining value types need nothing beyond the shared dataName, OnValueChange and Value.
    // Double is among them, since these listeners work from a text key and need no asset.
    AddDataListener<IntDataListener>(r, "IntDataListener");
    AddDataListener<FloatDataListener>(r, "FloatDataListener");
    AddDataListener<DoubleDataListener>(r, "DoubleDataListener");
    AddDataListener<StringDataListener>(r, "StringDataListener");
    AddDataListener<Vector2DataListener>(r, "Vector2DataListener");
    AddDataListener<Vector3DataListener>(r, "Vector3DataListener");
    AddDataListener<QuaternionDataListener>(r, "QuaternionDataListener");
    // Although their names end in Base, these are registered without Abstract, unlike
    // ReferenceBase or ServiceBase.
    AddEventListener<BoolEventListenerBase>(r, "BoolEventListenerBase");
    AddEventListener<IntEventListenerBase>(r, "IntEventListenerBase");
    AddEventListener<FloatEventListenerBase>(r, "FloatEventListenerBase");
    AddEventListener<DoubleEventListenerBase>(r, "DoubleEventListenerBase");
    AddEventListener<StringEventListenerBase>(r, "StringEventListenerBase");
    AddEventListener<Vector2EventListenerBase>(r, "Vector2EventListenerBase");
    AddEventListener<Vector3EventListenerBase>(r, "Vector3EventListenerBase");
    AddEventListener<QuaternionEventListenerBase>(r, "QuaternionEventListenerBase");

    // Services: the base, and the relay that their hidden objects carry.
    r.Add<ServiceBase, ReferenceBase>(Full("ServiceBase")).Abstract();
    // Registers no fields or methods, so the entry gives the relay a name and a base and nothing
    // that can be set by name.
    r.Add<ServiceRelay, Behaviour>(Full("ServiceRelay"));
}

}  // namespace TarvoGames::Internal::DataBank
