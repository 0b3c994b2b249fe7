#pragma once
#include <cstdint>
#include <memory>

namespace orvo {

class AudioClip;

// What turns sources into sound. Whether a source is playing never comes from here: it follows
// game time, so the game behaves the same with a sound card, without one, and in tests.
class AudioBackend {
public:
    using SourceId = std::uint64_t;
    virtual ~AudioBackend() = default;

    // Starts the source's own clip from its beginning, replacing what the source played before.
    // `stream` asks for the clip to be streamed from its file rather than held in memory.
    virtual void play(SourceId source, const AudioClip& clip, float volume, bool loop, bool stream) = 0;
    // Adds a one-shot on top of whatever the source plays.
    virtual void playOneShot(SourceId source, const AudioClip& clip, float volume) = 0;
    // Stops the source's own clip, and its one-shots too when `oneShots` is set.
    virtual void stop(SourceId source, bool oneShots) = 0;
    // Volume of the source's own clip, 0..1, before the master volume.
    virtual void setVolume(SourceId source, float volume) = 0;
    // The source is gone: stop everything of it and forget it.
    virtual void release(SourceId source) = 0;
    // Once a frame, after the scene: follows the master volume.
    virtual void update() {}
    // A clip that will play from memory: ready it now (at scene load) rather than at its first play.
    virtual void prepare(const AudioClip&) {}
};

// The one installed backend (none by default: silent).
class AudioDevice {
public:
    // Installs a backend (nullptr removes it) and hooks its per-frame update into the frame loop.
    static void install(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* backend();
    // Opens the default sound card through SDL_mixer and installs it; false (logged) when there is
    // none, and the game runs silent.
    static bool openDefault();
    // The same on a thread of its own, installed at the first frame after the card answered, so a
    // slow or missing card never holds up the window. Looping sources started before are heard from
    // then on.
    static void openDefaultInBackground();
    // Waits for an opening still under way, then removes the backend.
    static void close();
    // Changes with every install, so sources can tell a device that has not heard them yet.
    static int generation();

    static AudioBackend::SourceId nextSourceId();
};

} // namespace orvo
