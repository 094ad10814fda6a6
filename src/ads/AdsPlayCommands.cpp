// Play-script commands for the ad network and the connection:
//   ads fill F      share of ad loads that succeed, 0 to 1
//   ads delay S     seconds of game time an ad load takes
//   ads length S    seconds a shown interstitial or video covers the screen
//   ads close       the player closes the ad on screen before its end (no reward)
//   ads expect banner shown|hidden           whether a banner is on screen
//   ads expect cover video|interstitial|none what covers the screen
//   offline         the device has no network
//   online          the device is on a local network
#include <string>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/app/Engine.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/play/PlayScript.hpp"

namespace av {

namespace {

bool number(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

void cmdAds(PlayScript& s, const PlayScript::Line& l) {
    const auto& w = l.words;
    const char* usage = "usage: ads fill F | ads delay S | ads length S | ads close | ads expect banner shown|hidden | "
                        "ads expect cover video|interstitial|none";
    auto* local = dynamic_cast<LocalAdNetwork*>(&AdNetwork::of(s.engine()));
    if (!local) return s.fail(l, "the ad network in use is not the local one");
    if (w.size() == 2 && w[1] == "close") return local->closeFullScreen();
    if (w.size() == 4 && w[1] == "expect" && w[2] == "banner") {
        if (w[3] != "shown" && w[3] != "hidden") return s.fail(l, usage);
        const std::string actual = local->visibleBanners().empty() ? "hidden" : "shown";
        if (actual != w[3]) s.fail(l, "expected the banner " + w[3] + ", it is " + actual);
        return;
    }
    if (w.size() == 4 && w[1] == "expect" && w[2] == "cover") {
        const auto cover = local->cover();
        const std::string actual = !cover ? "none" : cover->format == AdFormat::RewardedVideo ? "video" : "interstitial";
        if (w[3] != "video" && w[3] != "interstitial" && w[3] != "none") return s.fail(l, usage);
        if (actual != w[3]) s.fail(l, "expected the screen covered by " + w[3] + ", it is " + actual);
        return;
    }
    if (w.size() != 3) return s.fail(l, usage);
    double v = 0;
    if (!number(w[2], v)) return s.fail(l, "expected a number, got '" + w[2] + "'");
    if (w[1] == "fill") {
        if (v < 0.0 || v > 1.0) return s.fail(l, "the fill rate is 0 to 1, got '" + w[2] + "'");
        local->setFillRate(v);
    } else if (w[1] == "delay" || w[1] == "length") {
        if (v < 0.0) return s.fail(l, "seconds cannot be negative, got '" + w[2] + "'");
        if (w[1] == "delay") local->setLoadDelay(v);
        else local->setShowLength(v);
    } else {
        s.fail(l, usage);
    }
}

void cmdNetwork(PlayScript& s, const PlayScript::Line& l) {
    if (l.words.size() != 1) return s.fail(l, "usage: " + l.words[0]);
    Reachability::of(s.engine())
        .force(l.words[0] == "offline" ? NetworkReachability::NotReachable
                                       : NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace

void registerAdsPlayCommands() {
    PlayScript::addCommand("ads", cmdAds);
    PlayScript::addCommand("offline", cmdNetwork);
    PlayScript::addCommand("online", cmdNetwork);
}

}  // namespace av
