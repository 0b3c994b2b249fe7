#pragma once

namespace orvo {

// The ears of the game: one master volume and mute for every sound.
class AudioListener {
public:
    // 0..1; values outside are clamped.
    static void setVolume(float volume);
    static float volume();
    static void setMute(bool mute);
    static bool mute();
    // The factor every source's volume is multiplied by (0 while muted).
    static float gain();
    static void reset();
};

} // namespace orvo
