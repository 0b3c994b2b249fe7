#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace orvo {

// Text layouts kept from frame to frame. Laying text out measures every word with the font,
// which costs far more than drawing the same lines again; most texts do not change between frames.
class TextLayoutCache {
public:
    // The layout of the runs at this font pixel size and drawing scale; measured only when new.
    // The reference holds until the next nextFrame().
    const TextLayoutResult& layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options, int pixelSize,
                                   float scale, const TextMeasure& measure);

    // Starts a frame; lets go of layouts not used in the last frames.
    void nextFrame();
    std::size_t size() const { return layouts_.size(); }

private:
    struct Entry {
        TextLayoutResult layout;
        std::int64_t lastUsed = 0;
    };

    std::unordered_map<std::string, Entry> layouts_;
    std::string key_;  // reused, so a lookup does not allocate
    std::int64_t frame_ = 0;
};

} // namespace orvo
