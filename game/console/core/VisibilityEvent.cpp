/*
 * Keeps the listeners in a list that is never edited once published: a writer copies it, changes
 * the copy and swaps that in, starting over from the newer list if another thread swapped first.
 * Raise walks the list it loaded, so a listener may subscribe or unsubscribe during the call.
 */
#include "game/console/core/VisibilityEvent.h"

namespace TarvoGames::TarvoConsole {

int VisibilityEvent::Subscribe(Listener listener) {
    const int id = ++lastId_;
    std::shared_ptr<const List> old = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>(*old);
        // Copied, not moved: a failed exchange runs this line again.
        copy->push_back(Entry{id, listener});
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(old, next));
    return id;
}

void VisibilityEvent::Unsubscribe(int id) {
    std::shared_ptr<const List> old = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>();
        copy->reserve(old->size());
        for (const Entry& e : *old)
            if (e.id != id) copy->push_back(e);
        if (copy->size() == old->size()) return;
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(old, next));
}

void VisibilityEvent::Raise(bool value) const {
    std::shared_ptr<const List> list = list_.load();
    for (const Entry& e : *list) e.fn(value);
}

int VisibilityEvent::listenerCount() const { return static_cast<int>(list_.load()->size()); }

}  // namespace TarvoGames::TarvoConsole
