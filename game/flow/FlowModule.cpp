/*
 * Describes the flow's types to the type registry: their names, bases, fields, properties and
 * methods. RegisterTypes first has the core and data bank modules register theirs, then adds the
 * enums and abstract bases, and after them the concrete types that use these. Full puts the
 * namespace in front of each name, and AddCondition gives the four value conditions the same set
 * of members. The registered names are strings, so renaming a C++ type or member does not change
 * them.
 */
#include "game/flow/FlowModule.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/CoreModule.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/DataBankModule.h"
#include "game/flow/BasicStateBehaviour.h"
#include "game/flow/BoolConditionData.h"
#include "game/flow/EventStateBehaviour.h"
#include "game/flow/FloatConditionData.h"
#include "game/flow/IntConditionData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NestedState.h"
#include "game/flow/State.h"
#include "game/flow/StateEventListener.h"
#include "game/flow/StateMachineDescription.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/StateTransition.h"
#include "game/flow/StateTransitionListener.h"
#include "game/flow/StringConditionData.h"

namespace TarvoGames::Internal::GameState {

using Engine::Behaviour;
using Engine::TypeRegistry;

namespace {

// Nested namespaces belong in the argument: "Conditions::BoolConditionData" becomes
// "TarvoGames::Internal::GameState::Conditions::BoolConditionData".
std::string Full(const char* name) { return std::string("TarvoGames::Internal::GameState::") + name; }

// C is a concrete condition that inherits its members from ConditionData<TD, T>. That typed layer
// gets no entry of its own: C names ConditionData<> as its base, and the inherited members are
// listed on C itself. Field types follow from the member pointers, so m_ComparedLocal is a bool in
// one condition and a float in another.
template <typename C>
void AddCondition(TypeRegistry& r, const char* name) {
    r.Add<C, ConditionData<>>(Full(name))
        .Field("m_Data", &C::m_Data)
        .Field("m_compareLocal", &C::m_compareLocal)
        .Field("m_ComparedLocal", &C::m_ComparedLocal)
        .Field("m_ComparedData", &C::m_ComparedData)
        .Field("m_comparison", &C::m_comparison)
        .Property("Compare", &C::Compare)
        .Property("Value", &C::Value);
}

}  // namespace

// Required names no field, so it belongs to the one just before it in the chain, as with endState
// and currentLevelID; a new field must not be put between the two. Some names differ only in their
// first letter, such as the field onEnterState and the method OnEnterState, so the case matters
// when editing them.
void FlowModule::RegisterTypes(TypeRegistry& r) {
    // What the flow's types build on; a repeated registration is ignored.
    Engine::CoreModule::RegisterTypes(r);
    // Comes before the flow's own types because their members point to data bank assets, such as
    // BoolScriptableData and ScriptableEvent<>.
    DataBank::DataBankModule::RegisterTypes(r);

    // Names and values are paired by hand, so a new enumerator needs its own entry here.
    r.AddEnum<TransitionMode>(Full("TransitionMode"), {{"Automatic", TransitionMode::Automatic},
                                                       {"Manual", TransitionMode::Manual},
                                                       {"AutomaticAndManual", TransitionMode::AutomaticAndManual}});
    r.AddEnum<Comparison>(Full("Comparison"), {{"Greater", Comparison::Greater},
                                               {"Less", Comparison::Less},
                                               {"Equals", Comparison::Equals},
                                               {"NotEqual", Comparison::NotEqual}});

    // Polymorphic bases of the entries data places in lists.
    r.Add<IStateBehaviour>(Full("IStateBehaviour")).Abstract();
    // Conditions derive from this through ConditionData<>, which is abstract as well.
    r.Add<IStateMachineTransitionCompare>(Full("IStateMachineTransitionCompare")).Abstract();
    r.Add<IStateMachineDescription>(Full("IStateMachineDescription")).Abstract();

    // Conditions.
    r.Add<ConditionData<>, IStateMachineTransitionCompare>(Full("ConditionData")).Abstract();
    AddCondition<Conditions::BoolConditionData>(r, "Conditions::BoolConditionData");
    AddCondition<Conditions::IntConditionData>(r, "Conditions::IntConditionData");
    // With m_compareLocal set, a live value of 5 against an m_ComparedLocal of 3 makes Compare
    // positive, so Value is true for Greater and NotEqual.
    AddCondition<Conditions::FloatConditionData>(r, "Conditions::FloatConditionData");
    AddCondition<Conditions::StringConditionData>(r, "Conditions::StringConditionData");

    // States and their behaviours.
    r.Add<State, Engine::Asset, IStateBehaviour>(Full("State")).Field("stateBehaviours", &State::stateBehaviours);
    // There are no fields to list: the event keys are built at run time from the parent's name.
    r.Add<StateBehaviours::BasicStateBehaviour, IStateBehaviour>(Full("StateBehaviours::BasicStateBehaviour"));
    {
        using E = StateBehaviours::EventStateBehaviour;
        // _name is a field because Name returns it; this behaviour is not an asset and has no
        // asset name to use.
        r.Add<E, IStateBehaviour>(Full("StateBehaviours::EventStateBehaviour"))
            .Field("_name", &E::_name)
            .Field("onEnter", &E::onEnter)
            .Field("onUpdate", &E::onUpdate)
            .Field("onExit", &E::onExit)
            .Field("onFixedUpdate", &E::onFixedUpdate);
    }
    r.Add<StateBehaviours::NestedState, IStateBehaviour>(Full("StateBehaviours::NestedState"))
        .Field("state", &StateBehaviours::NestedState::state);

    // Descriptions and the machine in a scene.
    r.AddRecord<StateTransition>(Full("StateTransition"))
        .Field("startState", &StateTransition::startState)
        .Field("endState", &StateTransition::endState)
        .Required()
        .Field("transitionMode", &StateTransition::transitionMode)
        .Field("transitionConditions", &StateTransition::transitionConditions)
        .Property("ShouldTransition", &StateTransition::ShouldTransition);
    r.Add<StateMachineDescription, Engine::Asset, IStateMachineDescription>(Full("StateMachineDescription"))
        .Field("_stateTransitions", &StateMachineDescription::_stateTransitions)
        .Field("_startingState", &StateMachineDescription::_startingState)
        .Method("StartTransition", &StateMachineDescription::StartTransition);
    // The description is the one member of the manager entered here.
    r.Add<StateMachineManager, Behaviour>(Full("StateMachineManager"))
        .Field("description", &StateMachineManager::description);

    // Listeners.
    r.Add<StateEventListener, Behaviour>(Full("StateEventListener"))
        .Field("state", &StateEventListener::state)
        .Field("onEnterState", &StateEventListener::onEnterState)
        .Field("onExitState", &StateEventListener::onExitState)
        .Field("onUpdateState", &StateEventListener::onUpdateState)
        .Field("onFixedUpdateState", &StateEventListener::onFixedUpdateState)
        .Method("OnEnterState", &StateEventListener::OnEnterState)
        .Method("OnExitState", &StateEventListener::OnExitState)
        .Method("OnUpdateState", &StateEventListener::OnUpdateState)
        .Method("OnFixedUpdateState", &StateEventListener::OnFixedUpdateState);
    r.Add<StateTransitionListener, Behaviour>(Full("StateTransitionListener"))
        .Field("stateMachine", &StateTransitionListener::stateMachine)
        .Field("startState", &StateTransitionListener::startState)
        .Field("endState", &StateTransitionListener::endState)
        .Field("onTransition", &StateTransitionListener::onTransition)
        .Method("OnTransitionEvent", &StateTransitionListener::OnTransitionEvent);

    // Level progression.
    r.Add<LevelManager, Behaviour>(Full("LevelManager"))
        .Field("currentLevelID", &LevelManager::currentLevelID)
        .Required()
        .Method("OnInGameEnter", &LevelManager::OnInGameEnter)
        .Method("OnWinEnter", &LevelManager::OnWinEnter)
        .Method("OnLoseEnter", &LevelManager::OnLoseEnter)
        .Method("OnMenuEnter", &LevelManager::OnMenuEnter)
        .Method("NextLevel", &LevelManager::NextLevel)
        .Method("PublishLevelNumber", &LevelManager::PublishLevelNumber);
}

}  // namespace TarvoGames::Internal::GameState
