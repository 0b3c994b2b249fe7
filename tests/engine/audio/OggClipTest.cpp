// Ogg Vorbis clips know their layout and exact length from the first and last page; a file that
// is not one whole single-stream Ogg Vorbis file is refused with the file and the byte named.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/resources/ResourceTestSupport.h"

using namespace orvo;

namespace {

constexpr unsigned kBeginsStream = 0x02;
constexpr unsigned kEndsStream = 0x04;
constexpr std::uint32_t kSerial = 0x1234567;

std::string le(std::uint64_t v, int width) {
    std::string out;
    // Bytes past the eighth are zero (a shift of 64 or more would be undefined).
    for (int i = 0; i < width; ++i) out.push_back(i < 8 ? static_cast<char>((v >> (8 * i)) & 0xFF) : '\0');
    return out;
}

std::uint32_t crcOf(const std::string& page) {
    std::uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// One page holding one packet, with a good checksum.
std::string page(unsigned flags, std::int64_t granule, std::uint32_t serial, std::uint32_t sequence,
                 const std::string& packet) {
    std::string lacing(packet.size() / 255, '\xff');
    lacing.push_back(static_cast<char>(packet.size() % 255));
    std::string out = "OggS" + std::string(1, '\0') + std::string(1, static_cast<char>(flags)) +
                      le(static_cast<std::uint64_t>(granule), 8) + le(serial, 4) + le(sequence, 4) + le(0, 4) +
                      std::string(1, static_cast<char>(lacing.size())) + lacing + packet;
    return out.replace(22, 4, le(crcOf(out), 4));
}

// The pages a reader of the length looks at: the identification header, a stand-in for the
// other headers, and the last audio page. The audio itself is never decoded here.
struct OggFile {
    int channels = 2;
    std::uint32_t rate = 44100;
    std::int64_t frames = 88200;
    unsigned firstFlags = kBeginsStream;
    std::string idMagic = "\x01vorbis";
    unsigned lastFlags = kEndsStream;
    std::uint32_t lastSerial = kSerial;
    std::string lastPacket = "audio";

    std::string bytes() const {
        const std::string id = idMagic + le(0, 4) + std::string(1, static_cast<char>(channels)) + le(rate, 4) +
                               le(0, 12) + "\xb8\x01";
        return page(firstFlags, 0, kSerial, 0, id) + page(0, 0, kSerial, 1, "setup") +
               page(lastFlags, frames, lastSerial, 2, lastPacket);
    }
};
// In the fixture above: the first page is 58 bytes, the second 33, the last starts at byte 91.
constexpr std::size_t kLastPageAt = 91;

OggFile with(void (*change)(OggFile&)) {
    OggFile f;
    change(f);
    return f;
}

struct GoodOgg {
    const char* label;
    OggFile file;
};

class OggHeader : public ::testing::TestWithParam<GoodOgg> {};

TEST_P(OggHeader, GivesTheLayoutAndTheLastGranuleAsTheLength) {
    const OggFile& f = GetParam().file;
    test::TempFolder folder("orvo-ogg");
    std::string error;
    auto clip = AudioClip::load("x", folder.write("x.ogg", f.bytes()), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->format(), AudioClip::Format::OggVorbis);
    EXPECT_EQ(clip->channels(), f.channels);
    EXPECT_EQ(clip->frequency(), static_cast<int>(f.rate));
    EXPECT_EQ(clip->frameCount(), static_cast<std::size_t>(f.frames));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OggHeader,
    ::testing::Values(GoodOgg{"stereo", OggFile{}},
                      GoodOgg{"monoOddLength", with([](OggFile& f) { f.channels = 1; f.rate = 22050; f.frames = 1323001; })},
                      // "OggS" inside the audio is no page: the real last page is still found.
                      GoodOgg{"capturePatternInTheAudio", with([](OggFile& f) { f.lastPacket = "xxOggS" + std::string(600, 'a'); })}),
    [](const ::testing::TestParamInfo<GoodOgg>& c) { return std::string(c.param.label); });

struct BadOgg {
    const char* label;
    std::string bytes;
    std::string message;
};

class BadOggFile : public ::testing::TestWithParam<BadOgg> {};

TEST_P(BadOggFile, IsRefusedWithTheFileAndPlaceNamed) {
    const BadOgg& bad = GetParam();
    test::TempFolder folder("orvo-ogg");
    const std::filesystem::path file = folder.write("bad.ogg", bad.bytes);
    std::string error;
    EXPECT_EQ(AudioClip::load("bad", file, error), nullptr);
    EXPECT_EQ(error, file.string() + ": " + bad.message);
}

std::string withByteFlipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    return bytes;
}

const std::string kGood = OggFile{}.bytes();

INSTANTIATE_TEST_SUITE_P(
    Cases, BadOggFile,
    ::testing::Values(
        BadOgg{"empty", "", "at byte 0: not an Ogg page"},
        BadOgg{"aWav", test::wavBytes(2, 44100, 16, 100), "at byte 0: not an Ogg page"},
        BadOgg{"firstPageBeginsNothing", with([](OggFile& f) { f.firstFlags = 0; }).bytes(),
               "at byte 5: the first page does not begin a stream"},
        BadOgg{"notVorbis", with([](OggFile& f) { f.idMagic = "\x01vorbix"; }).bytes(),
               "at byte 28: no Vorbis identification header"},
        BadOgg{"noChannels", with([](OggFile& f) { f.channels = 0; }).bytes(), "at byte 39: 0 channels (1 to 8 play)"},
        BadOgg{"rateOfZero", with([](OggFile& f) { f.rate = 0; }).bytes(), "at byte 40: a rate of 0 Hz"},
        BadOgg{"cutShort", kGood.substr(0, kGood.size() - 3), "at byte 91: the file ends inside a page"},
        BadOgg{"lastPageDamaged", withByteFlipped(kGood, kGood.size() - 1),
               "at byte " + std::to_string(kLastPageAt + 22) + ": the page's checksum is wrong"},
        BadOgg{"streamNotEnded", with([](OggFile& f) { f.lastFlags = 0; }).bytes(),
               "at byte 96: the last page does not end the stream (cut short?)"},
        BadOgg{"anotherStreamLast", with([](OggFile& f) { f.lastSerial = kSerial + 1; }).bytes(),
               "at byte 105: the last page belongs to another stream"},
        BadOgg{"noLength", with([](OggFile& f) { f.frames = -1; }).bytes(), "at byte 97: a length of -1 frames"},
        // Stereo 16-bit: one frame more than 128 MiB of decoded samples.
        BadOgg{"tooLongToDecode", with([](OggFile& f) { f.frames = (32LL << 20) + 1; }).bytes(),
               "at byte 97: a length of 33554433 frames"},
        BadOgg{"junkAfterTheEnd", kGood + "junk", "at byte 124: 4 bytes follow the last page"},
        BadOgg{"onlyTheFirstPage", page(kBeginsStream | kEndsStream, 0, kSerial, 0, kGood.substr(28, 30)),
               "at byte 0: no audio pages"}),
    [](const ::testing::TestParamInfo<BadOgg>& c) { return std::string(c.param.label); });

TEST(OggClipFile, ASoundNotDecodableAsVorbisFailsToDecodeWithTheFileNamed) {
    test::TempFolder folder("orvo-ogg");
    const std::filesystem::path file = folder.write("x.ogg", OggFile{}.bytes());
    std::string error;
    auto clip = AudioClip::load("x", file, error);
    ASSERT_NE(clip, nullptr) << error;
    std::vector<std::int16_t> samples;
    EXPECT_FALSE(clip->decode(samples, error));
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_TRUE(samples.empty());
}

} // namespace
