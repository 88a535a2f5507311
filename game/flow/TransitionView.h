#pragma once
#include <cstddef>
#include <iterator>
#include <vector>

#include "game/flow/StateTransition.h"

namespace TarvoGames::Internal::GameState {

class IStateBehaviour;

// A lazy filter over a description's transition list: the transitions that leave the state a runner holds
// at the moment of the walk, optionally only those of one kind of mode. Walking it allocates nothing; an
// empty view (before the runner's first state) holds none.
class TransitionView {
public:
    enum class Filter { Any, Automatic, Manual };

    TransitionView() = default;
    TransitionView(std::vector<StateTransition>* list, IStateBehaviour* const* current, Filter filter)
        : list_(list), current_(current), filter_(filter) {}

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = StateTransition;
        using difference_type = std::ptrdiff_t;
        using pointer = StateTransition*;
        using reference = StateTransition&;

        Iterator() = default;
        Iterator(const TransitionView* view, size_t at) : view_(view), at_(at) { Skip(); }
        StateTransition& operator*() const { return (*view_->list_)[at_]; }
        StateTransition* operator->() const { return &**this; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

    private:
        void Skip() {
            while (view_ && view_->list_ && at_ < view_->list_->size() && !view_->Accepts((*view_->list_)[at_])) ++at_;
        }
        const TransitionView* view_ = nullptr;
        size_t at_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(nullptr, list_ ? list_->size() : 0); }
    bool empty() const { return begin() == end(); }

    bool Accepts(const StateTransition& t) const;

private:
    std::vector<StateTransition>* list_ = nullptr;
    IStateBehaviour* const* current_ = nullptr;
    Filter filter_ = Filter::Any;
};

}  // namespace TarvoGames::Internal::GameState
