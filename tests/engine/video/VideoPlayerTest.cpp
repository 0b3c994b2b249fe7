/*
 * Steps a video player through hand-made frames and checks the picture in its target image, its
 * playing state and the count of finished calls. The fixture gives each test a fresh clock and one
 * scene holding the image and the player. frame() sets the new time step before it ticks the
 * scene, so components update with that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

using namespace orvo;

namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        screen = &scene.createObject("screen").addComponent<Image>();
        player = &scene.createObject("player").addComponent<VideoPlayer>();
        player->target = screen;
        player->onFinished.addListener([this] { ++finished; });
        player->setClip(&clip);
    }
    void TearDown() override { Time::reset(); }
    // The default step is one picture of the 8-per-second clip and exact in binary, so four steps
    // add up to 0.5 s without rounding.
    void frame(float dt = 0.125f) {
        Time::beginFrame(dt);
        scene.tick();
    }

    Scene scene{"video"};
    Image* screen = nullptr;
    VideoPlayer* player = nullptr;
    int finished = 0;
    VideoClip clip{"Beacons", {"Beacons/0", "Beacons/1", "Beacons/2", "Beacons/3"}, 8.f};  // 0.5 s
};

TEST_F(VideoPlayerTest, FramesFollowGameTimeAndTheEndIsAnnouncedOnce) {
    EXPECT_FLOAT_EQ(player->length(), 0.5f);
    player->play();
    EXPECT_EQ(screen->sprite, "Beacons/0");
    std::vector<std::string> shown;
    std::vector<bool> playing;
    // Step 4 reaches 0.5 s and ends the clip on its last picture; steps 5 and 6 would expose a
    // second finished call.
    for (int i = 0; i < 6; ++i) {
        frame();
        shown.push_back(screen->sprite);
        playing.push_back(player->isPlaying());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Beacons/1", "Beacons/2", "Beacons/3", "Beacons/3", "Beacons/3", "Beacons/3"}));
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(finished, 1);
}

TEST_F(VideoPlayerTest, ALoopingClipStartsOverAndNeverFinishes) {
    player->loop = true;
    player->play();
    // One full round takes 0.5 s, which leaves 0.125 s: the second picture.
    for (int i = 0; i < 5; ++i) frame();  // 0.625 s
    EXPECT_EQ(screen->sprite, "Beacons/1");
    EXPECT_FLOAT_EQ(player->time(), 0.125f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(finished, 0);
}

TEST_F(VideoPlayerTest, StopEndsPlayingWithoutTheFinishedCall) {
    player->play();
    frame();
    player->stop();
    frame();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(screen->sprite, "Beacons/1");
    EXPECT_EQ(finished, 0);
}

TEST_F(VideoPlayerTest, AMissingClipIsReportedAndPlaysNothing) {
    test::LogCapture log;
    player->setClip("NoSuchVideo");
    player->play();
    frame();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->length(), 0.f);
    // Pins the count over setClip, play and the frame together, so a repeated report per frame
    // fails here.
    EXPECT_EQ(log.count("'NoSuchVideo'"), 2);
}

} // namespace
