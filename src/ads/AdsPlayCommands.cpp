// Play-script commands for the ad network and the connection:
//   ads fill F      share of ad loads that succeed, 0 to 1
//   ads delay S     seconds of game time an ad load takes
//   ads length S    seconds a shown interstitial or video covers the screen
//   ads close       the player closes the ad on screen before its end (no reward)
//   expect ads banner shown|hidden           whether a banner is on screen
//   expect ads cover video|interstitial|none what covers the screen
//                                            (also spelt "ads expect …")
//   offline         the device has no network
//   online          the device is on a local network
#include "ads/AdsPlayCommands.hpp"

#include <string>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/app/Engine.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/play/PlayScript.hpp"

namespace av {

namespace {

using Line = PlayLine;

LocalAdNetwork* localAds(PlayScript& s, const Line& l) {
    auto* local = dynamic_cast<LocalAdNetwork*>(&AdNetwork::of(s.engine()));
    if (!local) s.fail(l, "the ad network in use is not the local one");
    return local;
}

void setAds(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    LocalAdNetwork* local = localAds(s, l);
    if (!local) return;
    if (w[1] == "close") return local->closeFullScreen();
    double v = 0;
    parseScriptNumber(w[2], v);
    if (w[1] == "fill") {
        if (!(v >= 0.0 && v <= 1.0)) return s.fail(l, "the fill rate is 0 to 1, got '" + w[2] + "'");
        local->setFillRate(v);
    } else {
        if (!(v >= 0.0)) return s.fail(l, "seconds cannot be negative, got '" + w[2] + "'");
        if (w[1] == "delay") local->setLoadDelay(v);
        else local->setShowLength(v);
    }
}

void expectAds(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    LocalAdNetwork* local = localAds(s, l);
    if (!local) return;
    if (w[2] == "banner") {
        const std::string actual = local->visibleBanners().empty() ? "hidden" : "shown";
        if (actual != w[3]) s.fail(l, "expected the banner " + w[3] + ", it is " + actual);
        return;
    }
    const auto cover = local->cover();
    const std::string actual = !cover ? "none" : cover->format == AdFormat::RewardedVideo ? "video" : "interstitial";
    if (actual != w[3]) s.fail(l, "expected the screen covered by " + w[3] + ", it is " + actual);
}

bool checkExpectAds(const Line& l, std::string&) {
    const auto& w = l.words;
    if (w.size() != 4) return false;
    if (w[2] == "banner") return w[3] == "shown" || w[3] == "hidden";
    return w[2] == "cover" && (w[3] == "video" || w[3] == "interstitial" || w[3] == "none");
}

void setNetwork(PlayScript& s, const Line& l) {
    Reachability::of(s.engine())
        .force(l.words[0] == "offline" ? NetworkReachability::NotReachable
                                       : NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace

void registerAdsPlayCommands(PlayCommands& commands) {
    for (const char* setting : {"fill", "delay", "length"})
        commands.addSubject("ads", {setting, setting == std::string("fill") ? "F" : "S", wordsOf(3, {2}), setAds});
    commands.addSubject("ads", {"close", "", wordsOf(2), setAds});
    commands.addSubject("expect", {"ads", "banner shown|hidden | expect ads cover video|interstitial|none", checkExpectAds, expectAds});
    commands.addAlias({"ads", "expect"}, {"expect", "ads"});
    commands.add({"offline", "", wordsOf(1), setNetwork});
    commands.add({"online", "", wordsOf(1), setNetwork});
}

}  // namespace av
