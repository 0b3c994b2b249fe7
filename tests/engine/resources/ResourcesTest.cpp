/*
 * Checks how names become pictures, sounds and video clips, and what comes back when a file is
 * missing or malformed. Tests write files into a temporary folder that the fixture has made the
 * resource root, then ask for them by name without extension and inspect the object or the
 * captured log. The root is static state, so the fixture puts the old one back after each test.
 * Two parameterised suites run one body over a table: WAV layouts that must load, and damaged
 * files that must be refused with a message.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Picture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourceTestSupport.h"
#include "engine/video/VideoClip.h"

using namespace orvo;
using orvo::test::LogCapture;
using orvo::test::ResourceFolder;

namespace {

// The order matters at the end: TearDown puts the previous root back first, and only then is the
// fixture destroyed and the folder deleted with it, so the root is not left on a deleted folder.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Resources::root();
        Resources::setRoot(folder.path());
    }
    void TearDown() override { Resources::setRoot(saved_); }

    ResourceFolder folder;

private:
    std::filesystem::path saved_;
};

// One WAV layout and the length it must give. The label serves both as file name and as test name,
// so it has to stay within letters, digits and underscores.
struct WavCase {
    const char* label;
    int channels, rate, bits;
    std::uint32_t frames;
    float seconds;
};

class WavLength : public ResourcesTest, public ::testing::WithParamInterface<WavCase> {};

// The length is frames divided by rate, where a frame holds one sample for every channel.
// stereo22k has 11025 frames at 22050 Hz, so it lasts 0.5 s although it holds 22050 samples;
// dividing samples by the rate would give 1 s.
TEST_P(WavLength, LengthComesFromFramesAndRate) {
    const WavCase c = GetParam();
    folder.write(std::string("sfx/") + c.label + ".wav", test::wavBytes(c.channels, c.rate, c.bits, c.frames));
    AudioClip* clip = Resources::audioClip(std::string("sfx/") + c.label);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), c.seconds);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->frameCount(), c.frames);
    EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(c.frames) * static_cast<std::size_t>(c.channels));
}

// stereoLong has 44100 * 3 + 22050 = 154350 frames, which at 44100 Hz is 3.5 s. The empty case has
// a header and no samples: it must load as a clip of length 0, not be treated as a bad file.
INSTANTIATE_TEST_SUITE_P(Layouts, WavLength,
                         ::testing::Values(WavCase{"mono44k", 1, 44100, 16, 44100, 1.f},
                                           WavCase{"stereo22k", 2, 22050, 16, 11025, 0.5f},
                                           WavCase{"mono8bit", 1, 8000, 8, 2000, 0.25f},
                                           WavCase{"stereoLong", 2, 44100, 16, 44100 * 3 + 22050, 3.5f},
                                           WavCase{"empty", 1, 44100, 16, 0, 0.f}),
                         [](const ::testing::TestParamInfo<WavCase>& c) { return std::string(c.param.label); });

TEST_F(ResourcesTest, SixteenBitSamplesArriveUnchangedAndInterleaved) {
    // Sample f of channel c is f * 7 + c * 1000, so the third frame holds 14 and 1014. Swapped
    // channels, swapped bytes or rescaled samples would each change the list.
    folder.write("ramp.wav", test::wavBytes(2, 44100, 16, 4));
    AudioClip* clip = Resources::audioClip("ramp");
    ASSERT_NE(clip, nullptr);
    // Left channel ramps by 7 from 0, right starts at 1000.
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{0, 1000, 7, 1007, 14, 1014, 21, 1021}));
}

TEST_F(ResourcesTest, MissingNamesAreReportedByNameOnceAndGiveNull) {
    LogCapture log;
    EXPECT_EQ(Resources::picture("equipment/Sword_404"), nullptr);
    EXPECT_EQ(Resources::audioClip("t_nothing"), nullptr);
    EXPECT_EQ(Resources::videoClip("NoVideo"), nullptr);
    // The second request for the same name must give null again without a second log line, which
    // the count of 1 below checks.
    EXPECT_EQ(Resources::audioClip("t_nothing"), nullptr);
    EXPECT_EQ(log.count("'equipment/Sword_404'"), 1);
    EXPECT_EQ(log.count("'t_nothing'"), 1);
    EXPECT_EQ(log.count("'NoVideo'"), 1);
}

TEST_F(ResourcesTest, NamesCannotLeaveTheRoot) {
    // The file lies directly in the root, so "./inside" and "sub/../inside" would lead to it if
    // the path were simply normalised. They must fail because of how the name is written. The last
    // check shows that the plain name does load.
    folder.write("inside.wav", test::wavBytes(1, 8000, 16, 8));
    LogCapture log;
    for (const char* name : {"../inside", "/etc/passwd", "", "a//b", "./inside", "sub/../inside"})
        EXPECT_EQ(Resources::audioClip(name), nullptr) << name;
    EXPECT_NE(Resources::audioClip("inside"), nullptr);
}

TEST_F(ResourcesTest, ExistsAndMissingLookAtEveryKindWithoutLogging) {
    folder.write("mopen.svg", test::squareSvg(8, 8));
    folder.write("music/boss1.wav", test::wavBytes(1, 8000, 16, 8));
    // A video is named by its folder: Beacons exists because Beacons/video.json does. exists()
    // goes by the presence of the file here, since a description without frames in a folder
    // without pictures is one that videoClip() refuses.
    folder.write("Beacons/video.json", R"({"frameRate": 10})");
    LogCapture log;
    EXPECT_TRUE(Resources::exists("mopen"));
    EXPECT_TRUE(Resources::exists("music/boss1"));
    EXPECT_TRUE(Resources::exists("Beacons"));
    // Naming a kind narrows the search: mopen is there as an SVG, so it is no sound. missing()
    // looks at every kind and returns the absent names in the order given.
    EXPECT_FALSE(Resources::exists("mopen", ResourceKind::Sound));
    EXPECT_EQ(Resources::missing({"mopen", "mclose", "music/boss1", "music/boss2"}),
              (std::vector<std::string>{"mclose", "music/boss2"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, SvgPicturesHaveTheirSizeAndRasteriseSharpAtARequestedSize) {
    folder.write("equipment/Sword_8.svg", test::squareSvg(20, 10));
    const Picture* p = Resources::picture("equipment/Sword_8");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isSvg());
    EXPECT_EQ(p->width(), 20);
    EXPECT_EQ(p->height(), 10);
    SDL_Surface* big = p->surfaceAt(200, 100);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->w, 200);
    EXPECT_EQ(big->h, 100);
    EXPECT_EQ(big->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(p->surfaceAt(200, 100), big) << "a size asked again comes from the cache";
    // Picks row 50, column 100, the middle of the 200x100 surface, at 4 bytes a pixel. Rows are
    // stepped by pitch because SDL may pad them beyond width * 4 bytes.
    const Uint8* px = static_cast<const Uint8*>(big->pixels) + 50 * big->pitch + 100 * 4;
    EXPECT_EQ(px[0], 255);  // red
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(Resources::picture("equipment/Sword_8"), p);
}

TEST_F(ResourcesTest, PngPicturesLoadAsRgba) {
    // The source surface uses another channel order than the RGBA32 demanded below. In RGBA32 the
    // bytes run red, green, blue, alpha on any machine, which is why blue is looked for at index
    // 2.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // SDL_image writes only the file, so its folder has to exist first. IMG_SavePNG returns 0 on
    // success.
    std::filesystem::create_directories(folder.path() / "scenery");
    ASSERT_EQ(IMG_SavePNG(s, (folder.path() / "scenery/city.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    const Picture* p = Resources::picture("scenery/city");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->surface(), nullptr);
    EXPECT_EQ(p->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(p->width(), 3);
    EXPECT_EQ(p->height(), 2);
    const Uint8* px = static_cast<const Uint8*>(p->surface()->pixels);
    EXPECT_EQ(px[2], 255);  // blue
}

TEST_F(ResourcesTest, UnreadableFilesAreReportedNotFatal) {
    folder.write("broken.png", "not a picture");
    // The markers RIFF and WAVE are in their places, so the file has to be refused for what lies
    // around them.
    folder.write("broken.wav", "RIFF1234WAVEjunk");
    LogCapture log;
    const Picture* p = Resources::picture("broken");
    // A picture and a sound fail differently: an undecodable picture still gives an object, with a
    // null surface and width 0, while an undecodable sound gives nullptr. Callers have to check
    // surface() as well as the pointer. Each kind reports the name once, hence the count of 2.
    ASSERT_NE(p, nullptr) << "the file is there; its pixels are not";
    EXPECT_EQ(p->surface(), nullptr);
    EXPECT_EQ(p->width(), 0);
    EXPECT_EQ(Resources::audioClip("broken"), nullptr);
    EXPECT_EQ(log.count("'broken'"), 2);
}

TEST_F(ResourcesTest, VideoClipsTakeFramesFromTheFolderOrTheirList) {
    // The files are written as f2, f0, f1, and the expected list is sorted by name, so the order
    // of creation must not show through. The description itself is no frame: 3 pictures at 12 per
    // second give 0.25 s.
    for (const char* f : {"f2", "f0", "f1"}) folder.write(std::string("Beacons/") + f + ".svg", test::squareSvg(4, 4));
    folder.write("Beacons/video.json", R"({"frameRate": 12})");
    // An explicit list keeps its own order, b before a, and the pictures it names need not exist
    // for the clip to load. The explicit length of 30 s replaces the 2 / 2 = 1 s that the frame
    // count would give.
    folder.write("Beacons2/video.json", R"({"frameRate": 2, "frames": ["b", "a"], "length": 30})");
    VideoClip* listed = Resources::videoClip("Beacons");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->frames(), (std::vector<std::string>{"Beacons/f0", "Beacons/f1", "Beacons/f2"}));
    EXPECT_FLOAT_EQ(listed->length(), 0.25f);
    VideoClip* given = Resources::videoClip("Beacons2");
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->frames(), (std::vector<std::string>{"Beacons2/b", "Beacons2/a"}));
    EXPECT_FLOAT_EQ(given->length(), 30.f);
    // At 2 frames per second, 0.4 s gives 0.8 and so frame 0, 0.5 s gives exactly frame 1, and 29
    // s gives 58, which is held at the last index.
    EXPECT_EQ(given->frameIndexAt(0.4f), 0);
    EXPECT_EQ(given->frameIndexAt(0.5f), 1);
    EXPECT_EQ(given->frameIndexAt(29.f), 1) << "the last frame stays up to the end";
}

TEST_F(ResourcesTest, BadVideoDescriptionsAreReported) {
    folder.write("v1/video.json", "{ not json");
    folder.write("v2/video.json", R"({"frameRate": 0, "frames": ["a"]})");
    folder.write("v3/video.json", R"({"frameRate": 10})");  // no pictures in the folder
    folder.write("v4/video.json", R"({"frameRate": 10, "frames": [1, 2]})");
    LogCapture log;
    // The four fail at different stages: text that does not parse, a rate of 0, no frames in
    // either the list or the folder, and frame names that are numbers. All of them end in nullptr
    // and one log line with the name.
    for (const char* name : {"v1", "v2", "v3", "v4"}) {
        EXPECT_EQ(Resources::videoClip(name), nullptr) << name;
        EXPECT_EQ(log.count(std::string("'") + name + "'"), 1) << name;
    }
}

TEST_F(ResourcesTest, ChangingTheRootRereadsButKeepsHandedOutObjectsAlive) {
    folder.write("a.wav", test::wavBytes(1, 8000, 16, 8000));
    AudioClip* first = Resources::audioClip("a");
    ASSERT_NE(first, nullptr);
    ResourceFolder other;
    other.write("a.wav", test::wavBytes(1, 8000, 16, 4000));
    // The same name now leads to a file of half the length: 4000 frames at 8000 Hz are 0.5 s
    // against 1 s. Had the cache been kept across setRoot(), the first clip would come back. Clips
    // are handed out as plain pointers, so an old one must outlive the change, or whoever still
    // holds it would be left with a dangling pointer.
    Resources::setRoot(other.path());
    AudioClip* second = Resources::audioClip("a");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(second->length(), 0.5f);
    EXPECT_FLOAT_EQ(first->length(), 1.f) << "the old clip is still readable";
}

TEST_F(ResourcesTest, ANameFoundMissingIsFoundAfterTheCacheIsCleared) {
    EXPECT_EQ(Resources::audioClip("late"), nullptr);
    folder.write("late.wav", test::wavBytes(1, 8000, 16, 80));
    // A miss is stored like a hit, so a file that appears later stays unseen until clearCache()
    // drops the entry. The request before the write is what sets this up.
    EXPECT_EQ(Resources::audioClip("late"), nullptr) << "a miss is remembered";
    Resources::clearCache();
    EXPECT_NE(Resources::audioClip("late"), nullptr);
}

// Resource files may come from outside the game: each bad file gives nullptr and one log line that
// names the file and what is wrong with it.
struct BadFile {
    const char* label;
    ResourceKind kind;
    std::string file;  // relative to the root; the resource name is the file without its extension
    std::string bytes;
    // Text that must occur in the log line; a part of the message is enough.
    const char* message;
};

// Least significant byte first, as WAV headers store numbers: 28 becomes 1C 00 00 00.
std::string le32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// A mono 16-bit WAV of 4 frames whose header field at `offset` says `value` instead.
std::string wavWith(std::size_t offset, std::uint32_t value) {
    // The whole file is 52 bytes: a 44-byte header and 8 bytes of samples. The cases patch offset
    // 4 (the RIFF size, truly 44), 16 (the size of the fmt chunk, truly 16) and 40 (the size of
    // the data chunk, truly 8). replace() swaps 4 bytes for 4, so nothing else moves.
    std::string bytes = test::wavBytes(1, 8000, 16, 4);
    bytes.replace(offset, 4, le32(value));
    return bytes;
}

// Just enough of a PNG for a reader to learn the size: the signature, then an IHDR chunk with the
// width at byte 16 and the height at byte 20. Zeros fill the place of the checksum and image data,
// so a refusal on size has to come from the header alone. PNG numbers are big-endian, hence be32
// and not le32.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    auto be32 = [](std::uint32_t v) {
        std::string out;
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return out;
    };
    // The lengths 8 and 5 are passed explicitly; without the 5, the second literal would end at
    // its first zero byte.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5) +
           std::string(64, '\0');
}

// For n = 2 this gives ["a","a"]. One name repeats, since only the number of entries counts.
std::string frameList(std::size_t n) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += i ? ",\"a\"" : "\"a\"";
    return out + "]";
}

class BadResourceFile : public ResourcesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadResourceFile, IsRefusedWithTheFileNamed) {
    const BadFile& bad = GetParam();
    const std::filesystem::path file = folder.write(bad.file, bad.bytes);
    // A video is asked for by its folder, so v/video.json becomes v; pictures and sounds only lose
    // the extension, so huge.wav becomes huge.
    const std::string name = bad.kind == ResourceKind::Video ? bad.file.substr(0, bad.file.find('/'))
                                                             : bad.file.substr(0, bad.file.rfind('.'));
    LogCapture log;
    switch (bad.kind) {
    case ResourceKind::Sound: EXPECT_EQ(Resources::audioClip(name), nullptr); break;
    case ResourceKind::Video: EXPECT_EQ(Resources::videoClip(name), nullptr); break;
    case ResourceKind::Picture: {
        const Picture* p = Resources::picture(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->surface(), nullptr);
        EXPECT_EQ(p->surfaceAt(64, 64), nullptr);
        break;
    }
    }
    // One line in all, even for pictures, whose pixels have been asked for twice by now. It is an
    // ASSERT because the checks below index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(bad.message), std::string::npos) << log.lines()[0];
}

// The messages carry numbers worked out from the files. The WAV without data is a 44-byte header
// cut to 36 bytes, with the RIFF size set to 36 - 8 = 28 so that the size check passes and the
// missing chunk is what gets reported. Byte 21 is where the svg tag starts after the XML
// declaration, and 100 inches at 96 pixels each are 9600. 1e39 fits a double but not a float, so
// it is refused by range, whereas 1e400 already fails while the number is parsed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadResourceFile,
    ::testing::Values(
        BadFile{"wav_data_claims_4GB", ResourceKind::Sound, "huge.wav", wavWith(40, 0xFFFFFFF0u),
                "at byte 36: chunk 'data' claims 4294967280 bytes, only 8 follow"},
        BadFile{"wav_riff_claims_more_than_the_file", ResourceKind::Sound, "riff.wav", wavWith(4, 1000000),
                "at byte 4: the RIFF header claims 1000000 bytes, the file holds 44"},
        BadFile{"wav_fmt_claims_too_much", ResourceKind::Sound, "fmt.wav", wavWith(16, 0x7FFFFFFF),
                "at byte 12: chunk 'fmt ' claims 2147483647 bytes"},
        BadFile{"wav_cut_short", ResourceKind::Sound, "short.wav", "RIFF", "at byte 0: not a RIFF/WAVE file"},
        BadFile{"wav_without_data", ResourceKind::Sound, "nodata.wav", test::wavBytes(1, 8000, 16, 0).substr(0, 36).replace(4, 4, le32(28)),
                "no 'data' chunk"},
        BadFile{"xcf_named_png", ResourceKind::Picture, "pic.png", std::string("gimp xcf v011\0", 14) + std::string(64, '\xff'),
                "at byte 0: not a PNG picture"},
        BadFile{"png_of_a_billion_pixels", ResourceKind::Picture, "wide.png", pngHeader(100000, 100000),
                "at byte 16: a PNG of 100000x100000 pixels"},
        BadFile{"png_named_svg", ResourceKind::Picture, "fake.svg", pngHeader(4, 4), "at byte 0: not an SVG picture"},
        BadFile{"svg_of_a_billion_pixels", ResourceKind::Picture, "wide.svg",
                R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"><rect width="9" height="9"/></svg>)",
                "at byte 21: an SVG of 30000x30000 pixels; at most 8192"},
        BadFile{"svg_view_box_of_a_billion_pixels", ResourceKind::Picture, "box.svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e9 10"><rect width="9" height="9"/></svg>)",
                "an SVG of 1000000000x10 pixels"},
        BadFile{"svg_in_inches", ResourceKind::Picture, "inch.svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="100in" height="1in"></svg>)", "an SVG of 9600x96 pixels"},
        BadFile{"frame_rate_beyond_float", ResourceKind::Video, "v/video.json", R"({"frameRate": 1e39, "frames": ["a"]})",
                "\"frameRate\" must be a number in (0, 1000], not 1e+39"},
        BadFile{"frame_rate_beyond_double", ResourceKind::Video, "v/video.json", R"({"frameRate": 1e400, "frames": ["a"]})",
                "at byte 19: number overflow"},
        BadFile{"frame_rate_nan", ResourceKind::Video, "v/video.json", R"({"frameRate": NaN, "frames": ["a"]})",
                "not valid JSON at byte 15"},
        BadFile{"frame_rate_negative", ResourceKind::Video, "v/video.json", R"({"frameRate": -12, "frames": ["a"]})",
                "\"frameRate\" must be a number in (0, 1000], not -12"},
        BadFile{"frame_rate_zero", ResourceKind::Video, "v/video.json", R"({"frameRate": 0, "frames": ["a"]})",
                "\"frameRate\" must be a number in (0, 1000], not 0"},
        BadFile{"frame_rate_text", ResourceKind::Video, "v/video.json", R"({"frameRate": "12", "frames": ["a"]})",
                "\"frameRate\" must be a number"},
        BadFile{"length_beyond_a_day", ResourceKind::Video, "v/video.json", R"({"frameRate": 12, "frames": ["a"], "length": 1e30})",
                "\"length\" must be a number in [0, 86400], not 1e+30"},
        BadFile{"too_many_frames", ResourceKind::Video, "v/video.json", R"({"frameRate": 12, "frames": )" + frameList(100001) + "}",
                "\"frames\" lists 100001 pictures; at most 100000"},
        BadFile{"frame_leaving_the_folder", ResourceKind::Video, "v/video.json", R"({"frameRate": 12, "frames": ["a", "../b"]})",
                "\"frames\"[1] must be a picture name in the folder"},
        BadFile{"deep_description", ResourceKind::Video, "v/video.json", std::string(100000, '['), "nesting deeper than 8"},
        BadFile{"unknown_field", ResourceKind::Video, "v/video.json", R"({"frameRate": 12, "frames": ["a"], "fps": 3})",
                "unknown field \"fps\""}),
    [](const ::testing::TestParamInfo<BadFile>& c) { return std::string(c.param.label); });

// Inputs the fuzzer found: each once crashed or hit undefined behaviour in the reader.
TEST_F(ResourcesTest, FuzzFoundWavsLoadWithoutFault) {
    // 32-bit PCM whose data chunk holds 2 bytes: less than one sample once converted (the copy of
    // nothing into an empty buffer is caught under the sanitizer build).
    const std::string lessThanOneSample(
        "RIFF\x2e\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x20\0"
        "\0\0\0\x01\0\0\0\0data\x02\0\0\0\0\0",
        54);
    // Two bytes hold no whole 4-byte sample, so the clip is expected to load with 0 frames, not to
    // be refused. This call takes the bytes directly, without a root or a name lookup, and the
    // reason for a failure comes back in error.
    std::string error;
    auto clip = AudioClip::fromWavBytes("tiny", lessThanOneSample, "tiny.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->frameCount(), 0u);
}

TEST(VideoClip, FrameIndexHoldsForAnyTime) {
    // At 10 frames per second, 0.15 s gives 1.5 and so frame 1. Converting NaN, infinity or 1e30
    // straight to an int is undefined in C++, so the index has to be limited before the
    // conversion: NaN and negative times give the first frame, times past the end the last.
    const VideoClip clip{"c", {"c/0", "c/1", "c/2"}, 10.f};
    EXPECT_EQ(clip.frameIndexAt(std::nanf("")), 0);
    EXPECT_EQ(clip.frameIndexAt(-1e30f), 0);
    EXPECT_EQ(clip.frameIndexAt(0.15f), 1);
    EXPECT_EQ(clip.frameIndexAt(1e30f), 2);
    EXPECT_EQ(clip.frameIndexAt(std::numeric_limits<float>::infinity()), 2);
}

} // namespace
