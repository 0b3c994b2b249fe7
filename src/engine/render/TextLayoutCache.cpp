/*
 * Builds a byte key from everything a layout depends on, looks it up and runs layoutText only on a
 * miss; nextFrame advances the clock that ages entries out.
 */
#include "engine/render/TextLayoutCache.h"

#include <cstring>

namespace orvo {
namespace {

constexpr std::int64_t kKeepFrames = 120;

// Appends the raw bytes, so T must be trivially copyable and free of padding, or equal values
// could give different keys.
template <class T> void put(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

} // namespace

const TextLayoutResult& TextLayoutCache::layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                                                int pixelSize, float scale, const TextMeasure& measure) {
    key_.clear();
    put(key_, pixelSize);
    put(key_, scale);
    put(key_, options.boxWidth);
    put(key_, options.boxHeight);
    put(key_, options.alignment);
    put(key_, options.wrap);
    put(key_, options.breakWords);
    put(key_, options.lineSpacing);
    for (const TextRun& run : runs) {
        put(key_, run.color);
        put(key_, run.bold);
        put(key_, run.text.size());  // the length keeps run boundaries apart
        key_ += run.text;
    }
    auto it = layouts_.find(key_);
    // measure is not in the key: it must measure alike whenever the keyed values are equal.
    if (it == layouts_.end()) it = layouts_.emplace(key_, Entry{layoutText(runs, options, measure), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.layout;
}

void TextLayoutCache::nextFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    // Swept every 30th frame, so a layout last used in frame 0 survives frame 120 and goes at 150.
    std::erase_if(layouts_, [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

} // namespace orvo
