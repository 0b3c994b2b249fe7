#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orvo {

// Lines the engine shows the player on top of whatever scene is up, for trouble no scene of the
// game can tell about (progress that could not be saved). Each line belongs to a named source and
// stays until that source withdraws it; posting again replaces the source's line. A line posted
// as dismissable also goes when the player taps the band; a source whose line was dismissed is
// not shown again (the player has read it).
class Notice {
public:
    enum class Dismiss { Never, OnTap };

    static void post(const std::string& source, const std::string& text, Dismiss dismiss = Dismiss::Never);
    static void withdraw(const std::string& source);

    // The lines shown now, oldest first; empty when there is nothing to show.
    static std::vector<std::string> lines();
    // The line of one source, or "" when it shows none.
    static std::string of(const std::string& source);

    // The band's height in reference units (it lies along the top of the 1920x1080 reference
    // area), 0 when there is nothing to show.
    static float bandHeight();
    // A tap at a point of the reference area (origin bottom-left, y up). On the band it takes away
    // the dismissable lines and tells so.
    static bool tapAt(Vec2 reference);

    static void reset();

    // The band as the renderer draws it: one line of this height per notice, margins above and below.
    static constexpr float kLineHeight = 52.f;
    static constexpr float kMargin = 14.f;
};

} // namespace orvo
