/*
 * Drives the static reachability state through an injected source and an offline switch, and
 * checks which of them decides the answer. Both tests hold a guard that puts the two back on exit.
 */
#include "engine/platform/Reachability.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct RestoreReachability {
    ~RestoreReachability() {
        Reachability::SetOffline(false);
        Reachability::SetSource({});
    }
};
}  // namespace

TEST(Reachability, OfflineWinsOverWhatTheSourceSays) {
    RestoreReachability restore;
    Reachability::SetSource([] { return NetworkReachability::ReachableViaCarrierDataNetwork; });
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Reachability::IsReachable());

    // The source still answers carrier data here, so NotReachable can only come from the switch.
    Reachability::SetOffline(true);
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Reachability::IsReachable());

    Reachability::SetOffline(false);
    EXPECT_TRUE(Reachability::IsReachable());
}

TEST(Reachability, AnEmptySourceRestoresTheInterfaceProbe) {
    RestoreReachability restore;
    Reachability::SetSource([] { return NetworkReachability::NotReachable; });
    EXPECT_FALSE(Reachability::IsReachable());
    Reachability::SetSource({});
    // Compared with a live probe because the right answer depends on the machine's network.
    EXPECT_EQ(Reachability::internetReachability(), Reachability::ProbeInterfaces());
}
