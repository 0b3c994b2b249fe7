/*
 * Opens the SDL mixer backend on the dummy driver and checks which source holds channels and which
 * one holds the stream. The fixture tests call the backend directly with source ids they pick
 * themselves. The device tests go through AudioDevice instead, with an AudioSource in a scene, so
 * that game time decides when a clip ends. The driver variable and the installed device belong to
 * the whole process: the driver has to be chosen before a device is opened, and the device is
 * closed again at the end of each device test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceTestSupport.h"

using namespace orvo;

namespace {

// Uses SDL's silent "dummy" driver, which mixes like a real card without a sound card.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 1 overwrites a driver already set in the environment. SDL reads the variable when
        // its audio starts, so this has to come before open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string failure;
        backend = SdlAudioBackend::open(failure);
        // A skip in SetUp keeps the test body from running, so the tests can use backend without a
        // null check. TearDown still runs, and resetting an empty pointer does nothing.
        if (!backend) GTEST_SKIP() << "SDL_mixer cannot open the dummy audio driver here";
    }
    // Members are destroyed in reverse order, so tone would go before backend. Resetting here ends
    // the backend while the clip it may be playing still exists.
    void TearDown() override { backend.reset(); }

    std::unique_ptr<SdlAudioBackend> backend;
    // Mono at 22050 Hz, so the backend must convert it for the device.
    AudioClip tone{"tone", std::vector<std::int16_t>(22050 * 20, 1000), 1, 22050};
};

TEST_F(SdlAudioBackendTest, SourcesGetChannelsAndOneShotsShareThePool) {
    // The tone lasts 22050 * 20 / 22050 = 20 seconds, so no sound runs out by itself between these
    // calls and the counts below.
    backend->play(1, tone, 1.f, true, false);
    backend->playOneShot(1, tone, 0.5f);
    backend->playOneShot(1, tone, 0.5f);
    backend->play(2, tone, 1.f, false, false);
    // One channel for the source's own clip plus two for its one-shots.
    EXPECT_EQ(backend->soundingChannels(1), 3);
    EXPECT_EQ(backend->soundingChannels(2), 1);
    backend->play(1, tone, 1.f, true, false);
    EXPECT_EQ(backend->soundingChannels(1), 3) << "playing again replaces the own clip, not adds one";
    // With false only the source's own clip ends and the two one-shots go on; with true they end
    // as well. Source 2 must keep its channel through both.
    backend->stop(1, false);
    EXPECT_EQ(backend->soundingChannels(1), 2);
    backend->stop(1, true);
    EXPECT_EQ(backend->soundingChannels(1), 0);
    EXPECT_EQ(backend->soundingChannels(2), 1);
}

TEST_F(SdlAudioBackendTest, ManySourcesAndAFullPoolKeepPlaying) {
    // Each of the 80 sources needs a channel of its own at the same time, so the backend has to
    // provide at least 80 besides those for one-shots.
    for (AudioBackend::SourceId id = 1; id <= 80; ++id) backend->play(id, tone, 1.f, true, false);
    for (AudioBackend::SourceId id = 1; id <= 80; ++id) EXPECT_EQ(backend->soundingChannels(id), 1) << id;
    // A hundred one-shots may be more than the pool holds, so the test asks only that some of them
    // sound. What matters is the loop after it: no source may lose its own clip to a one-shot.
    for (int i = 0; i < 100; ++i) backend->playOneShot(500, tone, 1.f);
    EXPECT_GT(backend->soundingChannels(500), 0);
    for (AudioBackend::SourceId id = 1; id <= 80; ++id) EXPECT_EQ(backend->soundingChannels(id), 1) << id;
    backend->release(7);
    EXPECT_EQ(backend->soundingChannels(7), 0);
    backend->play(81, tone, 1.f, true, false);
    EXPECT_EQ(backend->soundingChannels(81), 1);
}

TEST(SdlAudioDevice, SourcesSoundThroughTheInstalledDeviceAndFollowGameTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::openDefault()) GTEST_SKIP() << "SDL_mixer cannot open the dummy audio driver here";
    // The cast reaches soundingChannels(), which without an id counts the channels of all sources
    // together.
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
        // Three frames of 10 s move game time by 30 s, past the end of the 20 s clip, while hardly
        // any real time passes. The device is still near the start of both sounds, so only game
        // time can have ended the source's own clip.
        for (int i = 0; i < 3; ++i) {
            Time::beginFrame(10.f);
            scene.tick();
        }
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(device->soundingChannels(), 1) << "the loop was ended by game time; the one-shot plays out on its own";
        // The source's stop() takes its one-shot along, so nothing sounds from the clip any more
        // when this block destroys it.
        source.stop();
        EXPECT_EQ(device->soundingChannels(), 0);
    }
    AudioDevice::close();
    Time::reset();
}

// A clip read from a file of `seconds` of quiet mono at 8 kHz.
std::unique_ptr<AudioClip> fileClip(const test::TempFolder& folder, const std::string& name, int seconds) {
    std::string error;
    // For 12 seconds this writes 8000 * 12 = 96000 samples. A streamed clip needs its file, so
    // callers declare the folder before the clips and it outlives them.
    auto clip = AudioClip::loadWav(name, folder.write(name + ".wav", test::wavBytes(1, 8000, 16, 8000u * seconds)), error);
    // ASSERT_NE would not compile here, because it returns without a value. A failed load is
    // reported and the caller gets null.
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

TEST_F(SdlAudioBackendTest, TheNewestMusicStreamsAndTheMusicItDisplacesGoesOnFromMemory) {
    test::TempFolder folder("orvo-stream");
    auto boss = fileClip(folder, "boss", 12);
    auto town = fileClip(folder, "town", 12);
    // The last argument lets a clip stream from its file. There is one stream, so a later request
    // takes it from the source that had it.
    backend->play(1, *boss, 1.f, true, true);
    EXPECT_EQ(backend->streamingSource(), 1u);
    EXPECT_EQ(backend->soundingChannels(1), 0) << "a stream takes no channel";
    backend->play(2, *town, 1.f, true, true);
    EXPECT_EQ(backend->streamingSource(), 2u);
    // Displaced music is not moved to a channel inside play() but here, which gives the game the
    // rest of the frame to stop it.
    backend->update();  // the end of the frame
    EXPECT_EQ(backend->soundingChannels(1), 1) << "both are heard, the first from memory";

    // A track change within one frame: the old music stops before the frame ends and never loads.
    backend->play(3, *boss, 1.f, true, true);
    backend->stop(2, true);
    backend->update();
    EXPECT_EQ(backend->streamingSource(), 3u);
    EXPECT_EQ(backend->soundingChannels(2), 0);

    backend->play(4, tone, 1.f, true, true);
    EXPECT_EQ(backend->streamingSource(), 3u) << "a clip in memory has no file to stream";
    EXPECT_EQ(backend->soundingChannels(4), 1);
    // Source 3 holds the stream at this point. Starting another clip on it must give the stream
    // up, and an id of 0 means that no source streams.
    backend->play(3, tone, 1.f, false, false);
    EXPECT_EQ(backend->streamingSource(), 0u) << "a source's new clip replaces its stream";
    backend->play(5, *boss, 1.f, true, true);
    // Releasing a source ends its stream too, not only its channels.
    backend->release(5);
    EXPECT_EQ(backend->streamingSource(), 0u);
}

// The built music is Ogg Vorbis: it streams as Ogg, and displaced music decodes into memory.
TEST_F(SdlAudioBackendTest, OggMusicStreamsAndGoesOnFromMemoryWhenDisplaced) {
    const std::filesystem::path music = std::filesystem::path(ORVO_RESOURCE_DIR) / "music";
    std::string error;
    auto boss = AudioClip::load("boss", music / "boss01.ogg", error);
    ASSERT_NE(boss, nullptr) << error;
    auto town = AudioClip::load("town", music / "kingdom.ogg", error);
    ASSERT_NE(town, nullptr) << error;
    // Capturing starts before the first play(), so a failure to stream or decode that is only
    // logged still reaches the check at the end.
    test::LogCapture log;
    backend->play(1, *boss, 1.f, true, true);
    EXPECT_EQ(backend->streamingSource(), 1u);
    backend->play(2, *town, 1.f, true, true);
    EXPECT_EQ(backend->streamingSource(), 2u);
    backend->update();
    EXPECT_EQ(backend->soundingChannels(1), 1) << "the boss track goes on from memory";
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
}

// Steps frames until `done` or about five seconds passed.
template <class Done> bool stepUntil(Scene& scene, Done done) {
    // 500 steps with a 10 ms sleep make the five seconds. The sleep gives the background thread
    // real time to open the device, and the step of 0.01 s keeps game time roughly level with it.
    for (int i = 0; i < 500 && !done(); ++i) {
        FrameLoop::step(0.01f);
        scene.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more because the loop does not check after its 500th step.
    return done();
}

TEST(SdlAudioDevice, TheCardOpensAwayFromTheFrameAndHearsTheMusicAlreadyPlaying) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Time::reset();
    test::TempFolder folder("orvo-stream");
    {
        Scene scene("late");
        auto music = fileClip(folder, "music", 12);
        auto& source = scene.createObject("music").addComponent<AudioSource>();
        source.setClip(music.get());
        source.setLoop(true);
        source.play();
        AudioDevice::openDefaultInBackground();
        EXPECT_EQ(AudioDevice::backend(), nullptr) << "installed at a frame, never inside the call";
        if (!stepUntil(scene, [] { return AudioDevice::backend() != nullptr; })) {
            // GTEST_SKIP returns from the test at once, so the close() at the end would not be
            // reached.
            AudioDevice::close();
            GTEST_SKIP() << "SDL_mixer cannot open the dummy audio driver here";
        }
        scene.tick();
        auto* device = dynamic_cast<SdlAudioBackend*>(AudioDevice::backend());
        ASSERT_NE(device, nullptr);
        EXPECT_NE(device->streamingSource(), 0u);
        // Streamed or not, game time says when the clip ends, and the stream follows it.
        source.setLoop(false);
        // If the source stands at 0.5 s, left is 11.5 s. The next frame of 11.25 s stops 0.25 s
        // before the end, and the 0.5 s frame after it crosses the end.
        const float left = 12.f - source.time();
        Time::beginFrame(left - 0.25f);
        scene.tick();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_NE(device->streamingSource(), 0u);
        Time::beginFrame(0.5f);
        scene.tick();
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(device->streamingSource(), 0u);
    }
    AudioDevice::close();
    Time::reset();
}

TEST(SdlAudioDevice, AMissingCardIsLoggedOnTheGameThreadAndTheGameRunsSilent) {
    // SDL has no driver of this name, so opening fails on any machine, with or without a sound
    // card.
    setenv("SDL_AUDIODRIVER", "orvo-no-such-card", 1);
    test::LogCapture log;
    Scene scene("silent");
    AudioDevice::openDefaultInBackground();
    EXPECT_TRUE(stepUntil(scene, [&] { return log.count("no sound") > 0; }));
    EXPECT_EQ(log.count("no sound"), 1);
    EXPECT_EQ(AudioDevice::backend(), nullptr);
    AudioDevice::close();
    // The variable outlives this test, so it is put back to a driver that exists.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
