/*
 * Checks that a WAV clip takes its layout and length from the header and leaves the samples in the
 * file until decode() asks for them. Small helpers build WAV bytes in memory, which go into a
 * temporary folder and are loaded from there. One group of cases compares the loaded clip with a
 * full decode of the same bytes; another overwrites single header fields and expects a refusal
 * that names the file and the byte. A separate test plays a clip whose samples have been removed
 * from disk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceTestSupport.h"

using namespace orvo;

namespace {

// Low byte first, as WAV stores numbers: 44100 (0xAC44) becomes 44 AC, whatever the byte order of
// the machine.
std::string le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string le32(std::uint32_t v) {
    return le16(static_cast<std::uint16_t>(v & 0xFFFF)) + le16(static_cast<std::uint16_t>(v >> 16));
}

// A WAV of any format tag; the samples are whatever `data` holds.
std::string wavOf(int tag, int channels, std::uint32_t rate, int bits, const std::string& data) {
    // Bytes of one frame over all channels: stereo at 24 bits gives 2 * 24 / 8 = 6.
    const int block = channels * bits / 8;
    // The header takes 44 bytes, and the RIFF size leaves out the first 8, hence 36 + data. The
    // bad-header cases rely on these offsets: format size at 16, channels at 22, rate at 24, the
    // data chunk at 36, its size at 40, samples from 44.
    return "RIFF" + le32(static_cast<std::uint32_t>(36 + data.size())) + "WAVEfmt " + le32(16) +
           le16(static_cast<std::uint16_t>(tag)) + le16(static_cast<std::uint16_t>(channels)) + le32(rate) +
           le32(rate * static_cast<std::uint32_t>(block)) + le16(static_cast<std::uint16_t>(block)) +
           le16(static_cast<std::uint16_t>(bits)) + "data" + le32(static_cast<std::uint32_t>(data.size())) + data;
}

// Bytes that are no sound at all.
std::string garbage(std::size_t n) {
    std::string out(n, '\0');
    // Computed from the index, so every run gets the same bytes and a failure can be repeated.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 2654435761u) >> 13);
    return out;
}

struct Layout {
    const char* label;
    int tag, channels;
    std::uint32_t rate;
    int bits;
    // Need not be a whole number of frames.
    std::size_t dataBytes;
};

class ClipLayout : public ::testing::TestWithParam<Layout> {};

// The header alone must give the length a full decode gives, to the frame: the battle runs on it.
TEST_P(ClipLayout, HeaderGivesTheLengthOfTheDecodedSound) {
    const Layout& l = GetParam();
    test::TempFolder folder("orvo-clip");
    const std::string bytes = wavOf(l.tag, l.channels, l.rate, l.bits, garbage(l.dataBytes));
    std::string error;
    auto decoded = AudioClip::fromWavBytes("x", bytes, "memory", error);
    ASSERT_NE(decoded, nullptr) << error;
    auto fromFile = AudioClip::loadWav("x", folder.write("x.wav", bytes), error);
    ASSERT_NE(fromFile, nullptr) << error;
    // The comparisons are exact, lengths included: both clips should divide the same frame count
    // by the same rate.
    EXPECT_EQ(fromFile->frameCount(), decoded->frameCount());
    EXPECT_EQ(fromFile->length(), decoded->length());
    EXPECT_EQ(fromFile->channels(), decoded->channels());
    EXPECT_EQ(fromFile->frequency(), decoded->frequency());
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(fromFile->decode(samples, error)) << error;
    EXPECT_EQ(samples, decoded->samples());
}

// Two layouts end in a broken frame: 44100 * 4 + 3 bytes are 44100 stereo frames and 3 bytes over,
// and the float data has 2 over. Header and decoder must treat the remainder alike. No data at all
// is a valid clip of zero frames.
INSTANTIATE_TEST_SUITE_P(Layouts, ClipLayout,
                         ::testing::Values(Layout{"pcm16stereo", 1, 2, 44100, 16, 44100 * 4 + 3},
                                           Layout{"pcm8mono", 1, 1, 8000, 8, 8001},
                                           Layout{"pcm24stereo", 1, 2, 48000, 24, 6 * 4800},
                                           Layout{"float32mono", 3, 1, 22050, 32, 4 * 22050 + 2},
                                           Layout{"alaw", 6, 1, 8000, 8, 12000},
                                           Layout{"empty", 1, 2, 44100, 16, 0}),
                         [](const ::testing::TestParamInfo<Layout>& c) { return std::string(c.param.label); });

// Without a sound card the game needs only the length: the samples are not read at load, and a
// file whose samples are gone afterwards still plays its full length.
TEST(AudioClipFile, WithoutACardNoSampleIsEverRead) {
    test::TempFolder folder("orvo-clip");
    // Built with 6000 bytes of data and then cut to the header, which goes on claiming them: 1500
    // stereo frames, 1.5 s at 1000 a second.
    const std::string header = wavOf(1, 2, 1000, 16, std::string(4 * 1500, '\0')).substr(0, 44);
    const std::filesystem::path file = folder.write("long.wav", header + garbage(4 * 1500));
    std::string error;
    auto clip = AudioClip::loadWav("long", file, error);
    ASSERT_NE(clip, nullptr) << error;
    test::writeBytes(file, header);  // the samples are gone

    test::LogCapture log;
    Time::reset();
    Scene scene("quiet");
    auto& source = scene.createObject("music").addComponent<AudioSource>();
    source.setClip(clip.get());
    source.play();
    // These sums are exact in binary, so the last 0.0625 s lands precisely on 1.5 s, where playing
    // must be over.
    for (float t : {0.5f, 0.5f, 0.4375f}) {
        Time::beginFrame(t);
        scene.tick();
    }
    EXPECT_TRUE(source.isPlaying()) << "1.4375 s of 1.5 s";
    Time::beginFrame(0.0625f);
    scene.tick();
    EXPECT_FALSE(source.isPlaying());
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    std::vector<std::int16_t> samples;
    EXPECT_FALSE(clip->decode(samples, error)) << "a card asking now finds the file changed";
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // The clock is shared by the whole process, so it is put back for the tests that follow.
    Time::reset();
}

struct BadHeader {
    const char* label;
    // Offset from the start of the file.
    std::size_t at;       // the header field changed
    std::string value;
    std::string message;
};

class BadClipHeader : public ::testing::TestWithParam<BadHeader> {};

TEST_P(BadClipHeader, IsRefusedWithTheFileAndPlaceNamed) {
    const BadHeader& bad = GetParam();
    test::TempFolder folder("orvo-clip");
    std::string bytes = wavOf(1, 1, 8000, 16, garbage(64));
    // As many bytes are overwritten as are put in, so the file keeps its size and the later
    // offsets hold.
    bytes.replace(bad.at, bad.value.size(), bad.value);
    const std::filesystem::path file = folder.write("bad.wav", bytes);
    std::string error;
    EXPECT_EQ(AudioClip::loadWav("bad", file, error), nullptr);
    // The whole message is compared, so a change of wording or of the reported offset fails here.
    EXPECT_EQ(error, file.string() + ": " + bad.message);
}

// The short format fills bytes 16 to 35 exactly: its size, 8 bytes of content and an empty JUNK
// chunk. The data chunk therefore still starts at 36, and the format's size is what is wrong. A
// claim of 65 bytes is one more than the 64 present.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipHeader,
    ::testing::Values(BadHeader{"noChannels", 22, le16(0), "at byte 22: no channels"},
                      BadHeader{"rateOfZero", 24, le32(0), "at byte 24: a rate of 0 Hz"},
                      BadHeader{"formatCutShort", 16, le32(8) + std::string(8, '\0') + "JUNK" + le32(0),
                                "at byte 12: chunk 'fmt ' holds 8 bytes, a format needs 16"},
                      BadHeader{"dataPastTheEnd", 40, le32(65),
                                "at byte 36: chunk 'data' claims 65 bytes, only 64 follow"},
                      BadHeader{"notAWav", 8, "AVI ", "at byte 0: not a RIFF/WAVE file"}),
    [](const ::testing::TestParamInfo<BadHeader>& c) { return std::string(c.param.label); });

TEST(AudioClipFile, AMissingFileIsNamed) {
    std::string error;
    EXPECT_EQ(AudioClip::loadWav("gone", "/nonexistent/orvo/gone.wav", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/orvo/gone.wav"), std::string::npos) << error;
}

} // namespace
