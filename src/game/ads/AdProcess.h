#pragma once

namespace orvo {

// Where an advertisement gate stands: nothing asked, asked (shown on the next frame), on screen.
enum class AdProcess { idle = 0, start = 1, show = 2 };

} // namespace orvo
