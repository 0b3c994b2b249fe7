/*
 * Checks when an AudioSource counts as playing, and what it tells the audio device. Playing time
 * follows the game's clock: frame() sets the step and ticks the scene, and no device is needed for
 * isPlaying() or time() to move on. The tests that do look at the device install a
 * RecordingBackend, which writes each call as a line of text, so that the order and the resulting
 * volumes can be compared. The device is shared by the whole program and has to be closed before
 * the log it writes to goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceTestSupport.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"

using namespace orvo;

namespace {

// Clip of the given length at 1000 frames a second, so lengths are exact.
std::unique_ptr<AudioClip> clipOf(const std::string& name, int frames) {
    // The samples are silent and mono, since only their number matters: 500 frames at 1000 a
    // second last 0.5 s.
    return std::make_unique<AudioClip>(name, std::vector<std::int16_t>(static_cast<std::size_t>(frames), 0), 1, 1000);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { source = &scene.createObject("speaker").addComponent<AudioSource>(); }
    void frame(float dt) {
        Time::beginFrame(dt);
        scene.tick();
    }
    // isPlaying() after each of the frames.
    std::vector<bool> playingAfter(const std::vector<float>& deltas) {
        std::vector<bool> out;
        for (float dt : deltas) {
            frame(dt);
            out.push_back(source->isPlaying());
        }
        return out;
    }

    Scene scene{"audio"};
    AudioSource* source = nullptr;
    std::unique_ptr<AudioClip> second = clipOf("second", 1000);
    std::unique_ptr<AudioClip> half = clipOf("half", 500);
};

// The two lists run in parallel: playing[i] is what isPlaying() must return after the frame of
// deltas[i].
struct UnevenCase {
    std::vector<float> deltas;
    std::vector<bool> playing;
};

class AudioUnevenDeltas : public AudioSourceTest, public ::testing::WithParamInterface<UnevenCase> {};

TEST_P(AudioUnevenDeltas, PlayingLastsExactlyTheClipInGameTime) {
    // Moves the game clock off zero before the clip starts, so time that passed before play() must
    // not count towards the clip.
    frame(0.016f);
    source->setClip(second.get());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(playingAfter(GetParam().deltas), GetParam().playing);
}

INSTANTIATE_TEST_SUITE_P(
    Deltas, AudioUnevenDeltas,
    ::testing::Values(UnevenCase{{0.25f, 0.25f, 0.25f, 0.25f}, {true, true, true, false}},
                      UnevenCase{{0.5f, 0.375f, 0.0625f, 0.0625f, 0.5f}, {true, true, true, false, false}},
                      UnevenCase{{0.9375f, 0.03125f, 0.5f}, {true, true, false}},
                      UnevenCase{{2.0f}, {false}},
                      UnevenCase{{0.0f, 0.0f, 0.5f, 0.4375f}, {true, true, true, true}}));

TEST_F(AudioSourceTest, OneShotsOverlapEachWithItsOwnTime) {
    source->playOneShot(second.get());
    frame(0.25f);
    frame(0.5f);  // 0.75
    // This one starts at 0.75 on the first one's clock, so it ends at 0.75 + 0.5 = 1.25, while the
    // first ends at 1.0.
    source->playOneShot(half.get());
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    frame(0.125f);  // 0.875: both
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    frame(0.25f);  // 1.125: the first is over, the second has 0.125 left
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    EXPECT_TRUE(source->isPlaying());
    frame(0.125f);  // 1.25: the second is over
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPlayingClip()) << "one-shots never touch the own clip";
}

TEST_F(AudioSourceTest, OwnClipAndOneShotsCountTogetherForIsPlaying) {
    source->setClip(half.get());
    source->play();
    source->playOneShot(second.get());
    // At 0.75 s the own clip of 0.5 s is over and the one-shot of 1 s is not, so the two queries
    // differ.
    frame(0.75f);
    EXPECT_FALSE(source->isPlayingClip());
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying()) << "stop ends the one-shots too";
}

TEST_F(AudioSourceTest, LoopingPlaysForeverAndSwitchingItOffFinishesThePass) {
    source->setClip(second.get());
    source->setLoop(true);
    source->play();
    for (int i = 0; i < 10; ++i) frame(0.75f);  // 7.5 s
    EXPECT_TRUE(source->isPlaying());
    // time() is the place within the current pass, not the total: 7.5 s is seven full passes and
    // 0.5 s of the eighth.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->setLoop(false);
    frame(0.25f);  // 7.75
    EXPECT_TRUE(source->isPlaying());
    frame(0.25f);  // 8.0: the pass is over
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndANewClipStopsTheOld) {
    source->setClip(second.get());
    source->play();
    frame(0.75f);
    // play() on a source that is already playing starts again from 0. Had it gone on instead, the
    // clip would have ended at 1.0, well before the next check at 1.5.
    source->play();
    frame(0.75f);
    EXPECT_TRUE(source->isPlaying()) << "restarted at 0.75, so playing until 1.75";
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    source->setClip(half.get());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, GameTimeScaleStretchesPlaying) {
    source->setClip(second.get());
    source->play();
    Time::setTimeScale(0.5f);
    // frame() takes unscaled time, and the scale of 0.5 halves it.
    frame(1.5f);  // 0.75 s of game time
    EXPECT_TRUE(source->isPlaying());
    frame(0.5f);  // 1.0
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnAHiddenObject) {
    test::LogCapture log;
    // A name that finds nothing is logged here, and play() logs again when it refuses, hence the
    // count of 2 below.
    source->setClip("no/such/clip");
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.count("'no/such/clip'"), 2) << "reported missing, then refused with the name";

    source->setClip(second.get());
    // An inactive object blocks both ways of starting a sound, even though the clip is now valid.
    source->gameObject().setActive(false);
    source->play();
    source->playOneShot(half.get());
    EXPECT_FALSE(source->isPlaying());
}

// Records what the sources ask of the device.
class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& log) : log_(log) {}
    void play(SourceId, const AudioClip& clip, float volume, bool loop, bool stream) override {
        log_.push_back("play " + clip.name() + " " + std::to_string(volume).substr(0, 4) + (loop ? " loop" : "") +
                       (stream ? " stream" : ""));
    }
    void playOneShot(SourceId, const AudioClip& clip, float volume) override {
        log_.push_back("shot " + clip.name() + " " + std::to_string(volume).substr(0, 4));
    }
    // The flag tells a full stop, one-shots included, from the end of the source's own clip alone.
    void stop(SourceId, bool oneShots) override { log_.push_back(oneShots ? "stop all" : "stop clip"); }
    void setVolume(SourceId, float volume) override { log_.push_back("volume " + std::to_string(volume).substr(0, 4)); }
    void release(SourceId) override { log_.push_back("release"); }
    void prepare(const AudioClip& clip) override { log_.push_back("prepare " + clip.name()); }

private:
    // Belongs to the test, and has to outlive the backend.
    std::vector<std::string>& log_;
};

class AudioSourceDevice : public AudioSourceTest {
protected:
    void SetUp() override {
        // The source is created before the device is installed, and the log starts empty for each
        // test.
        AudioSourceTest::SetUp();
        AudioDevice::install(std::make_unique<RecordingBackend>(calls));
    }
    // Runs before any member is destroyed. The log, a member of this class, goes before the base's
    // scene does, so a device left open could still be called by sources as they are destroyed and
    // would write to a dead log.
    void TearDown() override { AudioDevice::close(); }
    std::vector<std::string> calls;
};

TEST_F(AudioSourceDevice, TheDeviceHearsPlaysOneShotsVolumeAndStops) {
    source->setClip(second.get());
    source->setVolume(0.5f);
    source->setLoop(true);
    source->play();
    source->playOneShot(half.get(), 0.5f);
    source->setMute(true);
    source->stop();
    // The volume is sent as soon as it is set, even with nothing playing, while the loop flag only
    // travels with the play call. A one-shot's volume is multiplied by the source's: 0.5 x 0.5 =
    // 0.25. Muting sends a volume of 0 and stops nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"volume 0.50", "play second 0.50 loop", "shot half 0.25", "volume 0.00",
                                               "stop all"}));
}

TEST_F(AudioSourceDevice, AnEffectFollowsTheEffectsVolumeAtOnceAndTheMusicVolumeNot) {
    source->setClip(second.get());  // short: an effect, played from memory
    source->setVolume(0.5f);
    source->play();
    AudioListener::setVolume(AudioListener::Kind::Music, 0.2f);
    frame(0.1f);
    AudioListener::setVolume(AudioListener::Kind::Effects, 0.5f);
    frame(0.1f);
    source->playOneShot(half.get());
    // The second "volume 0.50" is the source's own volume, untouched by the Music setting of 0.2.
    // The Effects setting then gives 0.5 x 0.5 = 0.25, sent in the next frame without a new play,
    // and the one-shot starts at that same volume.
    EXPECT_EQ(calls, (std::vector<std::string>{"volume 0.50", "play second 0.50", "volume 0.50", "volume 0.25",
                                               "shot half 0.25"}));
}

TEST_F(AudioSourceDevice, ADeviceLoopEndsWhenGameTimeSaysSo) {
    source->setClip(second.get());
    source->setLoop(true);
    source->play();
    frame(1.25f);
    source->setLoop(false);
    frame(0.5f);  // 1.75: the pass runs to 2.0
    // Switching the loop off sends nothing to the device, which goes on looping. That is why the
    // source itself must send a stop once the game clock passes the end of the pass at 2.0, here
    // at 2.25.
    EXPECT_EQ(calls.back(), "play second 1.00 loop");
    frame(0.5f);
    EXPECT_EQ(calls.back(), "stop clip");
}

TEST_F(AudioSourceDevice, ADestroyedSourceIsReleased) {
    source->setClip(second.get());
    source->play();
    scene.destroy(source->gameObject());
    // The log is read after one more frame. The source pointer must not be used once its object
    // has been destroyed.
    frame(0.1f);
    EXPECT_EQ(calls.back(), "release");
}

struct StreamCase {
    const char* label;
    int frames;  // at 1000 a second
    // The text put into the scene data as the component's "streaming" value.
    const char* streaming;
    bool streams;
};

class AudioStreaming : public AudioSourceDevice, public ::testing::WithParamInterface<StreamCase> {};

// Long clips (music) stream; scene data can say otherwise either way.
TEST_P(AudioStreaming, LongClipsStreamUnlessTheSceneSaysOtherwise) {
    const StreamCase& c = GetParam();
    // The value is read from scene data, so the source is built by the loader from a small JSON
    // text with the case's word spliced in. It is another source than the fixture's.
    auto built = SceneLoader::build("streams", std::string(R"({"objects": [{"name": "speaker", "components":
        {"AudioSource": {"streaming": ")") + c.streaming + R"("}}}]})");
    ASSERT_NE(built, nullptr);
    built->finishBuilding();
    auto* speaker = built->find("speaker")->getComponent<AudioSource>();
    auto clip = clipOf("music", c.frames);
    speaker->setClip(clip.get());
    speaker->play();
    EXPECT_EQ(speaker->streamsClip(), c.streams);
    // calls.back() is enough, as the play is the last thing that reaches the device.
    EXPECT_EQ(calls.back(), std::string("play music 1.00") + (c.streams ? " stream" : ""));
    EXPECT_FLOAT_EQ(clip->length(), c.frames / 1000.f) << "streaming changes nothing of the length";
}

// The first two cases sit on either side of the limit: with "auto", 9.999 s plays from memory and
// 10 s streams. The other two use lengths for which "auto" would choose the opposite, so the
// setting itself must decide.
INSTANTIATE_TEST_SUITE_P(Cases, AudioStreaming,
                         ::testing::Values(StreamCase{"shortEffect", 9999, "auto", false},
                                           StreamCase{"longMusic", 10000, "auto", true},
                                           StreamCase{"alwaysShort", 500, "always", true},
                                           StreamCase{"neverLong", 60000, "never", false}),
                         [](const ::testing::TestParamInfo<StreamCase>& c) { return std::string(c.param.label); });

// A card that arrives late (opened away from the first frame) hears the loops already going, and
// not the short sounds that are over or nearly so.
TEST_F(AudioSourceTest, ALateCardHearsTheLoopsAlreadyPlaying) {
    source->setClip(second.get());
    source->setLoop(true);
    source->play();
    auto& effect = scene.createObject("effect").addComponent<AudioSource>();
    effect.setClip(half.get());
    effect.play();
    frame(0.25f);
    std::vector<std::string> calls;
    // Both sounds have been running for 0.25 s without a device. The effect still has 0.25 s left
    // at this point, yet it isn't started late; the loop is, in one of the next frames.
    AudioDevice::install(std::make_unique<RecordingBackend>(calls));
    frame(0.25f);
    frame(0.25f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "play second 1.00 loop"), 1) << "once, not every frame";
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("play half"); }),
              0);
    EXPECT_FLOAT_EQ(source->time(), 0.75f) << "the game's clock of the loop is unchanged";
    // This fixture has no TearDown that closes the device, and calls is a local variable, so the
    // device must be closed before the test returns. The checks above are EXPECTs, which carry on
    // after a failure, so this line is still reached.
    AudioDevice::close();
}

// With a card, clips that play from memory are made ready as the scene loads, not at their first
// play in the fight; music, which streams, is not read at all.
TEST_F(AudioSourceDevice, ASceneLoadReadiesItsEffectsButNotItsMusic) {
    test::ResourceFolder folder;
    // The root is shared by the whole program, so it is saved here and put back at the end for the
    // tests that follow.
    const std::filesystem::path saved = Resources::root();
    Resources::setRoot(folder.path());
    folder.write("sfx/hit.wav", test::wavBytes(1, 1000, 16, 1000));
    // 12000 frames at 1000 a second are 12 s, past the 10 s from which clips stream; the effect
    // above lasts 1 s.
    folder.write("music/long.wav", test::wavBytes(1, 1000, 16, 12000));
    auto built = SceneLoader::build("loaded", R"({"objects": [
        {"name": "hit", "components": {"AudioSource": {"clip": "sfx/hit"}}},
        {"name": "music", "components": {"AudioSource": {"clip": "music/long", "loop": true}}}]})");
    built->finishBuilding();
    // Nothing has been played or ticked yet, so the one line comes from the load itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare sfx/hit"}));
    // The scene goes while the root still points at its folder, and after the log was compared, so
    // whatever its end adds doesn't matter.
    built.reset();
    Resources::setRoot(saved);
}

} // namespace

namespace {

// A source with nothing sounding sleeps; each way of starting a sound wakes it, so the device still
// hears the end of a clip, a clip that arrived late, and the listener's volume under a one-shot.
TEST_F(AudioSourceDevice, ASleepingSourceWakesForWhatItStartsAndTheDeviceHearsItsEnd) {
    // A source falls asleep during a frame in which nothing sounds, so each check of asleep()
    // follows a frame.
    frame(0.1f);
    ASSERT_TRUE(source->asleep());

    source->setClip(half.get());
    source->play();
    // Runs past the clip's 0.5 s. The source has to stay awake for this frame to send the stop,
    // and only sleeps in the next one.
    frame(0.6f);
    EXPECT_EQ(calls.back(), "stop clip");
    frame(0.1f);
    EXPECT_TRUE(source->asleep());

    source->playOneShot(second.get());
    // The source didn't cause this change, so it only learns of it by being updated. Asleep, it
    // would leave the one-shot at the old volume.
    AudioListener::setVolume(AudioListener::Kind::Effects, 0.5f);
    frame(0.1f);
    EXPECT_EQ(calls.back(), "volume 0.50");
    // The listener's volume is shared by all sources. Back at 1, it lets the last check expect
    // "1.00".
    AudioListener::setVolume(AudioListener::Kind::Effects, 1.f);

    auto late = AudioClip::pending("late", "late.wav");
    source->setClip(late.get());
    // Lets the one-shot of 1 s run out, so the source is asleep again. Setting a clip whose sound
    // hasn't arrived does not keep it awake.
    frame(1.f);
    ASSERT_TRUE(source->asleep());
    source->play();
    frame(0.1f);
    // play() was called while the clip was still empty. The source must stay awake while it waits,
    // so that the frame after the arrival can start the sound without a second play().
    late->arrive(std::move(*clipOf("late", 500)));
    frame(0.1f);
    EXPECT_EQ(calls.back(), "play late 1.00");
}

} // namespace
