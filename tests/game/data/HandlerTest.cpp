#include "game/data/Handler.h"

#include <gtest/gtest.h>

#include "game/data/HandlerSet.h"

namespace TarvoGames::Internal::DataBank {
namespace {

struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
    void Hear() { ++heard; }
    void Other() {}
};
struct Counter {
    virtual ~Counter() = default;
    int counted = 0;
    void Count() { ++counted; }
};
// Listener is not its first base, so a Listener* and a Component* differ in address.
struct Component : Counter, Listener {};

TEST(HandlerTest, TheSameObjectAndMethodAreOneHandlerWhateverPointerTypeMadeIt) {
    Component c;
    Listener* asBase = &c;
    ASSERT_NE(static_cast<void*>(asBase), static_cast<void*>(&c));
    EXPECT_EQ(Handler<>::Of(&c, &Listener::Hear), Handler<>::Of(asBase, &Listener::Hear));
    EXPECT_EQ(Handler<>::Of(&c, &Listener::Hear).object(), static_cast<const void*>(&c));

    // Subscribed through one, removed through the other: nothing stays to call a destroyed component.
    HandlerSet<> set;
    EXPECT_TRUE(set.Add(Handler<>::Of(&c, &Listener::Hear)));
    EXPECT_FALSE(set.Add(Handler<>::Of(asBase, &Listener::Hear)));
    EXPECT_TRUE(set.Remove(Handler<>::Of(asBase, &Listener::Hear)));
    EXPECT_EQ(set.size(), 0);
}

TEST(HandlerTest, ADifferentMethodOrObjectIsADifferentHandler) {
    Component a, b;
    const Handler<> hear = Handler<>::Of(&a, &Listener::Hear);
    EXPECT_NE(hear, Handler<>::Of(&a, &Listener::Other));
    EXPECT_NE(hear, Handler<>::Of(&b, &Listener::Hear));
    // Methods of two bases of one object.
    EXPECT_NE(hear, Handler<>::Of(&a, &Counter::Count));

    HandlerSet<> set;
    set.Add(hear);
    set.Add(Handler<>::Of(static_cast<Counter*>(&a), &Counter::Count));
    set.Dispatch();
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(a.counted, 1);
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
