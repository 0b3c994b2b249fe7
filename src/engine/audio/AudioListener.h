#pragma once

namespace orvo {

// The ears of the game: one master volume and mute for every sound, and a volume for each kind of
// sound: music (what a source streams) and effects (everything else).
class AudioListener {
public:
    enum class Kind { Music, Effects };
    // 0..1; values outside are clamped.
    static void setVolume(float volume);
    static float volume();
    static void setMute(bool mute);
    static bool mute();
    // The factor every source's volume is multiplied by (0 while muted).
    static float gain();
    // 0..1 for one kind; values outside are clamped.
    static void setVolume(Kind kind, float volume);
    static float volume(Kind kind);
    // Counts every change of a kind's volume, so sources know when to tell the device again.
    static unsigned changes();
    static void reset();
};

} // namespace orvo
