/*
 * Checks the form of ad ids, finds or installs the engine's ad network, and implements the banner,
 * interstitial and rewarded video objects. Each ad object keeps its state in a shared slot and
 * passes that slot to the network for loading or full-screen display. Banner visibility and
 * destruction are just flags set on the slot.
 */
#include "platform/ads/Ads.hpp"

#include <cctype>

#include "platform/ads/LocalAdNetwork.hpp"

namespace av {

namespace {

bool digits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return false;
    // The cast matters because isdigit is undefined for negative char values other than EOF.
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

bool networkForm(const std::string& id, char separator) {
    static const std::string prefix = "ca-app-pub-";
    // The total must be 11 + 16 + 1 + 10 = 38 characters. Testing it first keeps the separator at
    // index 27 and the digits from 28 on in range.
    return id.size() == prefix.size() + 16 + 1 + 10 && id.compare(0, prefix.size(), prefix) == 0 &&
           digits(id, prefix.size(), 16) && id[prefix.size() + 16] == separator && digits(id, prefix.size() + 17, 10);
}

std::shared_ptr<AdSlot> makeSlot(AdFormat format, const std::string& adUnitId) {
    auto slot = std::make_shared<AdSlot>();
    slot->format = format;
    slot->adUnitId = adUnitId;
    return slot;
}

}  // namespace

bool isAdUnitId(const std::string& id) { return networkForm(id, '/'); }
bool isAdAppId(const std::string& id) { return networkForm(id, '~'); }

AdNetwork& AdNetwork::of(Engine& engine) {
    if (auto* n = engine.system<AdNetwork>()) return *n;
    auto local = std::make_unique<LocalAdNetwork>(engine);
    // Taken before the move, since local is null afterwards; the object itself stays where it is.
    AdNetwork& n = *local;
    engine.addSystem(std::move(local));
    return n;
}

// The network is still under construction here, so the video object's constructor may only store
// the reference, not call through it.
AdNetwork::AdNetwork() : video_(std::make_unique<RewardBasedVideoAd>(*this)) {}
AdNetwork::~AdNetwork() = default;

BannerView::BannerView(AdNetwork& network, const std::string& adUnitId, AdSize size, AdPosition position)
    : network_(&network), slot_(makeSlot(AdFormat::Banner, adUnitId)) {
    slot_->size = size;
    slot_->position = position;
}

void BannerView::loadAd(const AdRequest& request) {
    if (!slot_->destroyed) network_->load(slot_, request);
}
void BannerView::show() { slot_->hidden = false; }
void BannerView::hide() { slot_->hidden = true; }
void BannerView::destroy() { slot_->destroyed = true; }

InterstitialAd::InterstitialAd(AdNetwork& network, const std::string& adUnitId)
    : network_(&network), slot_(makeSlot(AdFormat::Interstitial, adUnitId)) {}

void InterstitialAd::loadAd(const AdRequest& request) {
    if (!slot_->destroyed) network_->load(slot_, request);
}
void InterstitialAd::show() {
    if (isLoaded()) network_->showFullScreen(slot_);
}

RewardBasedVideoAd::RewardBasedVideoAd(AdNetwork& network)
    : network_(network), slot_(makeSlot(AdFormat::RewardedVideo, "")) {}

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    // The one object serves every ad unit; the unit of an answered or failed load is replaced.
    if (slot_->state != AdLoadState::Loading && slot_->state != AdLoadState::Loaded) slot_->adUnitId = adUnitId;
    // Runs in every state: if unit A is loaded and B is requested, the slot still goes out with A.
    network_.load(slot_, request);
}

void RewardBasedVideoAd::show() {
    if (isLoaded()) network_.showFullScreen(slot_);
}

}  // namespace av
