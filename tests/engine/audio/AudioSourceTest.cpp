// Audio sources advanced by the frame clock: clip ends, loops, pause, time scale, activation,
// and a horde of them on the worker threads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/WorkerPool.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;

namespace {

// Plays a clip and waits while it plays, as a weapon's reload does.
struct Reloader : ComponentT<Reloader> {
    // Has to be set before reload runs, since the routine uses it without a null check.
    AudioSource* source = nullptr;
    bool reloading = false;
    // The clip comes by value, so the coroutine keeps its own share of it and does not depend on
    // the caller's pointer.
    Routine reload(std::shared_ptr<const AudioClip> clip) {
        reloading = true;
        source->setClip(std::move(clip));
        source->play();
        // Polls once a frame. A paused source also reads as not playing, so pausing it would end
        // the wait as well.
        while (source->isPlaying())
            co_await nextFrame();
        reloading = false;
    }
};

class AudioSourceTest : public ::testing::Test {
  protected:
    World world;
    // The order of these members matters: they are initialised top to bottom, and each of the two
    // pointers is made from the member before it.
    GameObject* object = world.createObject("survivor");
    AudioSource* source = object->addComponent<AudioSource>();
    std::shared_ptr<const AudioClip> second = AudioClip::silent("second", 1.0);

    // At the default dt sixty frames make one second, so 15 frames move a playing source by 0.25.
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
};

}  // namespace

TEST_F(AudioSourceTest, AReloadRoutineSeesTheSourceStopWhenItsClipEnds) {
    auto* reloader = object->addComponent<Reloader>();
    reloader->source = source;
    reloader->startRoutine(reloader->reload(second));
    frames(30);
    EXPECT_NEAR(source->time() / source->clip()->length, 0.5, 1e-9);
    // 59 frames in all, about 0.983 of the one-second clip, so neither the source nor the routine
    // may have finished.
    frames(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(reloader->reloading);
    frames(1);  // one second of frames: the clip has ended
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
    // The routine notices the stop when it next resumes, so it gets one more frame before its flag
    // is read.
    frames(1);
    EXPECT_FALSE(reloader->reloading);
}

TEST_F(AudioSourceTest, PlayPauseUnpauseAndStop) {
    source->setClip(second);
    source->pause();
    EXPECT_FALSE(source->isPaused()) << "pausing a stopped source does nothing";
    source->play();
    frames(15);
    source->pause();
    // Half a second that would have carried the position to 0.75 had the pause not held it at
    // 0.25.
    frames(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-9) << "a paused source holds its position";
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-9) << "playing a paused source resumes it";
    frames(15);
    // No frame runs between the two calls, so the position stays at 0.25 + 0.25 = 0.5.
    source->pause();
    source->unPause();
    EXPECT_NEAR(source->time(), 0.5, 1e-9);
    // Read while the source plays, so that the restart below can be seen to raise it by exactly
    // one.
    const uint32_t serial = source->playSerial();
    source->play();
    EXPECT_EQ(source->time(), 0.0) << "playing a playing source starts it again";
    EXPECT_EQ(source->playSerial(), serial + 1);
    // Moves the position off zero; otherwise the check after stop would pass without a reset.
    frames(6);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
    source->play();
    frames(6);
    source->setClip(AudioClip::silent("other", 2.0));
    EXPECT_FALSE(source->isPlaying()) << "a new clip stops the source";
}

TEST_F(AudioSourceTest, ALoopingSourceWrapsAndPlaysOn) {
    source->setClip(second);
    source->loop = true;
    source->play();
    // 10 x 0.25 = 2.5 seconds on a one-second clip: it wraps twice and stands at 0.5. Quarters are
    // exact in binary, so no rounding builds up.
    frames(10, 0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.5);
    // Clearing the flag in mid-play lets the current pass run out: two frames go from 0.5 to 1.0,
    // and reaching the length exactly counts as the end.
    source->loop = false;
    frames(2, 0.25);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, APausedGameHoldsEverySoundButTheOnesOnRealTime) {
    AudioSource* music = world.createObject("music")->addComponent<AudioSource>();
    music->ignoreTimeScale = true;
    music->setClip(AudioClip::silent("track", 100.0));
    music->play();
    source->setClip(second);
    source->play();
    frames(6, 0.05);
    world.setTimeScale(0.0);
    // Five seconds of frames at scale zero: the music goes from 0.3 to 5.3 while the other source
    // stays at 0.3. That one still reads as playing, yet is left out of the audible list.
    frames(100, 0.05);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3, 1e-9);
    EXPECT_NEAR(music->time(), 5.3, 1e-9);
    std::vector<AudibleSound> audible;
    world.system<AudioSystem>().audibleSources(audible);
    ASSERT_EQ(audible.size(), 1u);
    EXPECT_EQ(audible[0].source, music);

    world.setTimeScale(1.0);
    frames(1, 0.05);
    // The vector still holds the music from the first call; a size of two shows that the call
    // replaces the contents and does not append.
    world.system<AudioSystem>().audibleSources(audible);
    ASSERT_EQ(audible.size(), 2u);
    EXPECT_EQ(audible[0].source, source) << "in the order the sources were enabled";
    EXPECT_NEAR(audible[0].position, 0.35, 1e-9);
    EXPECT_EQ(audible[0].clip, second);
}

TEST_F(AudioSourceTest, ADisabledSourceIsStoppedAndPlaysOnAwakeWhenEnabledAgain) {
    source->setClip(second);
    source->play();
    frames(10);
    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The refused play is not remembered either: activating the object below leaves the source
    // stopped.
    source->play();
    EXPECT_FALSE(source->isPlaying()) << "an inactive object's source cannot play";
    object->setActive(true);
    EXPECT_FALSE(source->isPlaying()) << "without playOnAwake it stays stopped";

    // Set after the activation, so it takes effect at the next enabling, which starts the clip
    // from zero.
    source->playOnAwake = true;
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);

    world.destroy(object);
    frames(1);
    EXPECT_EQ(world.system<AudioSystem>().sourceCount(), 0u);
}

TEST(AudioSources, AHordeOfSourcesAdvancesOnTheWorkerThreadsAsOnOne) {
    // Enough sources for the frame's loop to be shared, of clips that end, loop and wrap at
    // different frames.
    constexpr int SOURCES = 600;
    const auto play = [](World& world, std::vector<AudioSource*>& sources) {
        for (int i = 0; i < SOURCES; ++i) {
            auto* source = world.createObject("enemy")->addComponent<AudioSource>();
            // Lengths run from 0.2 to 0.2 + 0.01 x 96 = 1.16 seconds. As 97 is odd, a length
            // recurs 97 sources later with the other loop setting.
            source->setClip(AudioClip::silent("run", 0.2 + 0.01 * (i % 97)));
            source->loop = i % 2 == 0;
            source->play();
            sources.push_back(source);
        }
        // 90 frames are 1.5 seconds, longer than the longest clip of 1.16.
        for (int frame = 0; frame < 90; ++frame)
            world.step(1.0 / 60);
    };
    World alone, shared;
    alone.resizeWorkers(1);
    shared.resizeWorkers(4);
    std::vector<AudioSource*> one, many;
    play(alone, one);
    play(shared, many);
    int stopped = 0;
    for (int i = 0; i < SOURCES; ++i) {
        ASSERT_EQ(many[i]->isPlaying(), one[i]->isPlaying()) << i;
        // Compared exactly, not nearly: sharing the loop among workers must not change the
        // arithmetic done for a source.
        ASSERT_EQ(many[i]->time(), one[i]->time()) << i;
        // One and a half seconds: every clip that does not loop has ended, every looping one plays.
        EXPECT_EQ(one[i]->isPlaying(), one[i]->loop) << i;
        stopped += one[i]->isPlaying() ? 0 : 1;
    }
    EXPECT_EQ(stopped, SOURCES / 2);
}
