/*
 * Divides one normalised time among child managers in proportion to their durations. Initialize
 * drops repeated children, measures the rest and stores their slices; SetNormalisedTime then hands
 * each child its own time from its slice. Children, slices and flags are matched by index, so the
 * list must not be reordered after Initialize, and before it no child is driven.
 */
#include "game/ui/SequencedAnimation.h"

#include <algorithm>

#include "game/ui/AnimationManager.h"

namespace TarvoGames::UI {

bool SequencedAnimation::IsValid() const {
    for (const auto& a : animations)
        if (a) return true;
    return false;
}

// Read live, whereas the slices stay as Initialize measured them.
float SequencedAnimation::Duration() const {
    float sum = 0;
    for (const auto& a : animations)
        if (AnimationManager* m = a.get(); m && m != owner_.get()) sum += m->Duration();
    return sum;
}

// Reserves without resizing, so the loops bounded by mapped_ still find no slices until Initialize
// fills them.
void SequencedAnimation::Prepare() {
    mappings.reserve(animations.size());
    mapped_.reserve(animations.size());
}

void SequencedAnimation::Initialize(AnimationManager& manager) {
    owner_ = &manager;
    // The whole is measured without the repeats, so the slices cover it end to end. Done in place: the
    // first of each child stays, in order.
    size_t kept = 0;
    // Kept children gather at the front and only that part is searched: A, B, A, C becomes A, B,
    // C.
    for (size_t i = 0; i < animations.size(); ++i)
        if (std::find(animations.begin(), animations.begin() + static_cast<std::ptrdiff_t>(kept), animations[i]) ==
            animations.begin() + static_cast<std::ptrdiff_t>(kept))
            animations[kept++] = animations[i];
    animations.resize(kept);
    const float whole = Duration();

    mappings.assign(animations.size(), MinMax{});
    mapped_.assign(animations.size(), false);
    float offset = 0;
    for (size_t i = 0; i < animations.size(); ++i) {
        AnimationManager* m = animations[i].get();
        if (!m || m == owner_.get()) continue;
        float d = m->Duration();
        // Children of 1 and 3 seconds get 0 to 0.25 and 0.25 to 1. A whole of 0 cannot be divided
        // by, so each child then gets the full range.
        mappings[i] = whole == 0 ? MinMax{0, 1} : MinMax{offset / whole, (offset + d) / whole};
        mapped_[i] = true;
        offset += d;
    }
}

bool SequencedAnimation::MappingOf(const AnimationManager& child, MinMax& out) const {
    for (size_t i = 0; i < animations.size() && i < mapped_.size(); ++i)
        if (mapped_[i] && animations[i].get() == &child) {
            out = mappings[i];
            return true;
        }
    return false;
}

void SequencedAnimation::SetNormalisedTime(float t) {
    normalizedTime = t;
    for (size_t i = 0; i < animations.size() && i < mapped_.size(); ++i) {
        AnimationManager* m = animations[i].get();
        if (!m || !mapped_[i] || m == owner_.get()) continue;
        m->SetNormalisedTime(mappings[i].Map(t));
    }
}

}  // namespace TarvoGames::UI
