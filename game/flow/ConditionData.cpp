#include "game/flow/ConditionData.h"

#include <cmath>
#include <locale>
#include <stdexcept>

namespace TarvoGames::Internal::GameState {

namespace {

template <typename V>
int Sign(const V& a, const V& b) {
    return (b < a) - (a < b);
}

// The user's locale, taken once. Where the environment names a locale this system does not have (or names
// none that can be built), std::locale("") throws, and strings compare in the classic locale's order instead.
const std::collate<char>& UserCollation() {
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::collate<char>>(locale);
}

}  // namespace

int ThreeWayCompare(bool a, bool b) { return Sign(a, b); }
int ThreeWayCompare(int a, int b) { return Sign(a, b); }

int ThreeWayCompare(float a, float b) {
    if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
    if (std::isnan(b)) return 1;
    return Sign(a, b);
}

int ThreeWayCompare(const std::string& a, const std::string& b) {
    return UserCollation().compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

bool Holds(Comparison comparison, int compare) {
    switch (comparison) {
        case Comparison::Greater: return compare > 0;
        case Comparison::Less: return compare < 0;
        case Comparison::Equals: return compare == 0;
        case Comparison::NotEqual: return compare != 0;
    }
    return false;
}

}  // namespace TarvoGames::Internal::GameState
