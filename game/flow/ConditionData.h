#pragma once
#include <cstdint>
#include <string>

#include "game/flow/IStateMachineTransitionCompare.h"

namespace TarvoGames::Internal::GameState {

// How a condition maps the three-way comparison of its value to true or false.
enum class Comparison : int32_t { Greater = 0, Less = 1, Equals = 2, NotEqual = 3 };

// The value types' own three-way comparisons: negative, zero or positive.
int ThreeWayCompare(bool a, bool b);  // false before true
int ThreeWayCompare(int a, int b);
int ThreeWayCompare(float a, float b);  // NaN before every number and equal to itself
// In the collation order of the user's locale.
int ThreeWayCompare(const std::string& a, const std::string& b);

// What a Comparison makes of a three-way result; an unknown comparison gives false.
bool Holds(Comparison comparison, int compare);

template <typename TD = void, typename T = void>
class ConditionData;

// The base of every transition condition. Conditions are stateless: they read the shared values each time
// a transition is tested.
template <>
class ConditionData<void, void> : public IStateMachineTransitionCompare {
public:
    void Initialize() override {}
};

// Compares the live value of a shared value asset TD (holding a T) with a constant or with another asset's
// live value, read at the moment of the test. A missing asset makes Compare -1, so Less and NotEqual hold.
template <typename TD, typename T>
class ConditionData : public ConditionData<> {
public:
    TD* m_Data = nullptr;
    bool m_compareLocal = false;
    T m_ComparedLocal{};
    TD* m_ComparedData = nullptr;
    Comparison m_comparison = Comparison::Greater;

    int Compare() const {
        if (!m_Data) return -1;
        if (m_compareLocal) return ThreeWayCompare(m_Data->Value(), m_ComparedLocal);
        if (m_ComparedData) return ThreeWayCompare(m_Data->Value(), m_ComparedData->Value());
        return -1;
    }
    bool Value() const override { return Holds(m_comparison, Compare()); }
};

}  // namespace TarvoGames::Internal::GameState
