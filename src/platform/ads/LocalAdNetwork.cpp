#include "platform/ads/LocalAdNetwork.hpp"

#include <algorithm>

namespace av {

namespace {

// A load answers once its delay is used up; the slack keeps 30 frames of 1/60 s at 0.5 s.
constexpr double kSlack = 1e-6;

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "rewarded video";
    }
    return "ad";
}

// Ad decisions draw from their own sequence, so ads never shift the game's random numbers.
uint64_t adSeed(uint64_t seed) { return seed ^ 0x9e3779b97f4a7c15ull; }

}  // namespace

LocalAdNetwork::LocalAdNetwork(Engine& engine)
    : engine_(engine),
      delivery_(engine.application().headless() ? RewardDelivery::Synchronised : RewardDelivery::Free),
      random_(adSeed(engine.options().seed)) {
    const Config& config = engine.config();
    setFillRate(config.getNumber("adsFillRate", settings_.fillRate));
    setLoadDelay(config.getNumber("adsLoadDelay", settings_.loadDelay));
    setShowLength(config.getNumber("adsShowLength", settings_.showLength));
}

LocalAdNetwork::~LocalAdNetwork() { joinWorker(); }

void LocalAdNetwork::joinWorker() {
    if (worker_.joinable()) worker_.join();
}

void LocalAdNetwork::setFillRate(double rate) { settings_.fillRate = std::clamp(rate, 0.0, 1.0); }
void LocalAdNetwork::setLoadDelay(double seconds) { settings_.loadDelay = std::max(0.0, seconds); }
void LocalAdNetwork::setShowLength(double seconds) { settings_.showLength = std::max(0.0, seconds); }

void LocalAdNetwork::initialize(const std::string& appId) {
    // The ids are the publisher's: say what is wrong, never what they are.
    if (!isAdAppId(appId) && !initialized_) engine_.log().write("Ads: the application id is not in the network's form");
    initialized_ = true;
}

void LocalAdNetwork::load(const std::shared_ptr<AdSlot>& slot, const AdRequest&) {
    if (!slot || slot->destroyed) return;
    if (slot->state == AdLoadState::Loading || slot->state == AdLoadState::Loaded) return;
    slot->state = AdLoadState::Loading;
    slot->loadLeft = settings_.loadDelay;
    loading_.push_back(slot);
    if (slot->format == AdFormat::Banner && std::find(banners_.begin(), banners_.end(), slot) == banners_.end())
        banners_.push_back(slot);
}

void LocalAdNetwork::answer(AdSlot& slot) {
    // The network turns down a request for an ad unit it does not know, whatever the fill.
    if (!isAdUnitId(slot.adUnitId)) {
        const int kind = static_cast<int>(slot.format);
        if (!warnedUnitId_[kind]) {
            warnedUnitId_[kind] = true;
            engine_.log().write(std::string("Ads: the ") + formatName(slot.format) +
                                " ad-unit id is not in the network's form; its loads fail");
        }
        slot.state = AdLoadState::Failed;
        return;
    }
    slot.state = random_.value() < settings_.fillRate ? AdLoadState::Loaded : AdLoadState::Failed;
    // One banner of a unit at a place: a newly loaded view takes the place of the older ones, so
    // a scene's own banner follows the one the last scene left on screen, shown or hidden as the
    // new scene asks.
    if (slot.format == AdFormat::Banner && slot.state == AdLoadState::Loaded)
        for (const auto& other : banners_)
            if (other.get() != &slot && other->adUnitId == slot.adUnitId && other->position == slot.position)
                other->destroyed = true;
}

bool LocalAdNetwork::showFullScreen(const std::shared_ptr<AdSlot>& slot) {
    if (!slot || slot->format == AdFormat::Banner || slot->state != AdLoadState::Loaded || slot->destroyed) return false;
    if (covering_) return false;
    slot->state = AdLoadState::None;
    covering_ = slot;
    coverLength_ = coverLeft_ = settings_.showLength;
    return true;
}

std::optional<LocalAdNetwork::Cover> LocalAdNetwork::cover() const {
    if (!covering_) return std::nullopt;
    return Cover{covering_->format, coverLength_, coverLeft_};
}

std::vector<std::shared_ptr<const AdSlot>> LocalAdNetwork::visibleBanners() const {
    std::vector<std::shared_ptr<const AdSlot>> out;
    for (const auto& b : banners_)
        if (b->state == AdLoadState::Loaded && !b->hidden && !b->destroyed) out.push_back(b);
    return out;
}

void LocalAdNetwork::closeFullScreen() { covering_.reset(); }

void LocalAdNetwork::raiseReward() {
    joinWorker();
    RewardBasedVideoAd& video = rewardBasedVideo();
    // The handler list is copied here, on the game thread, so a manager that starts while the
    // worker runs adds its handler to the object without touching the worker's copy.
    auto handlers = video.rewardHandlers();
    worker_ = std::thread([this, &video, handlers = std::move(handlers)] {
        const AdReward reward{"Reward", 1.0};
        for (const auto& handler : handlers) handler(video, reward);
        rewardsRaised_.fetch_add(1);
    });
    // Headless: the frame that ends the video waits here, at its end, for the worker to have
    // raised the reward, so the next frame's consumers always see it and runs replay exactly.
    if (delivery_ == RewardDelivery::Synchronised) joinWorker();
}

void LocalAdNetwork::advance(double seconds) {
    for (auto& slot : loading_) {
        if (slot->state != AdLoadState::Loading) continue;
        slot->loadLeft -= seconds;
        if (slot->loadLeft <= kSlack) answer(*slot);
    }
    std::erase_if(loading_, [](const auto& s) { return s->state != AdLoadState::Loading; });
    std::erase_if(banners_, [](const auto& b) { return b->destroyed; });

    if (covering_) {
        coverLeft_ -= seconds;
        if (coverLeft_ <= kSlack) {
            const bool paid = covering_->format == AdFormat::RewardedVideo;
            covering_.reset();
            coverLeft_ = 0.0;
            if (paid) raiseReward();
        }
    }
}

void LocalAdNetwork::frameEnd() { advance(engine_.time().deltaTime); }

}  // namespace av
