#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL_rect.h>

#include "engine/render/PixelOps.h"
#include "engine/ui/Geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace orvo {

class Picture;

// Textures made for one renderer: pictures by name and drawn size, and rendered strings.
// Whatever was not used for a while is let go, so changing texts and sizes do not pile up; large
// pictures, costly to make again, are kept for longer.
//
// SDL's software renderer copies a picture quickly only at its own size and untinted; scaling or
// tinting while copying costs several times more per pixel. For it the cache keeps each texture's
// pixels and makes tinted or resized copies of its own, reused from frame to frame.
class TextureCache {
public:
    struct Slot;
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the texture's pixels
        bool opaque = false;        // every pixel fully covers what is below
        Coverage coverage;          // where it is transparent, in the texture's pixels
        Slot* slot = nullptr;
    };
    // What to copy for one drawing: the texture, the part of it, and how.
    struct Prepared {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        bool opaque = false;    // may overwrite what is below
        bool modulate = false;  // the tint still has to be applied by the copy
        // split: the copy takes the source pixel for pixel at full alpha, and visible and core
        // (source pixels, see Coverage) say where it has to blend.
        bool split = false;
        SDL_Rect visible{}, core{};
    };

    // A picture's pixels as made, on whichever thread: RGBA32, where it is transparent, or what went wrong.
    struct Made {
        SDL_Surface* surface = nullptr;
        Coverage coverage;
        std::string problem;
        std::string note;  // a copy kept on disk was refused or could not be written: a warning
    };

    explicit TextureCache(SDL_Renderer* renderer);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The picture for a box of pixelWidth x pixelHeight on screen, mirrored as asked, made at the
    // box's own size (an SVG rasterised for it, anything else resampled). While its size changes
    // from frame to frame, and for a while after, or always when it is not steady (particles), it
    // comes from a few stepped sizes instead (an SVG) or at its natural size (anything else).
    // Null texture when the picture is missing.
    Entry picture(const std::string& name, int pixelWidth, int pixelHeight, bool flipX = false, bool flipY = false,
                  bool steady = true);
    // Starts making the picture for such a box in the background, so that drawing it later finds it
    // ready, and keeps it while it is asked for or drawn in every frame. Asked for every frame until
    // it is made: one picture is made at a time, and a finished one becomes a texture at the start
    // of a later frame.
    void keepReady(const std::string& name, int pixelWidth, int pixelHeight, bool flipX = false, bool flipY = false);
    // True when the picture for such a box is made (not only on its way).
    bool isReady(const std::string& name, int pixelWidth, int pixelHeight, bool flipX = false, bool flipY = false) const;

    // A round white dot fading to its edge, for particles without a picture.
    Entry softDot();
    // The string in white, to be tinted when drawn.
    Entry text(TTF_Font* font, const std::string& text, bool bold, int pixelSize);

    // The source part of the entry drawn into a w x h box in the tint (r, g, b, a).
    Prepared prepare(const Entry& entry, const SDL_Rect& source, int w, int h, const std::uint8_t tint[4]);

    // Software renderer only: the part `within` (texture pixels) of the entry seen through
    // pictureFromScreen (screen pixels to texture pixels) in the screen box, tinted, in a texture
    // kept for one copy at a time. This is how a turned, sheared or scaled picture is drawn there
    // without SDL's slow paths. Null texture elsewhere.
    Prepared transformed(const Entry& entry, const Rect& within, const Affine2& pictureFromScreen, const SDL_Rect& box,
                         const std::uint8_t tint[4]);

    // Starts a frame: takes in one picture made in the background, and lets go of what has not been
    // used in the last frames.
    void nextFrame();
    // How much picture making one frame may hold, in work units (a picture costs its pixels and a
    // fixed part for reading its file); 0 leaves it unbounded. The first picture of a frame is always
    // made; one that does not fit after it is drawn from a texture of it at another size, or not at
    // all, until a later frame makes it. Counted in work, not time, so a run draws the same every time.
    // While bounded, the first frame and a frame that woke a scene make none: setting the drawing up
    // and waking the scene were those frames' work.
    void setWorkPerFrame(std::int64_t units) { workPerFrame_ = units; }
    static std::int64_t workOf(int pixelWidth, int pixelHeight);
    // Caches made from now on are bounded at the browser's work and busy time when this runs in
    // the browser; elsewhere (the desktop, headless runs, tests) every picture is made when drawn.
    static void boundInTheBrowser();
    // A frame already this many seconds old when drawing begins (a sound device opened, a scene
    // woken) makes no picture either, while the work is bounded; 0 never counts the time. At most
    // three frames in a row go without.
    void setBusyFrameSeconds(double seconds) { busyFrameSeconds_ = seconds; }
    // The window's way (off by default, so headless runs and tests draw every picture whole at
    // once): an SVG that is not kept on disk at its drawn size is rasterised in the background, a
    // few at a time, and meanwhile drawn from its small build-time raster (SmallPictures) scaled
    // up; the finished ones replace the small ones at the start of a later frame. A picture with no
    // small raster is still made when first drawn. Natively only: the browser build has no threads.
    void setMakingInBackground(bool on) { background_ = on; }
    // Caches made from now on work the window's way, where there are threads (not in the browser).
    static void makeInTheBackgroundFromNowOn();
    // Pictures drawn in this frame from their small raster while their full one is being made.
    int picturesStandingIn() const { return picturesStandingIn_; }
    // The work spent making pictures in this frame.
    std::int64_t workThisFrame() const { return workThisFrame_; }
    // Pictures asked for in this frame and left for a later one (drawn at another size or not at
    // all, not counting those drawn from their small raster): zero once the frame shows everything
    // it holds.
    int picturesHeldBack() const { return picturesHeldBack_; }
    std::size_t size() const { return pictures_.size() + texts_.size(); }
    // Pictures made so far, drawn or prepared (each size and mirroring counts).
    std::int64_t picturesMade() const { return picturesMade_; }
    bool software() const { return software_; }

private:
    // The sizes a picture was asked for in this frame and in the one before, and when they last changed.
    struct SizeHistory {
        std::int64_t frame = -1;
        std::int64_t changed = 0;
        std::vector<std::pair<int, int>> now, before;
    };
    using PictureKey = std::tuple<std::string, int, int, bool, bool>;
    using TextKey = std::tuple<std::string, bool, int>;
    using SlotPtr = std::unique_ptr<Slot, void (*)(Slot*)>;

    // The size to make the picture at for this box; false when it is on its way to another size.
    bool settledSize(const std::string& name, std::pair<int, int> exact, bool flipX, bool flipY);
    // A texture of the picture made already at about the size, to stand in while it changes size.
    Slot* nearby(const std::string& name, std::pair<int, int> size, bool flipX, bool flipY);
    SlotPtr makeSlot(Made made) const;
    // Software renderer: the slot's texture made with the pixels, and the slot's pixels those of the
    // texture; false when the renderer does not hand them out.
    bool withSharedPixels(Slot& slot, const SDL_Surface& rgba) const;
    static Prepared withCoverage(Prepared p, const Entry& e, int w, int h, const std::uint8_t tint[4]);
    // The picture's slot, from the background when it is on its way there (waiting for it), else made here.
    Slot& makePicture(const Picture& picture, const PictureKey& key);
    Slot& addPicture(const PictureKey& key, Made made);
    // False when making a picture of this size now would take the frame over its work.
    bool fitsThisFrame(const PictureKey& key) const;
    // The picture mirrored from one rasterised in this frame at the same size; no surface when there is none.
    Made mirroredTwin(const PictureKey& key) const;
    void keepForTwin(const PictureKey& key, const Made& made);
    // A picture rasterised here or in the background joins the cache, kept for its mirror.
    Slot& addRasterised(const PictureKey& key, Made made);
    // Takes in a picture made in the background; false when none is finished.
    bool takeFinished();
    // In the background way: the picture read from disk, or its small raster while the full one is
    // made off this thread; null when it is to be made here (no small raster, or its mirror was
    // just made).
    Slot* withoutWaiting(const Picture& picture, const PictureKey& key);
    // The small raster of the picture, mirrored as asked; null when it has none.
    Slot* smallRaster(const Picture& picture, bool flipX, bool flipY);
    bool twinOnItsWay(const PictureKey& key) const;
    Entry use(Slot& slot);
    template <class Map> void evict(Map& map);

    SDL_Renderer* renderer_;
    bool software_ = false;
    std::int64_t frame_ = 0;
    int picturesHeldBack_ = 0;
    SlotPtr softDot_;
    SDL_Texture* scratch_ = nullptr;  // the texture of transformed()
    int scratchW_ = 0, scratchH_ = 0;
    std::map<PictureKey, SlotPtr, std::less<>> pictures_;
    std::map<std::string, SizeHistory, std::less<>> sizes_;
    std::map<TextKey, SlotPtr, std::less<>> texts_;
    std::map<PictureKey, std::future<Made>, std::less<>> making_;
    std::map<PictureKey, SlotPtr, std::less<>> smallRasters_;  // by name and mirroring, size 0
    bool background_ = false;
    int picturesStandingIn_ = 0;
    std::int64_t picturesMade_ = 0;
    std::int64_t workPerFrame_;
    std::int64_t workThisFrame_ = 0;
    std::uint64_t activationsSeen_;
    double busyFrameSeconds_;
    int restingFrames_ = 0;  // busy frames in a row that made no picture
    // SVG pictures rasterised in this frame, by name and size: a mirrored copy asked for next (a
    // scenery continued on both sides) is mirrored from these instead of rasterised again.
    struct Raster {
        SDL_Surface* surface = nullptr;
        bool flipX = false, flipY = false;
        bool owned = true;  // else the pixels of the picture's slot, which lasts the frame
    };
    std::map<std::tuple<std::string, int, int>, Raster, std::less<>> rasterisedThisFrame_;
    void dropRasters();
    std::vector<std::uint32_t> pixels_;
};

// The size an SVG is rasterised at while its drawn size changes: rounded up in steps of about a
// quarter, so a picture that grows or shrinks smoothly is not drawn anew every frame.
int rasterStep(int pixels);

} // namespace orvo
