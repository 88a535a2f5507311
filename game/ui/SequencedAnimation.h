#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/IAnimation.h"
#include "game/ui/MinMax.h"

namespace TarvoGames::UI {

// Plays its child managers one after another: each owns the slice of the sequence's time that its duration
// takes of the whole (MinMax), and sits at 0 before it and at 1 after it. Repeated children are dropped when
// the manager is created; missing ones are skipped.
class SequencedAnimation : public IAnimation {
public:
    std::vector<Engine::Ref<AnimationManager>> animations;
    float normalizedTime = 0;
    // Each child's slice, by its place in animations; set by Initialize.
    std::vector<MinMax> mappings;

    void Initialize(AnimationManager& manager) override;
    float NormalisedTime() const override { return normalizedTime; }
    void SetNormalisedTime(float t) override;
    // Seconds: the children's durations added up.
    float Duration() const override;
    bool IsValid() const override;
    void Prepare() override;

    // The slice of a child; false for a child the sequence has none for.
    bool MappingOf(const AnimationManager& child, MinMax& out) const;

private:
    Engine::Ref<AnimationManager> owner_;
    std::vector<bool> mapped_;
};

}  // namespace TarvoGames::UI
