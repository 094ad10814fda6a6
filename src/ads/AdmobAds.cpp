/*
 * Loads and shows a top banner, an interstitial and a rewarded video. The ids read in onCreate
 * feed the requests made in awake, so they must be set before it runs; start initialises the
 * network with the app id and adds the reward handler. A watched video is reported only through
 * the shared flag visualizacaoreward, which the handler raises and a consumer on the game thread
 * clears.
 */
#include "ads/AdmobAds.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void AdmobAds::describe(Schema<AdmobAds>& s) {
    s.call("RequestBanner", &AdmobAds::RequestBanner);
    s.call("ShowBanner", &AdmobAds::ShowBanner);
    s.call("HideBanner", &AdmobAds::HideBanner);
    s.call("DestroyBanner", &AdmobAds::DestroyBanner);
    s.call("RequestInterstitial", &AdmobAds::RequestInterstitial);
    s.call("ShowInterestitial", &AdmobAds::ShowInterestitial);
    s.call("RequestRewardBasedVideo", &AdmobAds::RequestRewardBasedVideo);
    s.call("ShowVideoRewarded", &AdmobAds::ShowVideoRewarded);
    s.shared("visualizacaoreward", &visualizacaoreward);
}

Ref<AdmobAds> AdmobAds::Instance(World& world) {
    // The world is searched only while the remembered reference is not valid.
    if (!instance.valid()) instance = Ref<AdmobAds>(world.findFirstComponent<AdmobAds>());
    return instance;
}

void AdmobAds::onCreate() {
    // The publisher's ids live in the configuration, never in the scenes or the code.
    const Config& config = engine().config();
    bannerID = config.get("admobBannerId");
    InterestitialID = config.get("admobInterstitialId");
    rewardedID = config.get("admobRewardedId");
    appId = config.get("admobAppId");
}

void AdmobAds::awake() {
    engine().application().setTargetFrameRate(60);
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdmobAds::start() {
    AdNetwork& network = AdNetwork::of(engine());
    network.initialize(appId);
    mRewardedAd = &network.rewardBasedVideo();
    // Not this component's own function: the handler outlives the scene on the process-wide object.
    mRewardedAd->addRewardHandler(&AdmobAds::HandleRewardBasedVideoRewarded);
}

void AdmobAds::RequestBanner() {
    // The previous banner stays as it is, on screen or not, as the network leaves it.
    mBannerAd = std::make_shared<BannerView>(AdNetwork::of(engine()), bannerID, AdSize::Banner, AdPosition::Top);
    mBannerAd->loadAd(AdRequest{});
}

void AdmobAds::ShowBanner() {
    // Showing without a banner is an error, while hiding or destroying without one does nothing.
    if (!mBannerAd) throw MissingReference("no banner to show");
    mBannerAd->show();
}

void AdmobAds::HideBanner() {
    if (mBannerAd) mBannerAd->hide();
}

void AdmobAds::DestroyBanner() {
    if (mBannerAd) mBannerAd->destroy();
}

void AdmobAds::RequestInterstitial() {
    mInterestitialAd = std::make_shared<InterstitialAd>(AdNetwork::of(engine()), InterestitialID);
    mInterestitialAd->loadAd(AdRequest{});
}

void AdmobAds::ShowInterestitial() {
    engine().log().write("Mostrou INTERSTITICIAL");
    if (mInterestitialAd && mInterestitialAd->isLoaded()) {
        mInterestitialAd->show();
        // Replaces the ad just shown with a fresh one for the next call. If nothing was loaded,
        // the current object is kept and no new request is made.
        RequestInterstitial();
    }
}

void AdmobAds::RequestRewardBasedVideo() {
    mRewardedAd = &AdNetwork::of(engine()).rewardBasedVideo();
    mRewardedAd->loadAd(AdRequest{}, rewardedID);
}

void AdmobAds::ShowVideoRewarded() {
    if (mRewardedAd && mRewardedAd->isLoaded()) mRewardedAd->show();
    // Requested even when nothing was shown, so a call that finds no video ready still asks for
    // one.
    RequestRewardBasedVideo();
}

// Touches only the atomic flag, as this may run off the game thread. Rewards that arrive before it
// is cleared count as one.
void AdmobAds::HandleRewardBasedVideoRewarded(RewardBasedVideoAd&, const AdReward&) { visualizacaoreward.store(true); }

}  // namespace av
