// Pictures kept on disk between runs: read back exactly, under their contents and size only; a
// damaged file is refused by name and place, removed and made again; the folder stays within its
// bound, the files used longest ago going first.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Picture.h"
#include "engine/resources/PictureDiskCache.h"
#include "engine/resources/Resources.h"
#include "support/TestSupport.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// The sides differ, so a 5x7 request asks for the same number of pixels in another shape. At 4
// bytes a pixel this makes 140 bytes of pixels and, with the 32-byte header, a file of 172 bytes.
constexpr int kW = 7, kH = 5;

// A surface whose every pixel differs from its neighbours, so a shifted or swapped row shows.
SDL_Surface* patterned(int w, int h, std::uint32_t seed) {
    // The surface belongs to the caller, who frees it with SDL_FreeSurface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Indexing by y * w + x needs rows without padding, which 4-byte pixels give. The multiplier
    // is odd, so within 32 bits different inputs give different words: with seed 1 and width 7,
    // pixel 0 multiplies 1 and the first pixel of row 1 multiplies 8.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * w + x] = (seed + static_cast<std::uint32_t>(y * w + x)) * 2654435761u;
    return s;
}

// The words are copied out, so the result outlives the surface. As in patterned(), the rows are
// read as one unbroken run.
std::vector<std::uint32_t> pixelsOf(const SDL_Surface* s) {
    const auto* p = static_cast<const std::uint32_t*>(s->pixels);
    return {p, p + s->w * s->h};
}

// The cache's folder is a setting of the whole process, so each test points it into its own
// temporary folder and takes it away afterwards.
class PictureDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override { PictureDiskCache::useFolder(dir / "pictures"); }
    // An empty path turns the cache off. This runs before `dir` is destroyed, so the cache no
    // longer points at a folder that is going away.
    void TearDown() override { PictureDiskCache::useFolder({}); }
    // Writes one file through the cache. The expectation does not stop the function, so the
    // surface is freed even when the write fails.
    void keep(std::uint64_t hash, std::uint32_t seed, int w = kW, int h = kH) {
        SDL_Surface* s = patterned(w, h, seed);
        std::string problem;
        EXPECT_TRUE(PictureDiskCache::write(hash, *s, problem)) << problem;
        SDL_FreeSurface(s);
    }
    test::TempFolder dir{"orvo-picture-cache"};
};

TEST_F(PictureDiskCacheTest, KeptPixelsComeBackExactlyAndOnlyUnderTheirContentsAndSize) {
    keep(42, 1);
    SDL_Surface* expected = patterned(kW, kH, 1);
    std::string problem;
    SDL_Surface* read = PictureDiskCache::read(42, kW, kH, problem);
    ASSERT_NE(read, nullptr) << problem;
    EXPECT_EQ(read->format->format, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(pixelsOf(read), pixelsOf(expected));
    SDL_FreeSurface(read);
    SDL_FreeSurface(expected);
    // Each request differs from the kept 42 at 7x5 in one respect: the contents, the sides swapped
    // (35 pixels still), or one pixel more width. `problem` has to stay empty, which tells a plain
    // miss from a refused file.
    for (auto [hash, w, h] : {std::tuple{43ull, kW, kH}, {42ull, kH, kW}, {42ull, kW + 1, kH}}) {
        EXPECT_EQ(PictureDiskCache::read(hash, w, h, problem), nullptr);
        EXPECT_EQ(problem, "") << "a picture not kept is no problem";
    }
    // The file kept above is still in the folder, so this null comes from the cache being off and
    // not from a missing file.
    PictureDiskCache::useFolder({});
    EXPECT_EQ(PictureDiskCache::read(42, kW, kH, problem), nullptr) << "the cache is off without a folder";
}

TEST_F(PictureDiskCacheTest, ADamagedFileIsRefusedByNameAndPlaceAndRemoved) {
    const std::size_t pixelBytes = kW * kH * 4;
    // `damage` edits the file's bytes in memory, and `says` is the text that must follow the
    // file's path in the problem.
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::string says;
    };
    // The edits follow the layout that the messages name: the width at byte 8, the contents hash
    // at 16, the checksum at 24 and the pixels from 32. A cut of 4 bytes leaves 136 of 140. The
    // change at byte 40 falls in the third pixel but is reported at byte 24, where the checksum
    // fails to match.
    const std::vector<Case> cases = {
        {"cut inside the header", [](std::string& b) { b.resize(20); }, "at byte 0: shorter than its 32-byte header"},
        {"another kind of file", [](std::string& b) { b[0] = 'X'; }, "at byte 0: not a picture cache file"},
        {"a header of another size", [](std::string& b) { b[8] = 6; }, "at byte 8: holds 6x5 pixels, not the 7x5"},
        {"other contents", [](std::string& b) { b[16] ^= 1; }, "at byte 16: made from other contents"},
        {"pixels cut short", [](std::string& b) { b.resize(b.size() - 4); },
         "at byte 32: holds " + std::to_string(pixelBytes - 4) + " bytes of pixels, not the " + std::to_string(pixelBytes)},
        {"pixels added", [](std::string& b) { b += "more"; }, "at byte 32: holds more than " + std::to_string(pixelBytes)},
        {"a pixel changed", [](std::string& b) { b[40] ^= 0x10; }, "at byte 24: its pixels do not match their checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept anew for each case, because the refused read of the case before removed the file.
        keep(42, 1);
        const fs::path file = PictureDiskCache::fileFor(42, kW, kH);
        std::string bytes = test::readBytes(file);
        // Stops here unless the file has its 172 bytes, since the edits index into it directly, up
        // to byte 40.
        ASSERT_EQ(bytes.size(), 32 + pixelBytes);
        c.damage(bytes);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the read. Truncating matters for the shortened cases, which would otherwise keep
        // their old tail.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::string problem;
        EXPECT_EQ(PictureDiskCache::read(42, kW, kH, problem), nullptr);
        EXPECT_NE(problem.find("picture cache file " + file.string() + " " + c.says), std::string::npos) << problem;
        EXPECT_NE(problem.find("made again"), std::string::npos) << problem;
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(PictureDiskCacheTest, TheFolderKeepsWithinItsBoundDroppingTheFileUsedLongestAgo) {
    // 172 bytes a file, so the bound of 344 holds exactly two files and a third must push one out.
    const std::uintmax_t fileBytes = 32 + kW * kH * 4;
    PictureDiskCache::useFolder(dir / "pictures", 2 * fileBytes);
    keep(1, 1);
    keep(2, 2);
    const auto now = fs::file_time_type::clock::now();
    // The age of a file is its last write time. The times are set by hand, hours apart, because
    // two files written in quick succession could carry the same time.
    fs::last_write_time(PictureDiskCache::fileFor(1, kW, kH), now - std::chrono::hours(2));
    fs::last_write_time(PictureDiskCache::fileFor(2, kW, kH), now - std::chrono::hours(1));
    std::string problem;
    // The read has to renew the file's time. Without that, file 1 at two hours old would be the
    // one dropped below, instead of file 2 at one hour.
    SDL_FreeSurface(PictureDiskCache::read(1, kW, kH, problem));  // used again: now the newest
    // The write itself brings the folder back within its bound; no separate call trims it.
    keep(3, 3);
    EXPECT_TRUE(fs::exists(PictureDiskCache::fileFor(1, kW, kH)));
    EXPECT_FALSE(fs::exists(PictureDiskCache::fileFor(2, kW, kH)));
    EXPECT_TRUE(fs::exists(PictureDiskCache::fileFor(3, kW, kH)));
}

// 80 x 40: the left half gold, the right half blue, a red square in the top-left corner.
const char* kMarked = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">)"
                      R"(<rect width="80" height="40" fill="#2040c0"/><rect width="40" height="40" fill="#e0a010"/>)"
                      R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";

// A run's texture cache drawing into a surface in software, with the pictures of `root`.
class CachedDrawing : public PictureDiskCacheTest {
protected:
    // The base goes first, so that the disk cache has its folder before anything is drawn. The
    // resource root and the log sink are shared by the whole process, so the old ones are saved
    // here and put back in TearDown.
    void SetUp() override {
        PictureDiskCacheTest::SetUp();
        oldRoot = Resources::root();
        fs::create_directories(dir / "res" / "probe");
        std::ofstream(dir / "res" / "probe" / "marked.svg") << kMarked;
        Resources::setRoot(dir / "res");
        target = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        // The software renderer draws straight into the memory of `target`, where the drawn pixels
        // are later read. The 200x100 surface has room for the 120x60 picture.
        sdl = SDL_CreateSoftwareRenderer(target);
        // Gathers warnings and errors but not Info lines. The sink holds `this`, so it must be
        // replaced before the fixture dies.
        oldSink = Debug::setSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) logged += std::string(line) + "\n";
        });
    }
    // The renderer goes before the surface it draws into. The resource cache is cleared after the
    // root is restored, so no later test meets a picture of this folder.
    void TearDown() override {
        Debug::setSink(oldSink);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        Resources::setRoot(oldRoot);
        Resources::clearCache();
        PictureDiskCacheTest::TearDown();
    }
    // The picture drawn at 120 x 60 by a fresh run's cache, as RGBA words.
    std::vector<std::uint32_t> drawnByANewRun() {
        // Clearing the loaded pictures and starting an empty TextureCache leaves the disk as the
        // only carrier between two calls, as between two runs.
        Resources::clearCache();
        TextureCache cache(sdl);
        const TextureCache::Entry e = cache.picture("probe/marked", 120, 60);
        EXPECT_EQ(e.width, 120);
        // Cleared to transparent black, so nothing of an earlier call's drawing is left in the
        // result.
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        // Without blending, the texture's words, alpha included, land in the target unmixed and
        // can be compared exactly.
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect box{0, 0, e.width, e.height};
        SDL_RenderCopy(sdl, e.texture, nullptr, &box);
        std::vector<std::uint32_t> out;
        // Rows are found by pitch, because the target is wider than the picture: each row has 200
        // pixels, of which the first 120 are taken.
        for (int y = 0; y < e.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch);
            out.insert(out.end(), row, row + e.width);
        }
        return out;
    }
    // Works out the file's name from the picture's contents and the drawn size, so the 120 and 60
    // must match those in drawnByANewRun().
    fs::path keptFile() const { return PictureDiskCache::fileFor(Resources::picture("probe/marked")->contentHash(), 120, 60); }

    fs::path oldRoot;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    Debug::Sink oldSink;
    std::string logged;
};

TEST_F(CachedDrawing, APictureMadeOnceIsKeptAndADamagedCopyIsMadeAgainNotTrusted) {
    const std::vector<std::uint32_t> first = drawnByANewRun();
    ASSERT_TRUE(fs::exists(keptFile()));
    EXPECT_EQ(drawnByANewRun(), first) << "read back from the kept file";

    // One byte of the kept pixels changed: the copy is refused, and the picture made and kept again.
    std::string bytes = test::readBytes(keptFile());
    // Byte 100 lies past the 32-byte header, among the pixels, so the checksum at byte 24 is what
    // refuses the file.
    bytes[100] ^= 0x7f;
    std::ofstream(keptFile(), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(drawnByANewRun(), first) << logged;
    EXPECT_NE(logged.find("picture cache file " + keptFile().string() + " at byte 24"), std::string::npos) << logged;
    EXPECT_EQ(test::readBytes(keptFile()).size(), bytes.size()) << "made again and kept again";
    // `bytes` still holds the damaged copy, so a difference shows that the file was written again.
    EXPECT_NE(test::readBytes(keptFile()), bytes);
}

} // namespace
