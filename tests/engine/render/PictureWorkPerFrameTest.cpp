// Picture making spread over frames: a frame makes pictures up to its work, the rest wait for
// later frames (drawn from a texture at another size meanwhile), and a mirrored copy of a picture
// rasterised in the same frame is mirrored instead of rasterised again.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"
#include "support/TestSupport.h"

using namespace orvo;

namespace {

// 80 x 40: the left half gold, the right half blue, a red square in the top-left corner, so any
// mirroring shows.
const char* kMarked = R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40" viewBox="0 0 80 40">)"
                      R"(<rect width="80" height="40" fill="#2040c0"/><rect width="40" height="40" fill="#e0a010"/>)"
                      R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";

class PictureWorkPerFrame : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Resources::root();
        dir = test::newTempFolder("orvo-picture-work");
        std::filesystem::create_directories(dir / "probe");
        for (const char* name : {"a", "b", "c", "d"}) std::ofstream(dir / "probe" / (std::string(name) + ".svg")) << kMarked;
        Resources::setRoot(dir);
        target = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(target);
        cache = std::make_unique<TextureCache>(sdl);
    }
    // A cache bounded to `work` a frame, past its first frame (which makes no picture while bounded).
    std::unique_ptr<TextureCache> startedCache(std::int64_t work) {
        auto started = std::make_unique<TextureCache>(sdl);
        started->setWorkPerFrame(work);
        started->setBusyFrameSeconds(0);
        started->nextFrame();
        return started;
    }
    void TearDown() override {
        cache.reset();
        SceneManager::unloadAll();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        Resources::setRoot(oldRoot);
        Resources::clearCache();
        std::filesystem::remove_all(dir);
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
    static std::vector<Uint32> mirrored(const std::vector<Uint32>& pixels, int w, int h) {
        std::vector<Uint32> out(pixels.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out[y * w + x] = pixels[y * w + (w - 1 - x)];
        return out;
    }

    std::filesystem::path oldRoot, dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<TextureCache> cache;
};

TEST_F(PictureWorkPerFrame, EachFrameMakesWhatFitsItsWorkAndTheRestComeInLaterFrames) {
    const std::int64_t small = TextureCache::workOf(200, 100);
    const struct {
        const char* what;
        std::int64_t work;
        std::vector<std::string> sizes;            // per picture a..d: "s" small, "l" large
        std::vector<std::vector<bool>> drawnPerFrame;  // which pictures have a texture, frame by frame
    } cases[] = {
        {"unbounded: all at once", 0, {"l", "l", "l", "l"}, {{true, true, true, true}}},
        {"two small per frame", 2 * small, {"s", "s", "s", "s"}, {{true, true, false, false}, {true, true, true, true}}},
        {"a first picture over the work is made all the same", small, {"l", "s", "s", "s"},
         {{true, false, false, false}, {true, true, false, false}, {true, true, true, false}, {true, true, true, true}}},
        {"a large one waits while small ones after it fit", 3 * small, {"s", "l", "s", "s"},
         {{true, false, true, true}, {true, true, true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache = startedCache(c.work);
        for (std::size_t frame = 0; frame < c.drawnPerFrame.size(); ++frame) {
            cache->nextFrame();
            std::vector<bool> drawn;
            for (std::size_t i = 0; i < c.sizes.size(); ++i) {
                const int k = c.sizes[i] == "l" ? 2 : 1;
                const std::string name = std::string("probe/") + static_cast<char>('a' + i);
                drawn.push_back(cache->picture(name, 200 * k, 100 * k).texture != nullptr);
            }
            EXPECT_EQ(drawn, c.drawnPerFrame[frame]) << "frame " << frame;
            // What waits is counted, so the page knows a frame that shows everything.
            EXPECT_EQ(cache->picturesHeldBack(), std::count(drawn.begin(), drawn.end(), false)) << "frame " << frame;
            if (c.work > 0 && cache->workThisFrame() > c.work) {
                // Only a frame's first picture may take it over its work.
                EXPECT_EQ(frame, 0u);
                EXPECT_EQ(c.sizes[0], "l");
            }
        }
        EXPECT_EQ(cache->picturesMade(), 4);
    }
}

TEST_F(PictureWorkPerFrame, TheFirstFrameAndFramesBusyBeforeDrawingWaitButNeverMoreThanThreeInARow) {
    using namespace std::chrono_literals;
    const struct {
        const char* what;
        std::int64_t work;
        double busySeconds;
        bool slowFrames;
        std::vector<bool> drawnPerFrame;
    } cases[] = {
        {"unbounded: drawn at once, however busy", 0, 0.005, true, {true}},
        {"bounded: the first frame waits, a quick one draws", TextureCache::workOf(200, 100), 10.0, false, {false, true}},
        {"bounded and busy: three frames wait, the fourth draws", TextureCache::workOf(200, 100), 0.005, true,
         {false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache = std::make_unique<TextureCache>(sdl);
        cache->setWorkPerFrame(c.work);
        cache->setBusyFrameSeconds(c.busySeconds);
        std::vector<bool> drawn;
        for (std::size_t frame = 0; frame < c.drawnPerFrame.size(); ++frame) {
            SceneManager::tick();  // the frame begins
            if (c.slowFrames) std::this_thread::sleep_for(10ms);
            cache->nextFrame();
            drawn.push_back(cache->picture("probe/a", 200, 100).texture != nullptr);
        }
        EXPECT_EQ(drawn, c.drawnPerFrame);
    }
}

TEST_F(PictureWorkPerFrame, TheFrameThatWakesASceneMakesNoPictureWhileTheWorkIsBounded) {
    for (const std::int64_t work : {std::int64_t{0}, TextureCache::workOf(200, 100)}) {
        SCOPED_TRACE(work ? "bounded" : "unbounded");
        cache = startedCache(work);
        SceneManager::setActiveScene(std::make_unique<Scene>("probe"));
        cache->nextFrame();
        const bool drawnAtOnce = cache->picture("probe/a", 200, 100).texture != nullptr;
        EXPECT_EQ(drawnAtOnce, work == 0);
        cache->nextFrame();
        EXPECT_NE(cache->picture("probe/a", 200, 100).texture, nullptr);
        EXPECT_EQ(cache->picturesMade(), 1);
    }
}

TEST_F(PictureWorkPerFrame, APictureWaitingForItsSizeIsDrawnFromItsTextureAtANearbySize) {
    cache = startedCache(TextureCache::workOf(160, 80));
    cache->nextFrame();
    const TextureCache::Entry before = cache->picture("probe/a", 150, 75);
    ASSERT_NE(before.texture, nullptr);
    cache->nextFrame();  // off screen for a frame; it comes back at another size
    cache->nextFrame();
    ASSERT_NE(cache->picture("probe/b", 160, 80).texture, nullptr);  // the frame's work is spent
    const TextureCache::Entry standIn = cache->picture("probe/a", 160, 80);
    EXPECT_EQ(standIn.texture, before.texture);
    EXPECT_EQ(standIn.width, 150);
    cache->nextFrame();
    const TextureCache::Entry exact = cache->picture("probe/a", 160, 80);
    EXPECT_NE(exact.texture, before.texture);
    EXPECT_EQ(exact.width, 160);
}

TEST_F(PictureWorkPerFrame, AMirroredCopyInTheSameFrameIsTheExactMirrorWithoutRasterisingAgain) {
    // The reference: each side rasterised by a cache of its own.
    std::vector<Uint32> reference[2];
    for (bool flip : {false, true}) {
        TextureCache alone(sdl);
        alone.nextFrame();
        reference[flip] = pixelsOf(alone.picture("probe/a", 120, 60, flip));
    }
    ASSERT_EQ(reference[1], mirrored(reference[0], 120, 60)) << "the rasteriser itself is not mirror-exact";
    ASSERT_NE(reference[0], reference[1]);

    for (bool firstFlipped : {false, true}) {
        SCOPED_TRACE(firstFlipped ? "the mirrored side first" : "the plain side first");
        cache = startedCache(1);  // no room for a second rasterising in a frame
        cache->nextFrame();
        const TextureCache::Entry first = cache->picture("probe/a", 120, 60, firstFlipped);
        const TextureCache::Entry second = cache->picture("probe/a", 120, 60, !firstFlipped);
        ASSERT_NE(second.texture, nullptr) << "the mirror waited for another frame";
        EXPECT_EQ(cache->workThisFrame(), TextureCache::workOf(120, 60)) << "rasterised twice";
        EXPECT_EQ(pixelsOf(first), reference[firstFlipped]);
        EXPECT_EQ(pixelsOf(second), reference[!firstFlipped]);
    }
    // A mirror kept ready for later is mirrored at once too, not queued to be rasterised.
    cache = startedCache(1);
    cache->nextFrame();
    ASSERT_NE(cache->picture("probe/a", 120, 60).texture, nullptr);
    cache->keepReady("probe/a", 120, 60, true);
    EXPECT_TRUE(cache->isReady("probe/a", 120, 60, true));
    EXPECT_EQ(pixelsOf(cache->picture("probe/a", 120, 60, true)), reference[1]);
    EXPECT_EQ(cache->workThisFrame(), TextureCache::workOf(120, 60));
    // The rasterised pixels are kept for their own frame only: a mirror asked for later is rasterised.
    cache = std::make_unique<TextureCache>(sdl);
    cache->nextFrame();
    ASSERT_NE(cache->picture("probe/a", 120, 60).texture, nullptr);
    cache->nextFrame();
    EXPECT_EQ(pixelsOf(cache->picture("probe/a", 120, 60, true)), reference[1]);
    EXPECT_EQ(cache->workThisFrame(), TextureCache::workOf(120, 60));
}

} // namespace
