// The desktop's rewarded video on screen: the local clip's panel shows while it plays with the
// seconds left, closing it early pays nothing, and watching it to the end pays once.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsPanelManager.h"
#include "ads/RewardedVideoAds.h"
#include "ads/VideoClipScreen.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/services/LocalRewardedVideos.h"

using platform::services::LocalRewardedVideos;

// Two clocks are at work: the clip's loading and playing follow the variable now, moved by hand,
// while the panel's checks follow the world's frames. Moving one does not move the other, so each
// step changes now and then runs frames to let it be seen.
TEST(VideoClip, ShowsWhilePlayingCountsDownAndPaysOnlyWhenWatchedToTheEnd) {
    double now = 0.0;
    engine::World world(1);
    engine::GameObject* app = world.createObject("AppController");
    auto* ads = app->addComponent<RewardedVideoAds>();
    ads->service = std::make_shared<LocalRewardedVideos>([&now] { return now; });
    auto* panel = app->addComponent<AdsPanelManager>();
    panel->adsView = world.createObject("AdsWindow");
    auto* clip = app->addComponent<VideoClipScreen>();
    clip->clipView = world.createObject("Clip");
    clip->countdownText = world.createObject("Countdown", clip->clipView)->addComponent<engine::Text>();
    clip->shapes.push_back(
        world.createObject("Shape", clip->clipView)->addComponent<engine::RectTransform>());
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            world.step(1.0 / 60.0);
    };
    int paid = 0;
    const auto watch = [&] {
        // The time a video takes to load; each round needs it, as a played video is replaced by a
        // new one.
        now += LocalRewardedVideos::LOAD_SECONDS;
        frames(1);
        // Inside the lambda a failed assertion leaves only the lambda, not the test.
        ASSERT_TRUE(panel->isAdsReady());
        panel->openAdsWindow("Title", "(1 + 1)", [&] { ++paid; });
        panel->watchVideoClicked();
        frames(1);
    };
    // The ads start in these frames, so the first request is out before the load time is added.
    frames(2);
    EXPECT_FALSE(clip->clipView->activeSelf()) << "hidden while nothing plays";

    watch();
    EXPECT_TRUE(clip->clipView->activeSelf());
    EXPECT_EQ(clip->countdownText->text, "15");
    const engine::Vector2 start = clip->shapes[0]->anchoredPosition();
    // 9.5 s are left and the text says 10, so a part of a second is not cut off.
    now += 5.5;
    frames(1);
    EXPECT_EQ(clip->countdownText->text, "10");
    EXPECT_NE(clip->shapes[0]->anchoredPosition().x, start.x) << "the shapes move";
    clip->closeClicked();
    // Half a second, longer than the panel's check interval, so a reward would have been paid by
    // now.
    frames(30);
    EXPECT_FALSE(clip->clipView->activeSelf());
    EXPECT_EQ(paid, 0) << "closed early";
    EXPECT_FALSE(panel->waitingForVideo());

    watch();
    now += LocalRewardedVideos::CLIP_SECONDS;
    frames(30);
    EXPECT_FALSE(clip->clipView->activeSelf());
    // The total of both rounds: the one closed early added nothing.
    EXPECT_EQ(paid, 1);
}
