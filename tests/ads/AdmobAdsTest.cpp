/*
 * Drives the ad manager through whole scenes on a headless engine. Each test picks a fill rate,
 * load delay and show length, loads a scene holding the manager and two buttons, and steps frames.
 * Presses travel through the buttons' onClick entries to the manager; the local network's state,
 * the log and the static reward flag then show what happened. start() has to come before load(),
 * because it creates the engine that loads the scene.
 */
#include <gtest/gtest.h>

#include "AdsFixture.hpp"

namespace av::test {
namespace {

std::string adsScene(const std::string& name) {
    return std::string(R"({"name": ")") + name + R"(", "objects": [)" + kData + R"(,
        {"id": "ads", "name": "Anuncios", "components": [{"type": "AdmobAds"}]},
        {"id": "menu", "name": "Menu", "components": [{"type": "Menu"}]},
        {"id": "inter", "name": "BotaoInterstitial", "components": [
            {"type": "Button", "onClick": [{"target": "@ads#AdmobAds", "call": "ShowInterestitial"}]}]},
        {"id": "video", "name": "BotaoVideo", "components": [
            {"type": "Button", "onClick": [{"target": "@ads#AdmobAds", "call": "ShowVideoRewarded"}]}]}
    ]})";
}

class AdManager : public AdsScene {
protected:
    void SetUp() override {
        AdsScene::SetUp();
        folder.write("Anuncios", adsScene("Anuncios"));
        // The same objects under a second name, so that loading it brings a new manager while the
        // engine and its network stay.
        folder.write("Outra", adsScene("Outra"));
    }
    AdmobAds& ads() { return component<AdmobAds>("Anuncios"); }
};

TEST_F(AdManager, WakeRequestsEveryKindAndSceneStartHooksTheReward) {
    start();
    // Read before the load, so that the 60 seen afterwards is shown to come from the scene.
    EXPECT_EQ(engine->application().targetFrameRate(), -1);
    load("Anuncios");
    frames(1);
    EXPECT_EQ(engine->application().targetFrameRate(), 60);
    ASSERT_TRUE(ads().mBannerAd);
    ASSERT_TRUE(ads().mInterestitialAd);
    ASSERT_EQ(ads().mRewardedAd, &network().rewardBasedVideo());
    EXPECT_EQ(ads().mInterestitialAd->loadState(), AdLoadState::Loading);
    EXPECT_EQ(ads().mRewardedAd->loadState(), AdLoadState::Loading);
    EXPECT_TRUE(network().initialized());
    EXPECT_EQ(network().rewardBasedVideo().rewardHandlerCount(), 1u);
    // These 30 frames and the one above make 31 at 1/60 s, just past the 0.5 s load delay.
    seconds(0.5);
    EXPECT_TRUE(ads().mBannerAd->visible()) << "the banner shows at the top once loaded";
    EXPECT_TRUE(ads().mInterestitialAd->isLoaded());
    EXPECT_TRUE(ads().mRewardedAd->isLoaded());
}

TEST_F(AdManager, IdsComeFromTheConfigurationAndAreNeverLogged) {
    start();
    // Has to precede the load: the ids are already in the manager's fields when load() returns,
    // with no frame run.
    engine->config().set("admobBannerId", "ca-app-pub-1111111111111111/2222222222");
    load("Anuncios");
    EXPECT_EQ(ads().bannerID, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(ads().appId, engine->config().get("admobAppId"));
    EXPECT_TRUE(isAdAppId(ads().appId));
    EXPECT_TRUE(isAdUnitId(ads().InterestitialID));
    EXPECT_TRUE(isAdUnitId(ads().rewardedID));
    EXPECT_TRUE(ads().patrocinioID.empty());
    seconds(1);
    press("BotaoInterstitial");
    press("BotaoVideo");
    // Outlasts the 5 s show, so whatever is logged as the ad ends is searched too.
    seconds(6);
    for (const auto& line : engine->log().lines()) EXPECT_EQ(line.find("ca-app-pub"), std::string::npos) << line;
}

TEST_F(AdManager, InterstitialIsShownOnlyWhenLoadedAndThenRequestedAgain) {
    start(1.0, 0.5, 3.0);
    load("Anuncios");
    frames(1);
    const InterstitialAd* first = ads().mInterestitialAd.get();
    press("BotaoInterstitial");  // not loaded yet: the line, and nothing else
    EXPECT_EQ(logCount("Mostrou INTERSTITICIAL"), 1u);
    EXPECT_FALSE(network().cover());
    EXPECT_EQ(ads().mInterestitialAd.get(), first) << "no new interstitial is requested";

    seconds(0.5);
    press("BotaoInterstitial");
    EXPECT_EQ(logCount("Mostrou INTERSTITICIAL"), 2u);
    ASSERT_TRUE(network().cover());
    EXPECT_EQ(network().cover()->format, AdFormat::Interstitial);
    EXPECT_NE(ads().mInterestitialAd.get(), first);
    EXPECT_EQ(ads().mInterestitialAd->loadState(), AdLoadState::Loading);
    // The show length given to start(); the cover is gone and, as an interstitial earns no reward,
    // the flag is still down.
    seconds(3);
    EXPECT_FALSE(network().cover());
    EXPECT_FALSE(AdmobAds::visualizacaoreward.load());
}

TEST_F(AdManager, VideoNotLoadedPlaysNothingAsksAgainAndLeavesTheFlag) {
    start(0.0);
    load("Anuncios");
    seconds(1);
    EXPECT_EQ(ads().mRewardedAd->loadState(), AdLoadState::Failed);
    // Both starting values are tried, since a press without a video must neither raise the flag
    // nor clear it.
    for (bool flag : {false, true}) {
        AdmobAds::visualizacaoreward = flag;
        press("BotaoVideo");
        EXPECT_FALSE(network().cover());
        EXPECT_EQ(ads().mRewardedAd->loadState(), AdLoadState::Loading) << "a failed load is retried";
        EXPECT_EQ(AdmobAds::visualizacaoreward.load(), flag);
        // Lets the retried load fail again at fill 0, so the next round also starts from a failed
        // video.
        seconds(1);
    }
}

TEST_F(AdManager, VideoPlayedOutRaisesTheFlagAndTheNextVideoIsLoading) {
    start(1.0, 0.5, 5.0);
    load("Anuncios");
    seconds(0.5);
    press("BotaoVideo");
    ASSERT_TRUE(network().cover());
    EXPECT_EQ(network().cover()->format, AdFormat::RewardedVideo);
    EXPECT_EQ(ads().mRewardedAd->loadState(), AdLoadState::Loading);
    // 294 frames, short of the 300 that a 5 s video takes; the 6 frames after them reach its end.
    seconds(4.9);
    EXPECT_FALSE(AdmobAds::visualizacaoreward.load());
    seconds(0.1);
    EXPECT_TRUE(AdmobAds::visualizacaoreward.load());
    EXPECT_TRUE(ads().mRewardedAd->isLoaded());
}

TEST_F(AdManager, EachSceneAddsAHandlerAndOneRewardRaisesTheFlagOnce) {
    start(1.0, 0.0, 0.0);
    load("Anuncios");
    frames(2);
    load("Outra");
    frames(2);
    // The rewarded video belongs to the network, so the first scene's handler is still on it when
    // the second scene adds its own. One reward then runs through both, which is harmless to a
    // flag that is simply set.
    EXPECT_EQ(network().rewardBasedVideo().rewardHandlerCount(), 2u);
    press("BotaoVideo");
    frames(1);
    EXPECT_EQ(network().rewardsRaised(), 1u);
    EXPECT_TRUE(AdmobAds::visualizacaoreward.load());
}

TEST_F(AdManager, InstanceFindsTheLoadedManagerAndFindsAgainWhenItIsGone) {
    start();
    EXPECT_FALSE(AdmobAds::Instance(engine->world()).valid());
    load("Anuncios");
    AdmobAds* first = &ads();
    EXPECT_EQ(AdmobAds::Instance(engine->world()).tryGet(), first);
    EXPECT_EQ(AdmobAds::instance.tryGet(), first);
    // The stored handle referred to the first scene's manager, so the next call has to search the
    // world again.
    load("Outra");
    AdmobAds* second = &ads();
    EXPECT_EQ(AdmobAds::Instance(engine->world()).tryGet(), second);
}

TEST_F(AdManager, BannerButtonsShowHideAndDestroy) {
    start();
    load("Anuncios");
    seconds(1);
    ads().HideBanner();
    EXPECT_FALSE(ads().mBannerAd->visible());
    ads().ShowBanner();
    EXPECT_TRUE(ads().mBannerAd->visible());
    BannerView* kept = ads().mBannerAd.get();
    ads().DestroyBanner();
    EXPECT_EQ(ads().mBannerAd.get(), kept) << "the field keeps the destroyed view";
    EXPECT_TRUE(ads().mBannerAd->destroyed());
    ads().ShowBanner();
    EXPECT_FALSE(ads().mBannerAd->visible());
    // A second request leaves the first banner as it is.
    ads().RequestBanner();
    EXPECT_NE(ads().mBannerAd.get(), kept);
}

}  // namespace
}  // namespace av::test
