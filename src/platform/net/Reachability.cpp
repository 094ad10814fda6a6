/*
 * Tells whether the device has a network, and of which kind, from the addresses of its interfaces.
 * The default probe lists them with listInterfaceAddresses() and passes them to
 * classifyInterfaces(); status() caches the answer for the current frame. This looks at local
 * addresses alone and contacts no host.
 */
#include "platform/net/Reachability.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

namespace av {

namespace {

bool isCarrierInterface(const std::string& name) {
    // rfind with position 0 matches at the start of the name only: "rmnet_data0" is a carrier
    // interface, "wlan0" is not.
    for (const char* prefix : {"wwan", "rmnet", "ccmni"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

bool usable(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        // 169.254/16 is what an interface gets when no network gave it an address.
        return a != 0 && (a >> 16) != 0xA9FEu;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        // Every interface that is up has an fe80:: address of its own making.
        return !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LINKLOCAL(&a);
    }
    // Entries of other families, such as link-layer ones, carry no IP address.
    return false;
}

// The match is exact and case-sensitive, so "True" counts as false.
bool truthy(const std::string& value) { return value == "true" || value == "1" || value == "yes"; }

}  // namespace

NetworkReachability classifyInterfaces(const std::vector<InterfaceAddress>& addresses) {
    bool carrier = false;
    for (const InterfaceAddress& a : addresses) {
        if (!a.up || a.loopback || !a.usableAddress) continue;
        // One usable interface that is not a carrier's decides at once; carrier data is the answer
        // only when the whole list has none.
        if (!isCarrierInterface(a.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<InterfaceAddress> listInterfaceAddresses() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    // A failed call gives an empty list, which classifies as NotReachable.
    if (getifaddrs(&list) != 0) return out;
    // Frees the list on every way out, also if growing the vector throws.
    std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owned(list, freeifaddrs);
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // The system lists one entry per address, so an interface name can appear several times.
        InterfaceAddress a;
        a.name = i->ifa_name ? i->ifa_name : "";
        a.up = (i->ifa_flags & IFF_UP) != 0;
        a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        a.usableAddress = usable(i->ifa_addr);
        out.push_back(std::move(a));
    }
    return out;
}

Reachability& Reachability::of(Engine& engine) {
    if (auto* r = engine.system<Reachability>()) return *r;
    auto made = std::make_unique<Reachability>(engine);
    Reachability& r = *made;
    engine.addSystem(std::move(made));
    return r;
}

Reachability::Reachability(Engine& engine)
    : engine_(engine), probe_([] { return classifyInterfaces(listInterfaceAddresses()); }) {
    // A forced state takes precedence over the probe, including one set later.
    if (truthy(engine.config().get("offline"))) forced_ = NetworkReachability::NotReachable;
}

void Reachability::setProbe(Probe probe) {
    probe_ = std::move(probe);
    // Stands for no cached frame, so the new probe runs on the next status() even within the same
    // frame.
    cachedFrame_ = UINT64_MAX;
}

NetworkReachability Reachability::status() {
    if (forced_) return *forced_;
    const uint64_t frame = engine_.time().frameCount;
    // Repeated calls in one frame share a single probe and get the same answer.
    if (frame != cachedFrame_) {
        cached_ = probe_();
        cachedFrame_ = frame;
    }
    return cached_;
}

}  // namespace av
