/*
 * Follows the connection answer from the machine to the game: interface addresses are listed,
 * classified as not reachable, carrier or local network, and the answer is held by the engine's
 * service for one frame. An answer forced in code or by the offline setting wins over the probe.
 * The service tests put in a probe of their own, so the machine's real network does not affect
 * them; the test of the system list does read the real machine.
 */
#include "platform/net/Reachability.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

#include <gtest/gtest.h>

namespace av {
namespace {

using R = NetworkReachability;

TEST(Reachability, InterfacesDecideTheAnswer) {
    // The values after the name are, in order: up, loopback, usable address.
    const InterfaceAddress lo{"lo", true, true, true};
    const InterfaceAddress eth{"eth0", true, false, true};
    const InterfaceAddress ethDown{"eth0", false, false, true};
    const InterfaceAddress ethNoAddress{"eth0", true, false, false};  // only link-local or none
    const InterfaceAddress wwan{"wwan0", true, false, true};
    const InterfaceAddress rmnet{"rmnet_data0", true, false, true};
    const InterfaceAddress wlan{"wlan0", true, false, true};
    struct Case {
        const char* what;
        std::vector<InterfaceAddress> addresses;
        R want;
    };
    // An interface counts only if it is up, is not the loopback and has a usable address. Among
    // those that count, a wired or wifi one wins over mobile data even when listed after it, as in
    // the row with both.
    const Case cases[] = {
        {"nothing listed", {}, R::NotReachable},
        {"loopback only", {lo}, R::NotReachable},
        {"wired, up with an address", {lo, eth}, R::ReachableViaLocalAreaNetwork},
        {"wired but down", {lo, ethDown}, R::NotReachable},
        {"up without a usable address", {lo, ethNoAddress}, R::NotReachable},
        {"mobile data only", {lo, wwan}, R::ReachableViaCarrierDataNetwork},
        {"android mobile data", {rmnet}, R::ReachableViaCarrierDataNetwork},
        {"wifi beside mobile data", {wwan, wlan}, R::ReachableViaLocalAreaNetwork},
        {"a second address on an interface that is down", {ethDown, ethNoAddress}, R::NotReachable},
    };
    for (const Case& c : cases) EXPECT_EQ(classifyInterfaces(c.addresses), c.want) << c.what;
}

TEST(Reachability, SystemListReadsFlagsAndAddresses) {
    // Every Linux machine has a loopback with 127.0.0.1; it must read as loopback, up, usable.
    bool sawLoopbackAddress = false;
    for (const InterfaceAddress& a : listInterfaceAddresses())
        if (a.name == "lo" && a.usableAddress) {
            sawLoopbackAddress = true;
            EXPECT_TRUE(a.loopback);
            EXPECT_TRUE(a.up);
        }
    // Some environments have no such address; that says nothing about the code, so the test is
    // skipped, not failed.
    if (!sawLoopbackAddress) GTEST_SKIP() << "no loopback address on this machine";
}

class ReachabilityService : public ::testing::Test {
protected:
    ReachabilityService() {
        EngineOptions options = test::quietOptions();
        engine = std::make_unique<Engine>(gameRegistry(), options);
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(ReachabilityService, AsksTheSystemOnceAFrameAndFollowsItEveryFrame) {
    Reachability& r = Reachability::of(*engine);
    EXPECT_EQ(&r, &Reachability::of(*engine)) << "one service per engine";
    int asked = 0;
    // Captured by reference, so changing it later changes what the system would say without
    // replacing the probe.
    R answer = R::ReachableViaLocalAreaNetwork;
    r.setProbe([&] {
        ++asked;
        return answer;
    });
    EXPECT_TRUE(r.reachable());
    EXPECT_TRUE(r.reachable());
    EXPECT_EQ(asked, 1);
    answer = R::NotReachable;
    EXPECT_TRUE(r.reachable()) << "the answer holds for the rest of the frame";
    // The next frame lets go of the held answer, and the probe is asked once more, making two in
    // all.
    engine->frame(kFrame);
    EXPECT_FALSE(r.reachable());
    EXPECT_EQ(asked, 2);
}

TEST_F(ReachabilityService, ForcedAnswerWinsOverTheSystem) {
    Reachability& r = Reachability::of(*engine);
    r.setProbe([] { return R::ReachableViaLocalAreaNetwork; });
    r.force(R::NotReachable);
    EXPECT_EQ(r.status(), R::NotReachable);
    r.force(R::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(r.status(), R::ReachableViaCarrierDataNetwork);
    // An empty value lifts the force, and the probe decides again.
    r.force(std::nullopt);
    EXPECT_EQ(r.status(), R::ReachableViaLocalAreaNetwork);
}

TEST(ReachabilitySetting, OfflineSettingForcesNotReachable) {
    for (const auto& [value, offline] : std::vector<std::pair<std::string, bool>>{
             {"true", true}, {"1", true}, {"false", false}, {"0", false}}) {
        EngineOptions options = test::quietOptions();
        Engine engine(gameRegistry(), options);
        // Each case has a new engine, and the setting is in place before its service is first
        // asked for.
        engine.config().set("offline", value);
        Reachability& r = Reachability::of(engine);
        r.setProbe([] { return R::ReachableViaLocalAreaNetwork; });
        EXPECT_EQ(r.reachable(), !offline) << "offline = " << value;
    }
}

}  // namespace
}  // namespace av
