#include "game/console/performance/utils/Performance_IntString.h"

#include <cstdlib>

namespace TarvoGames::Performance {

std::vector<std::string> Performance_IntString::m_negativeBuffer;
std::vector<std::string> Performance_IntString::m_positiveBuffer;
std::string Performance_IntString::m_formatted;

int Performance_IntString::MinValue() { return 1 - static_cast<int>(m_negativeBuffer.size()); }

int Performance_IntString::MaxValue() { return static_cast<int>(m_positiveBuffer.size()); }

void Performance_IntString::Init(int minNegativeValue, int maxPositiveValue) {
    if (minNegativeValue <= 0 && minNegativeValue < MinValue()) {
        // Texts are written on first use: a read-out shows a handful of the 16,000 values a run.
        m_negativeBuffer.resize(static_cast<size_t>(std::abs(static_cast<long long>(minNegativeValue))));
    }
    if (maxPositiveValue >= 0 && MaxValue() < maxPositiveValue) {
        m_positiveBuffer.resize(static_cast<size_t>(maxPositiveValue) + 1);
    }
}

// An int's text fits the string's own small buffer, so filling a slot never allocates.
static const std::string& Filled(std::string& slot, int value) {
    if (slot.empty()) slot = std::to_string(value);
    return slot;
}

const std::string& Performance_IntString::ToStringNonAlloc(int value) {
    if (value < 0) {
        // -value overflows for the smallest int; that value is never cached anyway.
        long long index = -static_cast<long long>(value) - 1;
        if (index < static_cast<long long>(m_negativeBuffer.size()))
            return Filled(m_negativeBuffer[static_cast<size_t>(index)], value);
    } else if (static_cast<size_t>(value) < m_positiveBuffer.size()) {
        return Filled(m_positiveBuffer[static_cast<size_t>(value)], value);
    }
    m_formatted = std::to_string(value);
    return m_formatted;
}

void Performance_IntString::Dispose() {
    m_negativeBuffer = {};
    m_positiveBuffer = {};
}

}  // namespace TarvoGames::Performance
