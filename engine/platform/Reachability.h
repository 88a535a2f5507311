#pragma once
#include <functional>

namespace Engine {

// How the device reaches the internet, as far as the platform can tell.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The platform's internet reachability. On a desktop an interface that is up, is not the loopback and has an
// address counts as a local area network; --offline forces not reachable. Safe to call from any thread.
class Reachability {
public:
    // What the platform reports now: not reachable while offline is set, else the source's answer (the
    // interface probe unless a test put another source in place).
    static NetworkReachability internetReachability();
    static bool IsReachable() { return internetReachability() != NetworkReachability::NotReachable; }

    // The --offline option; holds until cleared.
    static void SetOffline(bool offline);
    static bool offline();

    // Replaces the interface probe, for tests; an empty function restores the probe.
    static void SetSource(std::function<NetworkReachability()> source);

    // Looks at the network interfaces now, whatever the offline flag and source say.
    static NetworkReachability ProbeInterfaces();
};

}  // namespace Engine
