#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace orvo {

// Textures made for one renderer: pictures by name and drawn size, and rendered strings.
// Whatever was not used for a while is let go, so changing texts and sizes do not pile up.
class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The picture drawn about pixelWidth x pixelHeight on screen; natural size in width/height.
    // Null texture when the picture is missing.
    Entry picture(const std::string& name, int pixelWidth, int pixelHeight);
    // A round white dot fading to its edge, for particles without a picture.
    SDL_Texture* softDot();
    // The string in white, to be tinted when drawn.
    Entry text(TTF_Font* font, const std::string& text, bool bold, int pixelSize);

    // Starts a frame; lets go of what has not been used in the last frames.
    void nextFrame();
    std::size_t size() const { return pictures_.size() + texts_.size(); }

private:
    SDL_Renderer* renderer_;
    std::int64_t frame_ = 0;
    SDL_Texture* softDot_ = nullptr;
    std::map<std::tuple<std::string, int, int>, Entry> pictures_;
    std::map<std::tuple<std::string, bool, int>, Entry> texts_;
};

// The size an SVG is rasterised at for a drawn size: rounded up in steps of about a quarter,
// so a picture that grows or shrinks smoothly is not drawn anew every frame.
int rasterStep(int pixels);

} // namespace orvo
