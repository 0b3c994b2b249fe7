#pragma once
#include <cstdint>
#include <unordered_map>

namespace orvo {

// Font sizes for texts whose size keeps changing, like a word popping up. While a text's pixel
// size changes from frame to frame, and for a little while after, it is rendered at a few sizes
// about a tenth apart and scaled when drawn, instead of opening a font and rendering the string
// anew at every size on the way.
class FontSizeSteps {
public:
    // The pixel size to render this text at this frame; text is any stable identity of it.
    int size(const void* text, int pixelSize);
    // Starts a frame; forgets texts not drawn for a while.
    void nextFrame();

private:
    struct Track {
        int last = 0;
        std::int64_t seen = 0, changed = 0;
    };
    std::unordered_map<const void*, Track> tracks_;
    std::int64_t frame_ = 0;
};

// The smallest of the stepped sizes at or above pixelSize.
int fontStep(int pixelSize);

} // namespace orvo
