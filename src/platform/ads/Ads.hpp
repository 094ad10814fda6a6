#pragma once
// The mobile ads SDK as the game uses it: initialise with an application id, banner views,
// interstitials, and the one rewarded-video object of the process (of the engine, here),
// whose reward event may be raised on a thread of the network's own.
//
// The SDK objects are handles; an AdNetwork does the loading and showing. The engine's
// network is the local provider (LocalAdNetwork) unless another one was added first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"

namespace av {

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdLoadState { None, Loading, Loaded, Failed };
enum class AdSize { Banner };  // the standard 320 x 50 strip
enum class AdPosition { Top, Bottom };

// A request with no targeting: the only kind the game sends.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// One ad as the network tracks it; the SDK object and the network share it. Game thread only.
struct AdSlot {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdLoadState state = AdLoadState::None;
    double loadLeft = 0.0;  // game seconds until the network answers the load
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    bool hidden = false;     // banners: hidden by the game
    bool destroyed = false;  // banners and interstitials: nothing more happens to it
};

// True when the text has the network's form: "ca-app-pub-" then 16 digits, then '/' and
// 10 digits for an ad unit, or '~' and 10 digits for an application.
bool isAdUnitId(const std::string& id);
bool isAdAppId(const std::string& id);

class RewardBasedVideoAd;

class AdNetwork : public EngineSystem {
public:
    // The engine's network, added on first use: the local provider unless one was added before.
    static AdNetwork& of(Engine& engine);

    AdNetwork();
    ~AdNetwork() override;

    virtual void initialize(const std::string& appId) = 0;
    virtual bool initialized() const = 0;
    // A load while one is under way or an ad is loaded changes nothing.
    virtual void load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) = 0;
    // Shows a loaded interstitial or video over the screen; false when the ad is not loaded or
    // another one already covers the screen. A shown ad is used up.
    virtual bool showFullScreen(const std::shared_ptr<AdSlot>& slot) = 0;

    RewardBasedVideoAd& rewardBasedVideo() { return *video_; }

private:
    std::unique_ptr<RewardBasedVideoAd> video_;
};

class BannerView {
public:
    BannerView(AdNetwork& network, const std::string& adUnitId, AdSize size, AdPosition position);
    void loadAd(const AdRequest& request);
    // A loaded banner is on screen unless hidden; a destroyed one is gone for good.
    void show();
    void hide();
    void destroy();
    bool isLoaded() const { return slot_->state == AdLoadState::Loaded; }
    bool visible() const { return isLoaded() && !slot_->hidden && !slot_->destroyed; }
    bool destroyed() const { return slot_->destroyed; }

private:
    AdNetwork* network_;
    std::shared_ptr<AdSlot> slot_;
};

class InterstitialAd {
public:
    InterstitialAd(AdNetwork& network, const std::string& adUnitId);
    void loadAd(const AdRequest& request);
    bool isLoaded() const { return slot_->state == AdLoadState::Loaded && !slot_->destroyed; }
    void show();
    void destroy() { slot_->destroyed = true; }
    AdLoadState loadState() const { return slot_->state; }

private:
    AdNetwork* network_;
    std::shared_ptr<AdSlot> slot_;
};

class RewardBasedVideoAd {
public:
    // Runs on the network's thread: a handler may only touch state that is safe across threads.
    using RewardHandler = std::function<void(RewardBasedVideoAd& sender, const AdReward& reward)>;

    explicit RewardBasedVideoAd(AdNetwork& network);
    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const { return slot_->state == AdLoadState::Loaded; }
    void show();
    AdLoadState loadState() const { return slot_->state; }

    // Handlers are added on the game thread and never removed.
    void addRewardHandler(RewardHandler handler) { handlers_.push_back(std::move(handler)); }
    size_t rewardHandlerCount() const { return handlers_.size(); }
    // A copy for the network's thread, taken on the game thread.
    std::vector<RewardHandler> rewardHandlers() const { return handlers_; }

private:
    AdNetwork& network_;
    std::shared_ptr<AdSlot> slot_;
    std::vector<RewardHandler> handlers_;
};

}  // namespace av
