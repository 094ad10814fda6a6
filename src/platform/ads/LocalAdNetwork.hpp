#pragma once
// The local provider that stands in for the ad network. Loads answer after a delay of game
// time, a fill rate decides whether they succeed, a shown interstitial or video covers the
// screen for its length, and a video that plays to its end raises the reward event from a
// worker thread, as the network's SDK does.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/Ads.hpp"
#include "platform/app/Random.hpp"

namespace av {

class LocalAdNetwork : public AdNetwork {
public:
    struct Settings {
        double fillRate = 1.0;    // share of loads that succeed, 0 to 1
        double loadDelay = 0.5;   // game seconds a load takes
        double showLength = 5.0;  // game seconds a shown interstitial or video lasts
    };
    // Synchronised: the frame that ends a video waits for the worker to have raised the reward,
    // so headless runs replay exactly. Free: the worker runs alongside the game thread, as on a
    // device; it is joined before the next one starts and when the network goes.
    enum class RewardDelivery { Synchronised, Free };

    // The cover the renderer draws over the game, with its countdown.
    struct Cover {
        AdFormat format;
        double length;
        double left;
    };

    // Settings from the configuration ("adsFillRate", "adsLoadDelay", "adsShowLength");
    // headless engines deliver rewards synchronised, windowed ones free.
    explicit LocalAdNetwork(Engine& engine);
    ~LocalAdNetwork() override;

    void initialize(const std::string& appId) override;
    bool initialized() const override { return initialized_; }
    void load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) override;
    bool showFullScreen(const std::shared_ptr<AdSlot>& slot) override;

    const Settings& settings() const { return settings_; }
    void setFillRate(double rate);
    void setLoadDelay(double seconds);
    void setShowLength(double seconds);
    void setRewardDelivery(RewardDelivery delivery) { delivery_ = delivery; }

    std::optional<Cover> cover() const;
    // Banners loaded, not hidden and not destroyed, oldest first. A banner is the network's
    // view: it stays after the game lets go of it (a scene load), until it is destroyed.
    std::vector<std::shared_ptr<const AdSlot>> visibleBanners() const;
    // The player closes the ad on screen before its end: a video closed early pays nothing.
    void closeFullScreen();
    // Rewards the worker has raised so far.
    uint64_t rewardsRaised() const { return rewardsRaised_.load(); }
    // Waits for a worker still raising a reward.
    void joinWorker();

    // Moves loads and the cover on by seconds of game time.
    void advance(double seconds);
    void frameEnd() override;

private:
    void answer(AdSlot& slot);
    void raiseReward();

    Engine& engine_;
    Settings settings_;
    RewardDelivery delivery_;
    Random random_;
    bool initialized_ = false;
    std::vector<std::shared_ptr<AdSlot>> loading_;
    std::vector<std::shared_ptr<AdSlot>> banners_;
    std::shared_ptr<AdSlot> covering_;
    double coverLength_ = 0.0;
    double coverLeft_ = 0.0;
    bool warnedUnitId_[3] = {false, false, false};
    std::thread worker_;
    std::atomic<uint64_t> rewardsRaised_{0};
};

}  // namespace av
