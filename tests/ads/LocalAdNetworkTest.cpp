/*
 * Checks the local ad network's rules for loading, showing and rewarding, mostly by advancing its
 * clock directly instead of running engine frames. A load is answered once its delay is used up, a
 * full-screen ad then holds the single cover for the show length, and a rewarded video that
 * reaches its end calls its handlers from another thread. Frame counts are chosen on both sides of
 * a deadline, at 1/60 s a frame, so that an answer coming early or late fails the test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AdsFixture.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

// Passes the ad-unit form check, so the fill rate alone decides loads that use it.
const std::string kUnit = "ca-app-pub-3940256099942544/5224354917";

class Network : public ::testing::Test {
protected:
    Network() {
        EngineOptions options = quietOptions();
        engine = std::make_unique<Engine>(gameRegistry(), options);
        net = &localNetwork(*engine);
    }
    // Advances as frames do, in 1/60 s steps.
    void frames(int n) {
        // Only the network moves; no scene or component is updated between the steps.
        for (int i = 0; i < n; ++i) net->advance(kFrame);
    }
    // Returns a slot that has not been loaded. The test shares ownership of it, so its state can
    // be read whatever the network does with its own reference.
    std::shared_ptr<AdSlot> slot(AdFormat format = AdFormat::Interstitial, const std::string& unit = kUnit) {
        auto s = std::make_shared<AdSlot>();
        s->format = format;
        s->adUnitId = unit;
        return s;
    }
    std::shared_ptr<AdSlot> loaded(AdFormat format = AdFormat::Interstitial) {
        auto s = slot(format);
        net->load(s, AdRequest{});
        // One step longer than the delay, whatever that is set to: 0.5 + 1/60 s by default. The
        // check below relies on a fill rate of 1, as a refused load would end as Failed.
        net->advance(net->settings().loadDelay + kFrame);
        EXPECT_EQ(s->state, AdLoadState::Loaded);
        return s;
    }

    std::unique_ptr<Engine> engine;
    // Reached through the engine above and used only while that engine lives.
    LocalAdNetwork* net = nullptr;
};

TEST(AdIds, NetworkFormOfUnitsAndApplications) {
    struct Case {
        const char* id;
        bool unit;
        bool app;
    };
    // The first two ids differ in kind by their separator: "/" makes a unit, "~" an application,
    // and each check has to refuse the other's form. The near misses each break one part, such as
    // a digit count, the separator or the prefix.
    const Case cases[] = {
        {"ca-app-pub-3940256099942544/6300978111", true, false},
        {"ca-app-pub-3940256099942544~3347511713", false, true},
        {"ca-app-pub-394025609994254/6300978111", false, false},    // 15-digit publisher
        {"ca-app-pub-3940256099942544/630097811", false, false},    // 9-digit unit
        {"ca-app-pub-3940256099942544/63009781111", false, false},  // 11-digit unit
        {"ca-app-pub-39402560999425x4/6300978111", false, false},
        {"ca-app-pub-3940256099942544-6300978111", false, false},
        {"xx-app-pub-3940256099942544/6300978111", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAdUnitId(c.id), c.unit) << c.id;
        EXPECT_EQ(isAdAppId(c.id), c.app) << c.id;
    }
}

TEST_F(Network, SettingsComeFromTheConfigurationAndStayInRange) {
    EngineOptions options = quietOptions();
    // A second engine, because the fixture's network already exists; here the keys are set before
    // the network is first asked for.
    Engine configured(gameRegistry(), options);
    configured.config().set("adsFillRate", "0.25");
    configured.config().set("adsLoadDelay", "2");
    configured.config().set("adsShowLength", "7.5");
    const auto& s = localNetwork(configured).settings();
    EXPECT_EQ(s.fillRate, 0.25);
    EXPECT_EQ(s.loadDelay, 2.0);
    EXPECT_EQ(s.showLength, 7.5);

    // Values outside the range are clamped, not refused: a fill of 1.5 becomes 1, and negative
    // times become 0.
    net->setFillRate(1.5);
    net->setLoadDelay(-1);
    net->setShowLength(-3);
    EXPECT_EQ(net->settings().fillRate, 1.0);
    EXPECT_EQ(net->settings().loadDelay, 0.0);
    EXPECT_EQ(net->settings().showLength, 0.0);
}

TEST_F(Network, LoadAnswersWhenItsDelayOfGameTimeIsUsedUp) {
    struct Case {
        double delay;
        int framesBefore;  // frames after which the load is still under way
    };
    // At 0.5 s the load takes 30 frames, so 29 leave it under way and the next one answers. A
    // delay of 0.01 s is shorter than a frame and ends in the first. Even a delay of 0 waits for a
    // frame: load() itself never answers here.
    for (const Case c : {Case{0.0, 0}, Case{0.5, 29}, Case{1.0, 59}, Case{0.01, 0}}) {
        net->setLoadDelay(c.delay);
        auto s = slot();
        net->load(s, AdRequest{});
        frames(c.framesBefore);
        EXPECT_EQ(s->state, AdLoadState::Loading) << "delay " << c.delay;
        frames(1);
        EXPECT_EQ(s->state, AdLoadState::Loaded) << "delay " << c.delay;
    }
}

TEST_F(Network, FillRateDecidesLoadsAndRepeatsWithTheSeed) {
    // Makes 400 loads one after another, each with a slot of its own and answered by a single
    // frame, and records which were filled. The order is kept so that two runs can be compared
    // answer by answer.
    auto outcomes = [](Engine& e, double fill) {
        LocalAdNetwork& n = localNetwork(e);
        n.setFillRate(fill);
        n.setLoadDelay(0);
        std::vector<bool> got;
        for (int i = 0; i < 400; ++i) {
            auto s = std::make_shared<AdSlot>();
            s->format = AdFormat::Interstitial;
            s->adUnitId = kUnit;
            n.load(s, AdRequest{});
            n.advance(kFrame);
            got.push_back(s->state == AdLoadState::Loaded);
        }
        return got;
    };
    auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
    EngineOptions options = quietOptions();
    Engine a(gameRegistry(), options), b(gameRegistry(), options);
    // The two ends of the range are exact: no load may fail at 1, and none may succeed at 0.
    EXPECT_EQ(count(outcomes(a, 1.0)), 400);
    EXPECT_EQ(count(outcomes(a, 0.0)), 0);

    // Engines that have not loaded an ad yet, so both start at the same point of their sequences.
    Engine c(gameRegistry(), options), d(gameRegistry(), options);
    const auto half = outcomes(c, 0.5);
    EXPECT_EQ(half, outcomes(d, 0.5)) << "same seed, same answers";
    // Around 200 of 400 are expected, with a standard deviation of 10, so the bounds lie five
    // deviations away on either side.
    EXPECT_GT(count(half), 150);
    EXPECT_LT(count(half), 250);

    // The network keeps its own sequence: loading ads leaves the game's random numbers alone.
    Engine untouched(gameRegistry(), options);
    EXPECT_EQ(c.random().range(0, 1000000), untouched.random().range(0, 1000000));
}

TEST_F(Network, LoadWhileLoadingOrLoadedChangesNothingAndAFailedOneIsRetried) {
    auto s = slot();
    net->load(s, AdRequest{});
    // 20 frames and the 10 below make the 30 of the 0.5 s delay. Had the second request restarted
    // the load, 20 frames would still be left at the check.
    frames(20);
    net->load(s, AdRequest{});  // the load under way carries on; it does not start again
    frames(10);
    EXPECT_EQ(s->state, AdLoadState::Loaded);
    // Checked with no frame in between: a loaded ad stays ready and is not sent back to Loading.
    net->load(s, AdRequest{});
    EXPECT_EQ(s->state, AdLoadState::Loaded);

    net->setFillRate(0.0);
    auto f = slot();
    net->load(f, AdRequest{});
    frames(30);
    EXPECT_EQ(f->state, AdLoadState::Failed);
    net->setFillRate(1.0);
    net->load(f, AdRequest{});
    EXPECT_EQ(f->state, AdLoadState::Loading);
    frames(30);
    EXPECT_EQ(f->state, AdLoadState::Loaded);
}

TEST_F(Network, UnknownAdUnitFailsWithoutNamingAnyId) {
    auto bad = slot(AdFormat::Banner, "banner-123");
    auto empty = slot(AdFormat::Banner, "");
    net->load(bad, AdRequest{});
    net->load(empty, AdRequest{});
    net->initialize("not-an-app-id");
    frames(31);
    EXPECT_EQ(bad->state, AdLoadState::Failed);
    EXPECT_EQ(empty->state, AdLoadState::Failed);
    // Two banner loads with bad ids produce one line between them, so the warning is not repeated
    // for each load.
    EXPECT_EQ(engine->log().count("Ads: the banner ad-unit id is not in the network's form; its loads fail"), 1u);
    EXPECT_TRUE(engine->log().contains("Ads: the application id is not in the network's form"));
    for (const auto& line : engine->log().lines()) {
        EXPECT_EQ(line.find("banner-123"), std::string::npos) << line;
        EXPECT_EQ(line.find("not-an-app-id"), std::string::npos) << line;
    }
}

TEST_F(Network, ShownAdCoversTheScreenForItsLengthAndIsUsedUp) {
    net->setShowLength(2.0);
    // Both are loaded before either is shown, so the refusal of the second can only come from the
    // occupied cover.
    auto ad = loaded();
    auto other = loaded();
    ASSERT_TRUE(net->showFullScreen(ad));
    EXPECT_EQ(ad->state, AdLoadState::None) << "a shown ad is used up";
    EXPECT_FALSE(net->showFullScreen(ad));
    EXPECT_FALSE(net->showFullScreen(other)) << "one ad covers the screen at a time";
    // A refused show does not use the ad up, which is why it can still be shown at the end of the
    // test.
    EXPECT_EQ(other->state, AdLoadState::Loaded);

    // Half of the 120 frames in 2 s, leaving about 1 s; the comparison has a tolerance because
    // sixty steps of 1/60 do not add up exactly.
    frames(60);
    ASSERT_TRUE(net->cover());
    EXPECT_EQ(net->cover()->format, AdFormat::Interstitial);
    EXPECT_EQ(net->cover()->length, 2.0);
    EXPECT_NEAR(net->cover()->left, 1.0, 1e-5);
    // Frame 119 still has the cover, and the single frame after it ends the show.
    frames(59);
    EXPECT_TRUE(net->cover());
    frames(1);
    EXPECT_FALSE(net->cover());
    EXPECT_EQ(net->rewardsRaised(), 0u) << "an interstitial pays nothing";
    EXPECT_TRUE(net->showFullScreen(other));
}

TEST_F(Network, VideoPlayedToTheEndRaisesTheRewardFromAWorkerThread) {
    net->setShowLength(1.0);
    RewardBasedVideoAd& video = net->rewardBasedVideo();
    // The handler runs on another thread, so the count is atomic. The plain thread id is written
    // before the count is raised and read after the count was seen as 1, which orders the two
    // accesses.
    std::atomic<int> raised{0};
    std::thread::id raisedOn;
    std::atomic<bool> seenSender{false};
    video.addRewardHandler([&](RewardBasedVideoAd& sender, const AdReward&) {
        raisedOn = std::this_thread::get_id();
        seenSender = &sender == &video;
        raised.fetch_add(1);
    });
    video.loadAd(AdRequest{}, kUnit);
    frames(30);
    ASSERT_TRUE(video.isLoaded());
    video.show();
    EXPECT_FALSE(video.isLoaded());
    // One frame short of the 1 s video: nothing may be paid before the very end.
    frames(59);
    EXPECT_EQ(raised.load(), 0);
    frames(1);
    // Synchronised (headless): raised by the time the frame that ends the video is over.
    EXPECT_EQ(raised.load(), 1);
    EXPECT_EQ(net->rewardsRaised(), 1u);
    EXPECT_NE(raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(seenSender.load());
}

TEST_F(Network, VideoClosedBeforeItsEndPaysNothing) {
    RewardBasedVideoAd& video = net->rewardBasedVideo();
    int raised = 0;
    video.addRewardHandler([&](RewardBasedVideoAd&, const AdReward&) { ++raised; });
    video.loadAd(AdRequest{}, kUnit);
    frames(30);
    video.show();
    frames(100);
    net->closeFullScreen();
    // The video was closed 100 frames into its 300, so 400 more run well past its natural end. A
    // reward that closing had merely left pending would show up here.
    frames(400);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(net->cover());
}

TEST_F(Network, BannerShowsOnceLoadedUntilHiddenOrDestroyed) {
    BannerView banner(*net, "ca-app-pub-3940256099942544/6300978111", AdSize::Banner, AdPosition::Top);
    banner.loadAd(AdRequest{});
    EXPECT_FALSE(banner.visible());
    EXPECT_TRUE(net->visibleBanners().empty());
    frames(30);
    EXPECT_TRUE(banner.visible());
    ASSERT_EQ(net->visibleBanners().size(), 1u);
    EXPECT_EQ(net->visibleBanners()[0]->position, AdPosition::Top);
    banner.hide();
    EXPECT_TRUE(net->visibleBanners().empty());
    // Hiding keeps the loaded ad, so showing it again needs neither a new load nor a frame.
    banner.show();
    EXPECT_TRUE(banner.visible());
    banner.destroy();
    // Destroying is final: a later show() must not bring the banner back.
    banner.show();
    EXPECT_FALSE(banner.visible());
    EXPECT_TRUE(net->visibleBanners().empty());
}

}  // namespace
}  // namespace av::test

namespace av::test {
namespace {

// The banner is the network's view: it outlives the game's handle (a scene that went) until a
// newer view of the same unit at the same place has loaded and taken its place.
TEST_F(Network, ABannerOutlivesItsHandleUntilANewerOneTakesItsPlace) {
    const std::string unit = "ca-app-pub-3940256099942544/6300978111";
    {
        // The handle lives only in this block, so it is gone before the checks below.
        BannerView left(*net, unit, AdSize::Banner, AdPosition::Top);
        left.loadAd(AdRequest{});
        frames(30);
    }
    ASSERT_EQ(net->visibleBanners().size(), 1u);
    // Kept only to compare identity, to tell the old banner from its replacement.
    const AdSlot* first = net->visibleBanners()[0].get();
    BannerView bottom(*net, unit, AdSize::Banner, AdPosition::Bottom);
    bottom.loadAd(AdRequest{});
    BannerView next(*net, unit, AdSize::Banner, AdPosition::Top);
    next.hide();  // asked for hidden, as the driving screen does
    next.loadAd(AdRequest{});
    // Far fewer than the 30 frames the two new loads need, so neither can be on screen yet.
    frames(2);
    ASSERT_EQ(net->visibleBanners().size(), 1u) << "the old one stays on screen while the new one loads";
    EXPECT_EQ(net->visibleBanners()[0].get(), first);
    frames(30);
    // Loaded: the hidden newcomer holds the top; the bottom one is another place.
    ASSERT_EQ(net->visibleBanners().size(), 1u);
    EXPECT_EQ(net->visibleBanners()[0]->position, AdPosition::Bottom);
    EXPECT_FALSE(next.destroyed());
    next.show();
    EXPECT_EQ(net->visibleBanners().size(), 2u);
}

}  // namespace
}  // namespace av::test
