/*
 * Answers from the offline flag first, then an installed source, then a look at the network
 * interfaces. The flag is atomic and needs no lock; the mutex guards the source.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace Engine {

namespace {
struct ReachabilityState {
    std::atomic<bool> offline{false};
    std::mutex mutex;
    std::function<NetworkReachability()> source;
};
ReachabilityState& reachabilityState() {
    static ReachabilityState r;
    return r;
}
}  // namespace

NetworkReachability Reachability::internetReachability() {
    auto& r = reachabilityState();
    if (r.offline.load()) return NetworkReachability::NotReachable;
    // Copied under the lock but called after its release, so a source may itself call SetSource
    // without deadlocking.
    std::function<NetworkReachability()> source;
    {
        std::lock_guard lock(r.mutex);
        if (r.source) source = r.source;
    }
    return source ? source() : ProbeInterfaces();
}

void Reachability::SetOffline(bool offline) { reachabilityState().offline.store(offline); }
bool Reachability::offline() { return reachabilityState().offline.load(); }

void Reachability::SetSource(std::function<NetworkReachability()> source) {
    std::lock_guard lock(reachabilityState().mutex);
    reachabilityState().source = std::move(source);
}

NetworkReachability Reachability::ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family is read.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        int family = i->ifa_addr->sa_family;
        // Only IPv4 and IPv6 count; an interface that is up with just a link-level entry does not.
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace Engine
