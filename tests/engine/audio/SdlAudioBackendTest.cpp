#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace orvo;

namespace {

// Uses SDL's silent "dummy" driver, which mixes like a real card without a sound card.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = SdlAudioBackend::open();
        if (!backend) GTEST_SKIP() << "SDL_mixer cannot open the dummy audio driver here";
    }
    void TearDown() override { backend.reset(); }

    std::unique_ptr<SdlAudioBackend> backend;
    // Mono at 22050 Hz, so the backend must convert it for the device.
    AudioClip tone{"tone", std::vector<std::int16_t>(22050 * 20, 1000), 1, 22050};
};

TEST_F(SdlAudioBackendTest, SourcesGetChannelsAndOneShotsShareThePool) {
    backend->play(1, tone, 1.f, true);
    backend->playOneShot(1, tone, 0.5f);
    backend->playOneShot(1, tone, 0.5f);
    backend->play(2, tone, 1.f, false);
    EXPECT_EQ(backend->soundingChannels(1), 3);
    EXPECT_EQ(backend->soundingChannels(2), 1);
    backend->play(1, tone, 1.f, true);
    EXPECT_EQ(backend->soundingChannels(1), 3) << "playing again replaces the own clip, not adds one";
    backend->stop(1, false);
    EXPECT_EQ(backend->soundingChannels(1), 2);
    backend->stop(1, true);
    EXPECT_EQ(backend->soundingChannels(1), 0);
    EXPECT_EQ(backend->soundingChannels(2), 1);
}

TEST_F(SdlAudioBackendTest, ManySourcesAndAFullPoolKeepPlaying) {
    for (AudioBackend::SourceId id = 1; id <= 80; ++id) backend->play(id, tone, 1.f, true);
    for (AudioBackend::SourceId id = 1; id <= 80; ++id) EXPECT_EQ(backend->soundingChannels(id), 1) << id;
    for (int i = 0; i < 100; ++i) backend->playOneShot(500, tone, 1.f);
    EXPECT_GT(backend->soundingChannels(500), 0);
    for (AudioBackend::SourceId id = 1; id <= 80; ++id) EXPECT_EQ(backend->soundingChannels(id), 1) << id;
    backend->release(7);
    EXPECT_EQ(backend->soundingChannels(7), 0);
    backend->play(81, tone, 1.f, true);
    EXPECT_EQ(backend->soundingChannels(81), 1);
}

TEST(SdlAudioDevice, SourcesSoundThroughTheInstalledDeviceAndFollowGameTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::openDefault()) GTEST_SKIP() << "SDL_mixer cannot open the dummy audio driver here";
    auto* device = dynamic_cast<SdlAudioBackend*>(AudioDevice::backend());
    ASSERT_NE(device, nullptr);
    Time::reset();
    {
        Scene scene("sound");
        AudioClip music("music", std::vector<std::int16_t>(44100 * 2 * 20, 500), 2, 44100);  // 20 s
        auto& source = scene.createObject("music").addComponent<AudioSource>();
        source.setClip(&music);
        source.setLoop(true);
        source.play();
        source.playOneShot(&music);
        EXPECT_EQ(device->soundingChannels(), 2);
        source.setLoop(false);
        for (int i = 0; i < 3; ++i) {
            Time::beginFrame(10.f);
            scene.tick();
        }
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(device->soundingChannels(), 1) << "the loop was ended by game time; the one-shot plays out on its own";
        source.stop();
        EXPECT_EQ(device->soundingChannels(), 0);
    }
    AudioDevice::close();
    Time::reset();
}

} // namespace
