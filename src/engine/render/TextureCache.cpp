#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/render/PixelOps.h"
#include "engine/resources/Picture.h"
#include "engine/resources/PictureDiskCache.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SmallPictures.h"

namespace orvo {

struct TextureCache::Slot {
    // A tinted or resized copy for the software renderer. w and h are the part now filled, while
    // the capacity is the texture's real size, so a smaller copy can reuse a larger texture.
    struct Variant {
        int w = 0, h = 0;
        std::array<std::uint8_t, 4> tint{};
        SDL_Texture* texture = nullptr;
        int capacityW = 0, capacityH = 0;
        std::int64_t lastUsed = 0;
    };

    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Coverage coverage;
    // RGBA32, for the software renderer's own copies: the texture's own pixels, not a copy of them.
    SDL_Surface* pixels = nullptr;
    std::vector<Variant> variants;
    std::int64_t lastUsed = 0;
    // A small raster shown for a few frames only: scaled by the copy, never made anew at the box's size.
    bool standsIn = false;

    ~Slot() {
        SDL_FreeSurface(pixels);
        for (Variant& v : variants)
            if (v.texture) SDL_DestroyTexture(v.texture);
        if (texture) SDL_DestroyTexture(texture);
    }
};

namespace {

constexpr std::int64_t kKeepFrames = 120;
// A large picture takes tens of milliseconds to rasterise, so one shown now and then (a panel, a
// figure) is kept for about half a minute of frames after its last use.
constexpr std::int64_t kLargePixels = 400 * 400;
constexpr std::int64_t kKeepLargeFrames = 1800;
constexpr int kLargest = 4096;
// Reading and parsing a picture's file, in pixels' worth of work.
constexpr std::int64_t kWorkPerPicture = 20000;
// The browser has no thread to make pictures on: a scene's first frame made all of them at once
// (a battle's 255 ms). About 20 ms of rasterising at a phone's speed per frame, beyond the first.
constexpr std::int64_t kBrowserWorkPerFrame = 450000;
// What a frame may have spent before drawing and still rasterise a picture (at most ~45 ms) in it.
constexpr double kBrowserBusyFrameSeconds = 0.025;
bool boundedFromNowOn = false;
bool inTheBackgroundFromNowOn = false;
constexpr int kMostRestingFrames = 3;
constexpr std::size_t kVariants = 3;  // tints or sizes of one texture in use at once
// Pictures rasterised in the background at once in the window's way: a first frame's pictures
// come in parallel, while the game's own thread and the display keep a core each.
const std::size_t kBackgroundMakers = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
constexpr std::int64_t kSettleFrames = 20;
const double kNearby = std::log(1.25);  // how far off a stand-in's size may be, either way

// The header only declares Slot, so a SlotPtr carries this function as its deleter; every SlotPtr
// has to be given it when constructed.
void destroySlot(TextureCache::Slot* s) { delete s; }

bool contains(const std::vector<std::pair<int, int>>& sizes, std::pair<int, int> size) {
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

// Both sides within the largest texture, keeping the aspect.
std::pair<int, int> capped(double w, double h) {
    // 8192x100 becomes 4096x50. The small amount taken off before rounding up keeps floating-point
    // noise from turning an exact 50 into 51.
    const double longer = std::max(w, h);
    const double k = longer > kLargest ? kLargest / longer : 1.0;
    return {std::max(1, static_cast<int>(std::ceil(w * k - 1e-6))), std::max(1, static_cast<int>(std::ceil(h * k - 1e-6)))};
}

// The pitch counts bytes and may include padding, so the row is found in bytes before the cast to
// pixels.
const Uint32* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// The top-left w x h of a 32-bit surface, mirrored as asked, in a surface of its own.
SDL_Surface* mirroredPart(const SDL_Surface* s, int w, int h, bool flipX, bool flipY) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        // Mirrors within the h rows being copied, not the surface's full height, so a row being
        // cut off at the bottom does not come back at the top.
        const Uint32* from = row(s, flipY ? h - 1 - y : y);
        Uint32* to = const_cast<Uint32*>(row(out, y));
        if (flipX) std::reverse_copy(from, from + w, to);
        else std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
    }
    return out;
}

// The picture as RGBA32 at exactly w x h (its own size when w is 0), mirrored as asked. The
// rasteriser rounds sizes up, which can leave an empty last row or column: that is cut off.
SDL_Surface* fitted(SDL_Surface* src, int w, int h, bool flipX, bool flipY) {
    if (!src) return nullptr;
    // The result is a new surface for the caller to free, and src stays with its owner, because
    // Picture keeps its natural surface for later sizes.
    SDL_Surface* converted =
        src->format->format == SDL_PIXELFORMAT_RGBA32 ? nullptr : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    const SDL_Surface* s = converted ? converted : src;
    SDL_Surface* out = nullptr;
    if (w <= 0 || h <= 0) {
        out = mirroredPart(s, s->w, s->h, flipX, flipY);
    } else if (s->w >= w && s->w <= w + 1 && s->h >= h && s->h <= h + 1) {
        // For 100x50, a surface of 101x51 is cropped rather than resampled, which would blur it
        // for one pixel.
        out = mirroredPart(s, w, h, flipX, flipY);
    } else if (SDL_Surface* r = resampled(s, w, h)) {
        // Without mirroring, out is r itself and must survive; only when a mirrored copy was made
        // is r freed.
        out = flipX || flipY ? mirroredPart(r, w, h, flipX, flipY) : r;
        if (out != r) SDL_FreeSurface(r);
    }
    SDL_FreeSurface(converted);
    return out;
}

// As fitted, for a surface of one's own: kept as it is when it fits already, else let go.
SDL_Surface* fittedOwn(SDL_Surface* own, int w, int h, bool flipX, bool flipY) {
    // Ownership passes in here: the surface comes back unchanged or is freed, so callers must not
    // touch it afterwards.
    if (!own) return nullptr;
    if (own->format->format == SDL_PIXELFORMAT_RGBA32 && own->w == w && own->h == h && !flipX && !flipY) return own;
    SDL_Surface* out = fitted(own, w, h, flipX, flipY);
    SDL_FreeSurface(own);
    return out;
}

TextureCache::Made madeOf(SDL_Surface* rgba) { return {rgba, rgba ? coverageOf(rgba) : Coverage{}, {}, {}}; }

// The picture at exactly `size`, not mirrored: an SVG rasterised, another picture resampled, or
// either read back from the disk, where an earlier run kept it.
SDL_Surface* pixelsAtSize(const Picture& p, std::pair<int, int> size, std::string& problem, std::string& note) {
    const bool worthKeeping = p.isSvg() || size != std::pair{p.width(), p.height()};
    if (worthKeeping)
        if (SDL_Surface* kept = PictureDiskCache::read(p.contentHash(), size.first, size.second, note)) return kept;
    SDL_Surface* made = nullptr;
    if (!p.isSvg()) {
        made = fitted(p.surface(), size.first, size.second, false, false);
    } else {
        // Rasterised to cover the box, so a picture of another shape is only ever shrunk to fit.
        const double k =
            std::max(static_cast<double>(size.first) / p.width(), static_cast<double>(size.second) / p.height());
        const auto [rw, rh] = capped(p.width() * k, p.height() * k);
        made = fittedOwn(p.rasterised(rw, rh, problem), size.first, size.second, false, false);
    }
    std::string unwritten;
    if (made && worthKeeping && !PictureDiskCache::write(p.contentHash(), *made, unwritten))
        note += (note.empty() ? "" : "; ") + unwritten;
    return made;
}

// The picture's pixels at exactly `size` (its own size when 0), mirrored as asked. For an SVG drawn
// at a size this reads only the picture's file and header, so it may run off the game thread.
TextureCache::Made makePixels(const Picture& p, std::pair<int, int> size, bool flipX, bool flipY) {
    if (size.first <= 0) return madeOf(fitted(p.surface(), size.first, size.second, flipX, flipY));
    std::string problem, note;
    SDL_Surface* own = pixelsAtSize(p, size, problem, note);
    TextureCache::Made made = madeOf(flipX || flipY ? fittedOwn(own, size.first, size.second, flipX, flipY) : own);
    made.problem = std::move(problem);
    made.note = std::move(note);
    return made;
}

// The Picture is captured by reference and has to outlive the job; size and mirroring are copied.
std::future<TextureCache::Made> makeInBackground(const Picture& p, std::pair<int, int> size, bool flipX, bool flipY) {
    auto work = [&p, size, flipX, flipY] { return makePixels(p, size, flipX, flipY); };
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, work);  // the browser build has no threads: made when taken in
#else
    // std::async throws when no thread can be started. The deferred job then runs inside get(), on
    // the thread that collects it.
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, work);
    }
#endif
}

} // namespace

namespace {

SDL_Rect overlap(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{};
}

} // namespace

// Where the copy blends, when it copies its source pixel for pixel at full alpha.
TextureCache::Prepared TextureCache::withCoverage(Prepared p, const Entry& e, int w, int h, const std::uint8_t tint[4]) {
    if (p.opaque || tint[3] != 255 || p.source.w != w || p.source.h != h || e.coverage.width != e.width ||
        e.coverage.height != e.height)
        return p;
    p.visible = overlap(e.coverage.visible, p.source);
    p.core = overlap(e.coverage.core, p.source);
    p.split = true;
    return p;
}

// Sizes are 16 times a power of 1.25, rounded up: 96 to 119 all give 120, since 16 * 1.25^9 is
// 119.2. The 1e-9 keeps an exact step such as 20 from moving on to the next one.
int rasterStep(int pixels) {
    if (pixels <= 16) return 16;
    const double steps = std::ceil(std::log(pixels / 16.0) / std::log(1.25) - 1e-9);
    return std::min(kLargest, static_cast<int>(std::ceil(16.0 * std::pow(1.25, steps))));
}

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), softDot_(nullptr, destroySlot), workPerFrame_(boundedFromNowOn ? kBrowserWorkPerFrame : 0),
      activationsSeen_(SceneManager::activations()), busyFrameSeconds_(boundedFromNowOn ? kBrowserBusyFrameSeconds : 0) {
    background_ = inTheBackgroundFromNowOn;
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() {
    for (auto& [key, job] : making_) SDL_FreeSurface(job.get().surface);
    if (scratch_) SDL_DestroyTexture(scratch_);
    dropRasters();
}

void TextureCache::makeInTheBackgroundFromNowOn() {
#ifndef __EMSCRIPTEN__
    inTheBackgroundFromNowOn = true;
#endif
#ifdef __GLIBC__
    // Pictures are megabytes each and made on several threads. By default glibc raises its mapping
    // threshold to the largest block freed, so later pictures come from the threads' heaps, which
    // keep what they once held: a first start's window ended some 90 MiB above what it draws with.
    // A fixed threshold maps every picture on its own and gives it back when it goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void TextureCache::boundInTheBrowser() {
#ifdef __EMSCRIPTEN__
    boundedFromNowOn = true;
#endif
}

std::int64_t TextureCache::workOf(int pixelWidth, int pixelHeight) {
    return kWorkPerPicture + static_cast<std::int64_t>(std::max(pixelWidth, 1)) * std::max(pixelHeight, 1);
}

bool TextureCache::fitsThisFrame(const PictureKey& key) const {
    if (workPerFrame_ <= 0 || workThisFrame_ == 0) return true;
    return workThisFrame_ + workOf(std::get<1>(key), std::get<2>(key)) <= workPerFrame_;
}

void TextureCache::dropRasters() {
    for (auto& [key, raster] : rasterisedThisFrame_)
        if (raster.owned) SDL_FreeSurface(raster.surface);
    rasterisedThisFrame_.clear();
}

TextureCache::Made TextureCache::mirroredTwin(const PictureKey& key) const {
    const auto& [name, w, h, flipX, flipY] = key;
    auto found = rasterisedThisFrame_.find(std::forward_as_tuple(name, w, h));
    if (found == rasterisedThisFrame_.end()) return {};
    const Raster& r = found->second;
    return madeOf(mirroredPart(r.surface, w, h, r.flipX != flipX, r.flipY != flipY));
}

void TextureCache::keepForTwin(const PictureKey& key, const Made& made) {
    const auto& [name, w, h, flipX, flipY] = key;
    if (!made.surface || w <= 0 || made.surface->w != w || made.surface->h != h) return;
    auto [it, added] = rasterisedThisFrame_.try_emplace(std::make_tuple(name, w, h));
    if (!added) return;
    it->second = {SDL_DuplicateSurface(made.surface), flipX, flipY, true};
    if (!it->second.surface) rasterisedThisFrame_.erase(it);
}

TextureCache::Slot& TextureCache::addRasterised(const PictureKey& key, Made made) {
    // The software renderer's slot keeps the pixels anyway: the mirror is made from those.
    if (software_) {
        Slot& slot = addPicture(key, std::move(made));
        const auto& [name, w, h, flipX, flipY] = key;
        if (slot.pixels && w > 0 && slot.pixels->w == w && slot.pixels->h == h)
            rasterisedThisFrame_.try_emplace(std::make_tuple(name, w, h), Raster{slot.pixels, flipX, flipY, false});
        return slot;
    }
    keepForTwin(key, made);
    return addPicture(key, std::move(made));
}

// Large means at least 160000 pixels, so 500x320 already counts. A slot whose texture failed has
// size 0x0 and ages as a small one.
template <class Map> void TextureCache::evict(Map& map) {
    std::erase_if(map, [&](const auto& item) {
        const Slot& s = *item.second;
        const bool large = static_cast<std::int64_t>(s.width) * s.height >= kLargePixels;
        return frame_ - s.lastUsed > (large ? kKeepLargeFrames : kKeepFrames);
    });
}

void TextureCache::nextFrame() {
    ++frame_;
    workThisFrame_ = 0;
    picturesHeldBack_ = 0;
    picturesStandingIn_ = 0;
    dropRasters();
    const std::uint64_t activations = SceneManager::activations();
    // The first frame sets the drawing itself up (the context, its shaders); it makes no picture either.
    // A few busy frames in a row at most, so pictures still come while every frame runs long.
    const bool busy = activations != activationsSeen_ || frame_ == 1 ||
                      (busyFrameSeconds_ > 0 && SceneManager::secondsIntoFrame() > busyFrameSeconds_);
    activationsSeen_ = activations;
    restingFrames_ = busy && workPerFrame_ > 0 && restingFrames_ < kMostRestingFrames ? restingFrames_ + 1 : 0;
    if (restingFrames_ > 0) workThisFrame_ = workPerFrame_;
    if (workPerFrame_ <= 0 || workThisFrame_ < workPerFrame_) takeFinished();
    if (frame_ % 30 != 0) return;
    evict(pictures_);
    evict(texts_);
    evict(smallRasters_);
    std::erase_if(sizes_, [&](const auto& item) { return frame_ - item.second.frame > kKeepFrames; });
}

// Compares this frame's sizes with the previous frame's, per name, so a picture drawn at two sizes
// in every frame still counts as settled. If a new size appears in frame 100, changed becomes 100
// and the size is settled from frame 120, provided nothing changes meanwhile. A size that is
// already made is accepted at once.
bool TextureCache::settledSize(const std::string& name, std::pair<int, int> exact, bool flipX, bool flipY) {
    auto found = sizes_.find(name);
    const bool added = found == sizes_.end();
    if (added) found = sizes_.emplace(name, SizeHistory{}).first;
    SizeHistory& history = found->second;
    if (history.frame != frame_) {
        // A new history starts at frame -1, which in frame 0 would pass for the previous frame;
        // the check on added keeps it on the new-on-screen path.
        if (!added && history.frame == frame_ - 1) {
            history.before.swap(history.now);
        } else {
            history.before.clear();
            history.changed = frame_ - kSettleFrames;  // new on screen: drawn exactly at once
        }
        history.now.clear();
        history.frame = frame_;
    }
    // An empty list means the picture was not drawn in the previous frame, so there is nothing to
    // have changed from.
    if (!history.before.empty() && !contains(history.before, exact)) history.changed = frame_;
    if (!contains(history.now, exact)) history.now.push_back(exact);
    // A picture on its way to another size would be rasterised at every step; it waits until
    // the size has held for a while.
    return frame_ - history.changed >= kSettleFrames ||
           pictures_.find(std::forward_as_tuple(name, exact.first, exact.second, flipX, flipY)) != pictures_.end();
}

TextureCache::Slot* TextureCache::nearby(const std::string& name, std::pair<int, int> size, bool flipX, bool flipY) {
    Slot* best = nullptr;
    double bestDistance = 0.0;
    // Keys sort by name first and sizes are not negative, so this starts at the name's first entry
    // and the loop ends when the name changes.
    for (auto it = pictures_.lower_bound(std::forward_as_tuple(name, 0, 0, false, false));
         it != pictures_.end() && std::get<0>(it->first) == name; ++it) {
        const auto& [n, w, h, fx, fy] = it->first;
        if (fx != flipX || fy != flipY || w <= 0 || !it->second->texture) continue;
        // Logarithms make too large and too small comparable. For 100x100, a slot of 110x100 is
        // 0.095 away and one of 90x100 is 0.105, so the larger wins; each side may be about 80 to
        // 125.
        const double dw = std::log(static_cast<double>(w) / size.first), dh = std::log(static_cast<double>(h) / size.second);
        const double distance = std::fabs(dw) + std::fabs(dh);
        if (std::fabs(dw) > kNearby || std::fabs(dh) > kNearby || (best && distance >= bestDistance)) continue;
        best = it->second.get();
        bestDistance = distance;
    }
    return best;
}

namespace {

// SDL's software renderer keeps a texture's pixels in memory of its own and locking it hands them
// out as they are: the slot's pixels are those, not a second copy of the picture.
bool sharePixels(SDL_Renderer* renderer, const SDL_Surface& rgba, SDL_Texture*& texture, SDL_Surface*& pixels) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, rgba.w, rgba.h);
    void* at = nullptr;
    int pitch = 0;
    Uint32 format = 0;
    if (!texture || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_RGBA32 || SDL_LockTexture(texture, nullptr, &at, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        return false;
    }
    for (int y = 0; y < rgba.h; ++y)
        std::memcpy(static_cast<Uint8*>(at) + static_cast<std::ptrdiff_t>(y) * pitch, row(&rgba, y),
                    static_cast<std::size_t>(rgba.w) * 4);
    SDL_UnlockTexture(texture);
    pixels = SDL_CreateRGBSurfaceWithFormatFrom(at, rgba.w, rgba.h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    if (pixels) return true;
    SDL_DestroyTexture(texture);
    texture = nullptr;
    return false;
}

} // namespace

bool TextureCache::withSharedPixels(Slot& slot, const SDL_Surface& rgba) const {
    if (!sharePixels(renderer_, rgba, slot.texture, slot.pixels)) return false;
    SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    slot.width = rgba.w;
    slot.height = rgba.h;
    return true;
}

TextureCache::SlotPtr TextureCache::makeSlot(Made made) const {
    SlotPtr slot(new Slot, destroySlot);
    slot->lastUsed = frame_;
    SDL_Surface* rgba = made.surface;
    if (!rgba) return slot;
    if (software_ && withSharedPixels(*slot, *rgba)) {
        slot->coverage = made.coverage;
        SDL_FreeSurface(rgba);
        return slot;
    }
    slot->texture = SDL_CreateTextureFromSurface(renderer_, rgba);
    if (slot->texture) {
        SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_BLEND);
        slot->width = rgba->w;
        slot->height = rgba->h;
        slot->coverage = made.coverage;
    }
    if (software_ && slot->texture) slot->pixels = rgba;
    else SDL_FreeSurface(rgba);
    return slot;
}

TextureCache::Slot& TextureCache::addPicture(const PictureKey& key, Made made) {
    if (!made.problem.empty()) Debug::logError("picture '" + std::get<0>(key) + "' " + made.problem);
    if (!made.note.empty()) Debug::logWarning("picture '" + std::get<0>(key) + "': " + made.note);
    ++picturesMade_;
    workThisFrame_ += workOf(std::get<1>(key), std::get<2>(key));
    auto [it, added] = pictures_.try_emplace(key, nullptr, destroySlot);
    if (added) it->second = makeSlot(std::move(made));
    else SDL_FreeSurface(made.surface);
    return *it->second;
}

TextureCache::Slot& TextureCache::makePicture(const Picture& picture, const PictureKey& key) {
    if (auto job = making_.find(key); job != making_.end()) {
        Made made = job->second.get();
        making_.erase(job);
        return addRasterised(key, std::move(made));
    }
    const auto& [name, w, h, flipX, flipY] = key;
    if (picture.isSvg()) {
        if (Made twin = mirroredTwin(key); twin.surface) {
            ++picturesMade_;
            return *pictures_.try_emplace(key, makeSlot(std::move(twin))).first->second;
        }
    }
    Made made = makePixels(picture, {w, h}, flipX, flipY);
    if (picture.isSvg()) return addRasterised(key, std::move(made));
    return addPicture(key, std::move(made));
}

bool TextureCache::takeFinished() {
    bool took = false;
    for (auto job = making_.begin(); job != making_.end();) {
        if (job->second.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
            ++job;
            continue;
        }
        const PictureKey key = job->first;
        Made made = job->second.get();
        job = making_.erase(job);
        addRasterised(key, std::move(made));
        took = true;
        if (!background_) break;  // one a frame; the window's way takes in whatever is done
    }
    return took;
}

bool TextureCache::twinOnItsWay(const PictureKey& key) const {
    const auto& [name, w, h, flipX, flipY] = key;
    for (auto it = making_.lower_bound(std::forward_as_tuple(name, w, h, false, false));
         it != making_.end() && std::get<0>(it->first) == name && std::get<1>(it->first) == w &&
         std::get<2>(it->first) == h;
         ++it)
        if (it->first != key) return true;
    return false;
}

TextureCache::Slot* TextureCache::smallRaster(const Picture& picture, bool flipX, bool flipY) {
    const PictureKey key{picture.name(), 0, 0, flipX, flipY};
    auto it = smallRasters_.find(key);
    if (it == smallRasters_.end()) {
        std::string problem;
        SDL_Surface* small = SmallPictures::read(picture, problem);
        if (!problem.empty()) Debug::logWarning("picture '" + picture.name() + "': " + problem);
        it = smallRasters_.try_emplace(key, makeSlot(madeOf(fittedOwn(small, small ? small->w : 0,
                                                                      small ? small->h : 0, flipX, flipY))))
                 .first;
        it->second->standsIn = true;
    }
    it->second->lastUsed = frame_;
    return it->second->texture ? it->second.get() : nullptr;
}

TextureCache::Slot* TextureCache::withoutWaiting(const Picture& picture, const PictureKey& key) {
    const auto& [name, w, h, flipX, flipY] = key;
    if (w <= 0 || rasterisedThisFrame_.contains(std::forward_as_tuple(name, w, h))) return nullptr;
    Slot* small = smallRaster(picture, flipX, flipY);
    if (!small) return nullptr;
    if (!making_.contains(key)) {
        // Kept on disk: read at once, as quick as a copy.
        std::string note;
        if (SDL_Surface* kept = PictureDiskCache::read(picture.contentHash(), w, h, note))
            return &addRasterised(key, madeOf(flipX || flipY ? fittedOwn(kept, w, h, flipX, flipY) : kept));
        if (!note.empty()) Debug::logWarning("picture '" + name + "': " + note);
        // Its mirror on its way is mirrored when it comes, not rasterised a second time.
        if (making_.size() < kBackgroundMakers && !twinOnItsWay(key))
            making_.emplace(key, makeInBackground(picture, {w, h}, flipX, flipY));
    }
    ++picturesStandingIn_;
    return small;
}

void TextureCache::keepReady(const std::string& name, int pixelWidth, int pixelHeight, bool flipX, bool flipY) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    const Picture* p = Resources::picture(name);
    if (!p || p->width() <= 0 || p->height() <= 0) return;
    const auto [w, h] = capped(pixelWidth, pixelHeight);
    if (auto it = pictures_.find(std::forward_as_tuple(name, w, h, flipX, flipY)); it != pictures_.end()) {
        it->second->lastUsed = frame_;
        return;
    }
    PictureKey key{name, w, h, flipX, flipY};
    if (rasterisedThisFrame_.contains(std::forward_as_tuple(name, w, h)) && !making_.contains(key)) {
        makePicture(*p, key);  // the mirror of one just made
        return;
    }
    // One picture at a time is made in the background, so the game's own thread keeps its core; the
    // others are asked for again next frame. Only an SVG is rasterised there; anything else is
    // decoded once and resampled here.
    if (!making_.empty()) return;
    if (p->isSvg()) making_.emplace(std::move(key), makeInBackground(*p, {w, h}, flipX, flipY));
    else if (fitsThisFrame(key)) makePicture(*p, key);
}

// A slot without a texture counts too, so a picture that could not be made does not keep a caller
// waiting. Asking does not extend the slot's life.
bool TextureCache::isReady(const std::string& name, int pixelWidth, int pixelHeight, bool flipX, bool flipY) const {
    const auto [w, h] = capped(pixelWidth, pixelHeight);
    return pictures_.find(std::forward_as_tuple(name, w, h, flipX, flipY)) != pictures_.end();
}

TextureCache::Entry TextureCache::use(Slot& slot) {
    slot.lastUsed = frame_;
    return {slot.texture, slot.width, slot.height, slot.coverage.opaque(), slot.coverage, &slot};
}

TextureCache::Entry TextureCache::picture(const std::string& name, int pixelWidth, int pixelHeight, bool flipX,
                                          bool flipY, bool steady) {
    const Picture* p = Resources::picture(name);
    if (!p || p->width() <= 0 || p->height() <= 0) return {};
    std::pair<int, int> size{0, 0};
    if (pixelWidth > 0 && pixelHeight > 0) {
        size = capped(pixelWidth, pixelHeight);
        if (!steady || !settledSize(name, size, flipX, flipY)) {
            if (Slot* standIn = nearby(name, size, flipX, flipY)) return use(*standIn);
            // Steps of about a quarter on each side, so a changing size is rasterised a few times only.
            size = p->isSvg() ? capped(rasterStep(size.first), rasterStep(size.second)) : std::pair<int, int>{0, 0};
        }
    }
    auto it = pictures_.find(std::forward_as_tuple(name, size.first, size.second, flipX, flipY));
    if (it != pictures_.end()) return use(*it->second);
    PictureKey key{name, size.first, size.second, flipX, flipY};
    // A mirror of a picture rasterised in this frame costs a copy, so it is made however busy the frame is.
    if (!fitsThisFrame(key) && !rasterisedThisFrame_.contains(std::forward_as_tuple(name, size.first, size.second))) {
        ++picturesHeldBack_;
        if (Slot* standIn = nearby(name, size, flipX, flipY)) return use(*standIn);
        return {};
    }
    if (background_ && p->isSvg())
        if (Slot* shown = withoutWaiting(*p, key)) return use(*shown);
    return use(makePicture(*p, key));
}

TextureCache::Entry TextureCache::softDot() {
    // The dot is held outside the maps, so evict() does not reach it and it is built once.
    if (softDot_) return use(*softDot_);
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres are mapped to -1..1. Alpha falls with the square of the remaining
            // distance: halfway out it is 0.25 * 255, rounded to 64, and the corners are clamped
            // to 0.
            const double dx = (x + 0.5) / kSize * 2.0 - 1.0, dy = (y + 0.5) / kSize * 2.0 - 1.0;
            const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy));
            const double a = (1.0 - d) * (1.0 - d);
            auto* r = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
            r[x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255.0)));
        }
    softDot_ = makeSlot(madeOf(s));
    return use(*softDot_);
}

// The font is not part of the key, so one combination of bold and pixel size must stand for one
// font.
TextureCache::Entry TextureCache::text(TTF_Font* font, const std::string& s, bool bold, int pixelSize) {
    if (!font || s.empty()) return {};
    auto it = texts_.find(std::forward_as_tuple(s, bold, pixelSize));
    if (it == texts_.end()) {
        SDL_Surface* rgba = nullptr;
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255})) {
            rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface);
        }
        it = texts_.emplace(TextKey{s, bold, pixelSize}, makeSlot(madeOf(rgba))).first;
    }
    return use(*it->second);
}

TextureCache::Prepared TextureCache::prepare(const Entry& e, const SDL_Rect& source, int w, int h,
                                             const std::uint8_t tint[4]) {
    const bool tinted = (tint[0] & tint[1] & tint[2] & tint[3]) != 255;
    const bool whole = source.x == 0 && source.y == 0 && source.w == e.width && source.h == e.height &&
                       !(e.slot && e.slot->standsIn);
    const bool scaled = source.w != w || source.h != h;
    Prepared plain = withCoverage({e.texture, source, e.opaque && tint[3] == 255, tinted}, e, w, h, tint);
    Slot* slot = e.slot;
    if (!software_ || !slot || !slot->pixels || (!tinted && !scaled) || (!tinted && !whole)) return plain;
    // A part is only tinted here and left to the copy to scale; a whole texture is made at the box's size.
    const int vw = whole ? w : e.width, vh = whole ? h : e.height;
    if (vw <= 0 || vh <= 0 || vw > kLargest || vh > kLargest) return plain;

    const std::array<std::uint8_t, 4> key{tint[0], tint[1], tint[2], tint[3]};
    Slot::Variant* v = nullptr;
    for (Slot::Variant& candidate : slot->variants)
        if (candidate.w == vw && candidate.h == vh && candidate.tint == key) v = &candidate;
    if (!v) {
        if (slot->variants.size() < kVariants) slot->variants.emplace_back();
        v = &*std::min_element(slot->variants.begin(), slot->variants.end(),
                               [](const Slot::Variant& a, const Slot::Variant& b) { return a.lastUsed < b.lastUsed; });
        if (!v->texture || v->capacityW < vw || v->capacityH < vh) {
            if (v->texture) SDL_DestroyTexture(v->texture);
            v->capacityW = std::max(vw, e.width);
            v->capacityH = std::max(vh, e.height);
            v->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, v->capacityW,
                                           v->capacityH);
            if (!v->texture) {
                v->w = v->h = 0;
                return plain;
            }
            SDL_SetTextureBlendMode(v->texture, SDL_BLENDMODE_BLEND);
        }
        stretchTinted(slot->pixels, vw, vh, tint, pixels_);
        const SDL_Rect area{0, 0, vw, vh};
        SDL_UpdateTexture(v->texture, &area, pixels_.data(), vw * 4);
        v->w = vw;
        v->h = vh;
        v->tint = key;
    }
    v->lastUsed = frame_;
    const Prepared made{v->texture, whole ? SDL_Rect{0, 0, vw, vh} : source, e.opaque && tint[3] == 255, false};
    // A copy made at the picture's own size keeps its pixels where they were.
    return vw == e.width && vh == e.height ? withCoverage(made, e, w, h, tint) : made;
}

TextureCache::Prepared TextureCache::transformed(const Entry& e, const Rect& within, const Affine2& pictureFromScreen,
                                                 const SDL_Rect& box, const std::uint8_t tint[4]) {
    if (!software_ || !e.slot || !e.slot->pixels || box.w <= 0 || box.h <= 0) return {};
    if (!scratch_ || scratchW_ < box.w || scratchH_ < box.h) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        // Each side only grows: 300x100 followed by 100x200 gives 300x200, so alternating boxes do
        // not recreate the texture each time.
        scratchW_ = std::max(box.w, scratchW_);
        scratchH_ = std::max(box.h, scratchH_);
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, scratchW_, scratchH_);
        if (!scratch_) {
            // Forgets the failed size, so a later, smaller box is not held to it.
            scratchW_ = scratchH_ = 0;
            return {};
        }
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    }
    mapTinted(e.slot->pixels, within, pictureFromScreen, box.x, box.y, box.w, box.h, tint, pixels_);
    const SDL_Rect area{0, 0, box.w, box.h};
    SDL_UpdateTexture(scratch_, &area, pixels_.data(), box.w * 4);
    // Not opaque even for an opaque picture, since a turned one leaves corners of the box
    // uncovered.
    return {scratch_, area, false, false};
}

} // namespace orvo
