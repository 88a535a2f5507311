/*
 * Checks the listener components that find their value or event by a text key instead of an asset
 * reference. An accessor and an asset keyed by the same text meet in the static registries, so a
 * write or a typed raise through one reaches subscribers of the other. A listener subscribes when
 * it is enabled, under the key it has at that moment. Tests that expect callbacks therefore
 * disable it, set the key, and enable it again.
 */
#include "game/data/DataListenerBase.h"

#include <gtest/gtest.h>

#include "game/data/DataListeners.h"
#include "game/data/EventListener.h"
#include "game/data/EventListeners.h"
#include "game/data/IData.h"
#include "game/data/IEvent.h"
#include "game/data/IntScriptableData.h"
#include "game/data/ScriptableEvents.h"
#include "tests/game/data/DataBankTestSupport.h"

namespace TarvoGames::Internal::DataBank {
namespace {

// Assets and accessors keep one contract.
static_assert(IData<IntScriptableData, int> && IData<IntDataAccessor, int>);
// Checked at compile time: if the asset or the accessor loses something the concept asks for, this
// file no longer builds.
static_assert(IEvent<IntScriptableEvent, int> && IEvent<IntEventAccessor, int>);
static_assert(IEvent<ScriptableEvent<>> && IEvent<EventAccessor<>>);

using DataListenerBaseTest = DataBankSceneTest;

TEST_F(DataListenerBaseTest, AnAccessorNamedLikeAnAssetIsThatAssetsValue) {
    auto* score = MakeValueAsset<IntScriptableData>("AccessedScore", 10);
    auto* listener = world.Create("L")->AddComponent<IntDataListener>();
    listener->SetEnabled(false);
    listener->dataName.dataKey = "AccessedScore";
    std::vector<int> heard;
    listener->OnValueChange.AddListener([&](int v) { heard.push_back(v); });
    listener->SetEnabled(true);

    EXPECT_EQ(listener->Value(), 10);
    EXPECT_EQ(static_cast<int>(listener->dataName), 10);
    score->SetValue(11);
    listener->SetValue(12);
    EXPECT_EQ(score->Value(), 12);
    EXPECT_EQ(listener->dataName.ToString(), "12");
    // The listener hears its own write as well as the asset's. The 10 is missing because enabling
    // doesn't deliver the value already stored.
    EXPECT_EQ(heard, (std::vector<int>{11, 12}));
}

TEST_F(DataListenerBaseTest, AnUnwrittenKeyFailsToReadButToggleTakesItAsFalse) {
    auto* listener = world.Create("L")->AddComponent<BoolDataListener>();
    listener->dataName.dataKey = "ToggledByKey";  // set after enabling: it listened under the empty key
    EXPECT_THROW((void)listener->Value(), MissingKeyError);
    bool v = true;
    EXPECT_FALSE(listener->TryGetValue(v));
    // The missing key counts as false, so the first Toggle writes true and creates the entry; from
    // then on the value can be read.
    listener->Toggle();
    EXPECT_TRUE(listener->Value());
    listener->Toggle();
    EXPECT_FALSE(DataProvider<bool>::GetValue("ToggledByKey"));
    // Disabling removes the subscription it made, under the key it made it with.
    listener->SetEnabled(false);
    EXPECT_EQ(EventProvider<bool>::HandlerCount(""), 0);
}

TEST_F(DataListenerBaseTest, EventListenersHearTheEventOfTheirKeyAndRaiseIt) {
    auto* ping = MakeAsset<ScriptableEvent<>>("KeyedPing");
    auto* hit = MakeAsset<IntScriptableEvent>("KeyedHit");
    auto* pingListener = world.Create("P")->AddComponent<EventListener>();
    auto* hitListener = world.Create("H")->AddComponent<IntEventListenerBase>();
    for (Engine::Behaviour* b : std::initializer_list<Engine::Behaviour*>{pingListener, hitListener})
        b->SetEnabled(false);
    pingListener->eventName.eventKey = "KeyedPing";
    hitListener->eventName.eventKey = "KeyedHit";
    int pings = 0;
    std::vector<int> hits;
    pingListener->OnInvoked.AddListener([&] { ++pings; });
    hitListener->OnInvoked.AddListener([&](int v) { hits.push_back(v); });
    pingListener->SetEnabled(true);
    hitListener->SetEnabled(true);
    Heard<UntypedValue> raw;
    hit->SubscribeOnRawInvoked(raw.handler());

    ping->Invoke();
    hit->Invoke(3);
    hitListener->Invoke(4);                 // through the accessor: the typed channel only
    IntEventAccessor("KeyedHit").Invoke();  // an accessor has no payload of its own: nothing
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(hits, (std::vector<int>{3, 4}));
    // Invoke(3) on the asset reached the typed and the raw channel, so 3 stands in both lists and
    // the listener's 4 in one.
    EXPECT_EQ(raw.values, (std::vector<UntypedValue>{UntypedValue(3)}));
}

}  // namespace
}  // namespace TarvoGames::Internal::DataBank
