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
        std::vector<std::string> negative(static_cast<size_t>(std::abs(static_cast<long long>(minNegativeValue))));
        for (size_t i = 0; i < negative.size(); ++i) negative[i] = std::to_string(-static_cast<long long>(i + 1));
        m_negativeBuffer = std::move(negative);
    }
    if (maxPositiveValue >= 0 && MaxValue() < maxPositiveValue) {
        std::vector<std::string> positive(static_cast<size_t>(maxPositiveValue) + 1);
        for (size_t i = 0; i < positive.size(); ++i) positive[i] = std::to_string(i);
        m_positiveBuffer = std::move(positive);
    }
}

const std::string& Performance_IntString::ToStringNonAlloc(int value) {
    if (value < 0) {
        // -value overflows for the smallest int; that value is never cached anyway.
        long long index = -static_cast<long long>(value) - 1;
        if (index < static_cast<long long>(m_negativeBuffer.size())) return m_negativeBuffer[static_cast<size_t>(index)];
    } else if (static_cast<size_t>(value) < m_positiveBuffer.size()) {
        return m_positiveBuffer[static_cast<size_t>(value)];
    }
    m_formatted = std::to_string(value);
    return m_formatted;
}

void Performance_IntString::Dispose() {
    m_negativeBuffer = {};
    m_positiveBuffer = {};
}

}  // namespace TarvoGames::Performance
