// The window's way of making pictures: a picture not kept on disk is drawn from its small
// build-time raster while the full one is rasterised in the background, and ends up exactly as a
// picture made when first drawn; one kept on disk, or one without a small raster, is drawn whole
// at once; a cache left in its default way never stands in.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/resources/Picture.h"
#include "engine/resources/PictureDiskCache.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SmallPictures.h"
#include "support/TestSupport.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// 80 x 40: the left half gold, the right half blue, a red square in the top-left corner, so any
// mirroring or a stand-in left in place shows.
const char* kMarked = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">)"
                      R"(<rect width="80" height="40" fill="#2040c0"/><rect width="40" height="40" fill="#e0a010"/>)"
                      R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";
constexpr int kBoxW = 320, kBoxH = 160;

class PictureStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Resources::root();
        fs::create_directories(dir / "res" / "probe");
        for (const char* name : {"a", "b"}) std::ofstream(dir / "res" / "probe" / (std::string(name) + ".svg")) << kMarked;
        Resources::setRoot(dir / "res");
        SmallPictures::useFolder(dir / "small");
        target = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(target);
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        SmallPictures::useFolder({});
        PictureDiskCache::useFolder({});
        Resources::setRoot(oldRoot);
        Resources::clearCache();
    }
    // Writes the small raster of probe/<name> as the build does: the picture rasterised small.
    void makeSmall(const std::string& name) {
        const Picture* p = Resources::picture("probe/" + name);
        ASSERT_NE(p, nullptr);
        const auto [w, h] = SmallPictures::sizeFor(p->width(), p->height());
        std::string problem;
        SDL_Surface* s = p->rasterised(w, h, problem);
        ASSERT_NE(s, nullptr) << problem;
        fs::create_directories(SmallPictures::fileFor(p->name()).parent_path());
        EXPECT_TRUE(PictureDiskCache::writeFile(SmallPictures::fileFor(p->name()), p->contentHash(), *s, problem)) << problem;
        SDL_FreeSurface(s);
    }
    std::unique_ptr<TextureCache> windowCache() {
        auto cache = std::make_unique<TextureCache>(sdl);
        cache->setMakingInBackground(true);
        return cache;
    }
    // Frames go by until the picture comes at the box's size (the background's work is waited for,
    // never timed).
    TextureCache::Entry untilWhole(TextureCache& cache, const std::string& name, bool flipX = false) {
        TextureCache::Entry e;
        for (int frame = 0; frame < 4000; ++frame) {
            cache.nextFrame();
            e = cache.picture(name, kBoxW, kBoxH, flipX);
            if (e.width == kBoxW && e.height == kBoxH) return e;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << name << " never came whole";
        return e;
    }
    // The texture's pixels as RGBA words, copied onto the target at its own size.
    std::vector<Uint32> pixelsOf(const TextureCache::Entry& e) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect box{0, 0, e.width, e.height};
        SDL_RenderCopy(sdl, e.texture, nullptr, &box);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        std::vector<Uint32> out;
        for (int y = 0; y < e.height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch);
            out.insert(out.end(), row, row + e.width);
        }
        return out;
    }
    // The picture as a cache in its default way makes it, when first drawn.
    std::vector<Uint32> madeAtOnce(const std::string& name, bool flipX = false) {
        TextureCache direct(sdl);
        const TextureCache::Entry e = direct.picture(name, kBoxW, kBoxH, flipX);
        EXPECT_EQ(e.width, kBoxW);
        return pixelsOf(e);
    }

    test::TempFolder dir{"orvo-stand-in"};
    fs::path oldRoot;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_F(PictureStandIn, TheSmallRasterStandsInUntilTheFullPictureComesExactlyAsIfMadeAtOnce) {
    makeSmall("a");
    auto cache = windowCache();
    cache->nextFrame();
    const TextureCache::Entry first = cache->picture("probe/a", kBoxW, kBoxH);
    ASSERT_NE(first.texture, nullptr) << "the first frame draws something";
    EXPECT_EQ(first.width, 64);
    EXPECT_EQ(first.height, 32);
    EXPECT_EQ(cache->picturesStandingIn(), 1);
    EXPECT_EQ(cache->picturesHeldBack(), 0) << "a picture drawn from its small raster is drawn";

    const TextureCache::Entry whole = untilWhole(*cache, "probe/a");
    EXPECT_EQ(cache->picturesStandingIn(), 0);
    EXPECT_EQ(pixelsOf(whole), madeAtOnce("probe/a"));
}

TEST_F(PictureStandIn, AMirrorAskedForBesideItsPictureStandsInMirroredAndComesExactlyMirrored) {
    makeSmall("a");
    auto cache = windowCache();
    cache->nextFrame();
    EXPECT_EQ(cache->picture("probe/a", kBoxW, kBoxH, false).width, 64);
    const TextureCache::Entry small = cache->picture("probe/a", kBoxW, kBoxH, true);
    ASSERT_EQ(small.width, 64) << "the small raster stands in mirrored too";
    const std::vector<Uint32> shown = pixelsOf(small);
    EXPECT_EQ(shown[63] & 0xffffu, 0x00ffu) << "the red corner on the right";
    EXPECT_EQ(shown[0] & 0xffffu, 0x4020u) << "the blue half on the left";
    EXPECT_EQ(cache->picturesStandingIn(), 2);
    TextureCache::Entry plain, mirror;
    for (int frame = 0; frame < 4000 && (plain.width != kBoxW || mirror.width != kBoxW); ++frame) {
        cache->nextFrame();
        plain = cache->picture("probe/a", kBoxW, kBoxH, false);
        mirror = cache->picture("probe/a", kBoxW, kBoxH, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(mirror.width, kBoxW);
    EXPECT_EQ(pixelsOf(plain), madeAtOnce("probe/a", false));
    EXPECT_EQ(pixelsOf(mirror), madeAtOnce("probe/a", true));
    EXPECT_EQ(cache->picturesMade(), 2) << "the two pictures; their stand-ins are not made pictures";
}

TEST_F(PictureStandIn, APictureKeptOnDiskOrWithoutASmallRasterIsDrawnWholeAtOnce) {
    PictureDiskCache::useFolder(dir / "kept");
    makeSmall("a");
    const std::vector<Uint32> expected = madeAtOnce("probe/a");  // and now kept on disk
    ASSERT_TRUE(fs::exists(PictureDiskCache::fileFor(Resources::picture("probe/a")->contentHash(), kBoxW, kBoxH)));
    auto cache = windowCache();
    cache->nextFrame();
    const TextureCache::Entry kept = cache->picture("probe/a", kBoxW, kBoxH);
    EXPECT_EQ(kept.width, kBoxW) << "read from disk, not stood in for";
    EXPECT_EQ(pixelsOf(kept), expected);
    const TextureCache::Entry noSmall = cache->picture("probe/b", kBoxW, kBoxH);
    EXPECT_EQ(noSmall.width, kBoxW) << "without a small raster it is made when first drawn";
    EXPECT_EQ(cache->picturesStandingIn(), 0);
}

TEST_F(PictureStandIn, ASmallRasterOfOtherContentsIsRefusedByNameAndThePictureMadeAtOnce) {
    makeSmall("a");
    std::ofstream(dir / "res" / "probe" / "a.svg", std::ios::app) << "<!-- changed -->";
    Resources::clearCache();
    test::LogCapture log;
    auto cache = windowCache();
    cache->nextFrame();
    EXPECT_EQ(cache->picture("probe/a", kBoxW, kBoxH).width, kBoxW);
    const std::string file = SmallPictures::fileFor("probe/a").string();
    EXPECT_EQ(log.count("picture cache file " + file + " at byte 16: made from other contents"), 1);
}

TEST_F(PictureStandIn, ACacheInItsDefaultWayNeverStandsIn) {
    makeSmall("a");
    TextureCache cache(sdl);
    cache.nextFrame();
    const TextureCache::Entry e = cache.picture("probe/a", kBoxW, kBoxH);
    EXPECT_EQ(e.width, kBoxW);
    EXPECT_EQ(cache.picturesStandingIn(), 0);
}

} // namespace
