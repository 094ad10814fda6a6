#pragma once
// Whether the device can reach a network: the answer the connection gates follow every frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"

namespace av {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// One address of one interface, as the system lists them.
struct InterfaceAddress {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool usableAddress = false;  // an IPv4 or IPv6 address that is neither unspecified nor link-local
};

// Reachable by local network when a non-loopback interface is up with a usable address; by
// carrier when the only such interfaces are mobile-data ones (wwan, rmnet, ccmni).
NetworkReachability classifyInterfaces(const std::vector<InterfaceAddress>& addresses);
// The system's interfaces (getifaddrs); empty when they cannot be listed.
std::vector<InterfaceAddress> listInterfaceAddresses();

class Reachability : public EngineSystem {
public:
    using Probe = std::function<NetworkReachability()>;

    // The engine's reachability service, added on first use. The setting "offline" (or
    // --offline) forces "not reachable".
    static Reachability& of(Engine& engine);
    explicit Reachability(Engine& engine);

    // The answer for this frame: the forced one if any, otherwise the system is asked at most
    // once a frame, so every gate of a frame sees the same answer.
    NetworkReachability status();
    bool reachable() { return status() != NetworkReachability::NotReachable; }

    // Play scripts and tests force an answer; nullopt asks the system again.
    void force(std::optional<NetworkReachability> answer) { forced_ = answer; }
    std::optional<NetworkReachability> forced() const { return forced_; }
    // Replaces the system query (tests stand in for a network that comes and goes).
    void setProbe(Probe probe);

private:
    Engine& engine_;
    Probe probe_;
    std::optional<NetworkReachability> forced_;
    uint64_t cachedFrame_ = UINT64_MAX;
    NetworkReachability cached_ = NetworkReachability::NotReachable;
};

}  // namespace av
