#pragma once

namespace TarvoGames::UI {

// A child's slice of a sequence, as fractions of the whole sequence's time.
struct MinMax {
    float min = 0;
    float max = 0;

    // The child's own time at the sequence's time t: 0 before its slice, 1 after it, linear within. A slice
    // of no length (a child of duration 0) is 0 before min and 1 from min on, and 0 and 1 at the ends.
    float Map(float t) const;
};

}  // namespace TarvoGames::UI
