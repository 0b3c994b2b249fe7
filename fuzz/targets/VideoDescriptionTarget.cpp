// video.json text: a clip with sane numbers or an error.
#include "FuzzTargets.h"

#include <cmath>

#include "engine/video/VideoClip.h"

namespace orvo::fuzz {

std::string videoDescription(std::string_view bytes) {
    std::string error;
    auto clip = VideoClip::fromDescription("fuzz", "/nonexistent/fuzz", std::string(bytes), error);
    if (!clip) return error.empty() ? "a refused description without a message" : std::string();
    // Checked before the loop below, which uses the length itself as a probe time.
    if (!std::isfinite(clip->frameRate()) || !std::isfinite(clip->length())) return "a clip with a rate or length that is not finite";
    // Times before the start, far past the end and exactly at it; the index is discarded, the
    // lookup only has to survive.
    for (float t : {-1.f, 0.f, 0.5f, 1e9f, clip->length()}) (void)clip->frameIndexAt(t);
    return {};
}

} // namespace orvo::fuzz
