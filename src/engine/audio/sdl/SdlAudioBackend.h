#pragma once
#include <SDL_stdinc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace orvo {

// Plays sources through SDL_mixer: every source that plays its own clip gets a channel of its own
// (a looping clip loops there); one-shots share a pool, and when the pool is full the oldest
// one-shot makes room. A clip asked to stream plays as SDL_mixer's one music stream, read from its
// file as it plays. The newest music takes the stream: the music it displaces starts over from
// memory at the end of the frame, unless its source stopped by then.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device; nullptr with the reason in `failure` when there is none. Safe to
    // call away from the game thread: it logs nothing.
    static std::unique_ptr<SdlAudioBackend> open(std::string& failure);
    ~SdlAudioBackend() override;

    void play(SourceId source, const AudioClip& clip, float volume, bool loop, bool stream) override;
    void playOneShot(SourceId source, const AudioClip& clip, float volume) override;
    void stop(SourceId source, bool oneShots) override;
    void setVolume(SourceId source, float volume) override;
    void release(SourceId source) override;
    void update() override;
    void prepare(const AudioClip& clip) override;

    // Channels that are sounding now (the device's view, for diagnostics and tests).
    int soundingChannels() const;
    int soundingChannels(SourceId source) const;
    // The source whose clip sounds as the music stream (0: none).
    SourceId streamingSource() const;

private:
    SdlAudioBackend(int frequency, Uint16 format, int channels);
    Mix_Chunk* chunkOf(const AudioClip& clip);
    bool startStream(SourceId source, const AudioClip& clip, float volume, bool loop);
    void stopStream();
    void applyStreamVolume();
    void playFromMemory(int channel, SourceId source, const AudioClip& clip, float volume, bool loop);
    void forgetDisplaced(SourceId source);

    struct StreamPlay {
        SourceId source;
        const AudioClip* clip;
        float volume;
        bool loop;
    };
    int sourceChannel(SourceId source);
    void growSourceChannels();
    void allocate();
    void applyVolume(int channel);

    int frequency_;
    Uint16 format_;
    int outputChannels_;
    int reserved_;          // channels [0, reserved_) belong to sources
    int pool_;              // channels [reserved_, reserved_ + pool_) play one-shots
    std::map<SourceId, int> sourceChannels_;
    std::vector<int> freeSourceChannels_;
    std::vector<SourceId> owner_;   // by channel: the source it plays for (0: none)
    std::vector<float> volume_;     // by channel, before the master volume
    float appliedGain_ = -1.f;
    _Mix_Music* stream_ = nullptr;
    SourceId streamOwner_ = 0;
    const AudioClip* streamClip_ = nullptr;
    float streamVolume_ = 1.f;
    bool streamLoops_ = false;
    std::vector<StreamPlay> displaced_;  // waiting for the end of the frame
};

} // namespace orvo
