#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/Ads.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;
class World;

// The scene's ad manager: banner at the top, interstitial, and the rewarded video whose
// reward raises the shared flag that the garage and the reward button consume.
class AdmobAds : public Component {
public:
    static void describe(Schema<AdmobAds>& s);

    // Raised on the ad network's thread, read and cleared on the game thread.
    static inline std::atomic<bool> visualizacaoreward{false};
    static inline Ref<AdmobAds> instance;
    // The remembered manager, or the first one loaded when it is gone; empty when none is.
    static Ref<AdmobAds> Instance(World& world);

    // The network's ids, from the configuration.
    std::string bannerID;
    std::string InterestitialID;
    std::string rewardedID;
    std::string patrocinioID;
    std::string deviceID;
    std::string appId;

    std::shared_ptr<BannerView> mBannerAd;
    std::shared_ptr<InterstitialAd> mInterestitialAd;
    RewardBasedVideoAd* mRewardedAd = nullptr;

    void onCreate() override;
    void awake() override;
    void start() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void ShowInterestitial();
    void RequestRewardBasedVideo();
    void ShowVideoRewarded();
    // The reward event's handler; it may run on the network's thread.
    static void HandleRewardBasedVideoRewarded(RewardBasedVideoAd& sender, const AdReward& args);
};

}  // namespace av
