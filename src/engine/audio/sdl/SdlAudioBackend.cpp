/*
 * Turns play requests into sounds on SDL_mixer channels and one music stream. A clip played from
 * memory is decoded, converted to the device's format and cached on the clip, then started on a
 * numbered channel: low numbers belong to sources, the ones above them to a pool of one-shots.
 * owner_ and volume_ are indexed by that number, so both must grow together with the channels.
 * Music pushed off the stream waits in displaced_ until update(), which also carries listener gain
 * changes to the channels and the stream, so update() has to run regularly.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"

namespace orvo {
namespace {

constexpr int kFirstSourceChannels = 32;
constexpr int kOneShotChannels = 24;
constexpr int kOneShotGroup = 1;

// Tells chunk deleters whether the mixer they were made for is still open. Atomic: a mixer may be
// opened away from the game thread.
std::atomic<int>& openGeneration() {
    // Goes up with each successful open, so a chunk made for an earlier mixer is told apart even
    // after a new one has opened.
    static std::atomic<int> g = 0;
    return g;
}
std::atomic<bool>& mixerOpen() {
    static std::atomic<bool> open = false;
    return open;
}

// A clip converted to the device's format, kept on the clip.
struct DeviceSound {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    int generation = 0;
    // The chunk plays straight from this buffer without a copy, so it must live, unmoved, as long
    // as the chunk does.
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~DeviceSound() {
        // With its mixer gone, only the chunk's header is left to release, and SDL_free takes null
        // too; the samples belong to bytes in both cases.
        if (chunk && mixerOpen() && generation == openGeneration()) Mix_FreeChunk(chunk);  // halts its channels
        else SDL_free(chunk);
    }
};

// Music and effects are each mastered near full scale; a fight layers several of them, so the
// mix keeps headroom instead of clipping when they meet.
constexpr float kMixHeadroom = 0.5f;

// Clamps first, because SDL_mixer takes a negative volume as a query and would leave the old one
// in place. Then rounds to the nearest step: 0.3 gives 38.4 + 0.5, cut to 38 of 128.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& failure) {
    // SDL counts subsystem users, so this pairs with the quit in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_MasterVolume(mixVolume(kMixHeadroom));
    mixerOpen() = true;
    ++openGeneration();
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

SdlAudioBackend::SdlAudioBackend(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels), reserved_(kFirstSourceChannels),
      pool_(kOneShotChannels) {
    allocate();
    // Pushed from the top down, so the back of the list hands out channel 0 first.
    for (int ch = reserved_ - 1; ch >= 0; --ch) freeSourceChannels_.push_back(ch);
}

SdlAudioBackend::~SdlAudioBackend() {
    stopStream();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    // From here a clip that outlives the backend frees its chunk without calling the closed mixer.
    mixerOpen() = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Lays out the channels for the current reserved_ and pool_: 32 and 24 give sources 0 to 31 and
// one-shots 32 to 55. Entries already in owner_ and volume_ are kept; new ones start unowned at
// full volume.
void SdlAudioBackend::allocate() {
    const int total = reserved_ + pool_;
    Mix_AllocateChannels(total);
    Mix_ReserveChannels(reserved_);
    Mix_GroupChannels(0, reserved_ - 1, -1);
    Mix_GroupChannels(reserved_, total - 1, kOneShotGroup);
    owner_.resize(static_cast<std::size_t>(total), 0);
    volume_.resize(static_cast<std::size_t>(total), 1.f);
}

void SdlAudioBackend::growSourceChannels() {
    // The one-shot channels move up; a one-shot still sounding on a channel that now belongs to
    // sources just plays out.
    const int old = reserved_;
    reserved_ *= 2;
    allocate();
    for (int ch = reserved_ - 1; ch >= old; --ch) {
        // At the first growth, channels 32 to 55 may still name the source of a one-shot; once
        // cleared, that sound no longer counts as its source's or stops with it.
        owner_[static_cast<std::size_t>(ch)] = 0;
        freeSourceChannels_.push_back(ch);
    }
}

int SdlAudioBackend::sourceChannel(SourceId source) {
    if (auto it = sourceChannels_.find(source); it != sourceChannels_.end()) return it->second;
    if (freeSourceChannels_.empty()) growSourceChannels();
    const int ch = freeSourceChannels_.back();
    freeSourceChannels_.pop_back();
    sourceChannels_[source] = ch;
    return ch;
}

// Returns the clip's samples in device format, from the cache when rate, format, channel count and
// mixer generation all match. A failure caches nothing, so the next request tries again.
Mix_Chunk* SdlAudioBackend::chunkOf(const AudioClip& clip) {
    if (clip.frameCount() == 0) return nullptr;  // nothing to hear
    auto* sound = static_cast<DeviceSound*>(clip.deviceData.get());
    if (sound && sound->frequency == frequency_ && sound->format == format_ && sound->channels == outputChannels_ &&
        sound->generation == openGeneration())
        return sound->chunk;
    auto made = std::make_shared<DeviceSound>();
    made->frequency = frequency_;
    made->format = format_;
    made->channels = outputChannels_;
    made->generation = openGeneration();
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(),
                                        format_, static_cast<Uint8>(outputChannels_), frequency_);
    if (built < 0) {
        Debug::logError("sound '" + clip.name() + "' cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    std::vector<std::int16_t> samples;
    if (std::string error; !clip.decode(samples, error)) {
        Debug::logError("sound '" + clip.name() + "' cannot be played: " + error);
        return nullptr;
    }
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    // SDL_ConvertAudio works in place, so the buffer needs room for the largest stage: 1000 bytes
    // with a multiplier of 4 get 4016.
    made->bytes.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)) + 16);
    std::memcpy(made->bytes.data(), samples.data(), bytes);
    samples = {};
    std::size_t length = bytes;
    if (built == 1) {
        cvt.buf = made->bytes.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Debug::logError("sound '" + clip.name() + "' cannot be converted for the device: " + SDL_GetError());
            return nullptr;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    made->chunk = Mix_QuickLoad_RAW(made->bytes.data(), static_cast<Uint32>(length));
    if (!made->chunk) return nullptr;
    // Hands the buffer to the clip, which keeps it alive after this call; a sound cached for an
    // older format or mixer is dropped here.
    clip.deviceData = made;
    return made->chunk;
}

// Headroom isn't applied here since the master volume already scales chunks: volume 0.8 at gain
// 0.5 sets 51.
void SdlAudioBackend::applyVolume(int channel) {
    Mix_Volume(channel, mixVolume(volume_[static_cast<std::size_t>(channel)] * AudioListener::gain()));
}

bool SdlAudioBackend::startStream(SourceId source, const AudioClip& clip, float volume, bool loop) {
    if (clip.file().empty() || clip.frameCount() == 0) return false;
    if (streamOwner_ != 0 && streamOwner_ != source) {
        // The newest music takes the stream; the one it displaces goes on from memory at the end of
        // the frame, unless it is stopped by then (a track change, a scene going).
        Debug::log("sound '" + streamClip_->name() + "' moves to memory: '" + clip.name() +
                   "' takes the music stream");
        // Recorded before stopStream() clears the owner and clip.
        displaced_.push_back({streamOwner_, streamClip_, streamVolume_, streamLoops_});
    }
    stopStream();
    const Mix_MusicType type = clip.format() == AudioClip::Format::OggVorbis ? MUS_OGG : MUS_WAV;
    stream_ = Mix_LoadMUSType_RW(SDL_RWFromFile(clip.file().string().c_str(), "rb"), type, 1);
    if (!stream_) {
        Debug::logError("sound '" + clip.name() + "' cannot be streamed from " + clip.file().string() + ": " +
                        Mix_GetError());
        return false;
    }
    streamOwner_ = source;
    streamClip_ = &clip;
    streamVolume_ = volume;
    streamLoops_ = loop;
    applyStreamVolume();
    // SDL_mixer's loop count includes the first pass; -1 loops until halted.
    if (Mix_PlayMusic(stream_, loop ? -1 : 1) != 0) {
        Debug::logError("sound '" + clip.name() + "' cannot be streamed: " + Mix_GetError());
        stopStream();
        return false;
    }
    return true;
}

void SdlAudioBackend::stopStream() {
    if (!stream_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(stream_);
    stream_ = nullptr;
    streamOwner_ = 0;
    streamClip_ = nullptr;
}

// Music skips the master volume, so the stream carries the same headroom as the chunks.
void SdlAudioBackend::applyStreamVolume() {
    Mix_VolumeMusic(mixVolume(streamVolume_ * AudioListener::gain() * kMixHeadroom));
}

// The waiting entry goes first, or update() would later start the source's older music over this
// clip. The channel is halted even when streaming, so the old clip doesn't sound beside the
// stream.
void SdlAudioBackend::play(SourceId source, const AudioClip& clip, float volume, bool loop, bool stream) {
    forgetDisplaced(source);
    const int ch = sourceChannel(source);
    Mix_HaltChannel(ch);
    if (stream && startStream(source, clip, volume, loop)) return;
    // Reached for a memory play or a failed stream; music this source still has on the stream must
    // end before the channel starts.
    if (streamOwner_ == source) stopStream();
    playFromMemory(ch, source, clip, volume, loop);
}

void SdlAudioBackend::playFromMemory(int ch, SourceId source, const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk) return;
    owner_[static_cast<std::size_t>(ch)] = source;
    volume_[static_cast<std::size_t>(ch)] = volume;
    applyVolume(ch);
    Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

// The chunk comes first, so a clip that can't be played doesn't cut off another one-shot.
void SdlAudioBackend::playOneShot(SourceId source, const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk) return;
    int ch = Mix_GroupAvailable(kOneShotGroup);
    if (ch < 0) ch = Mix_GroupOldest(kOneShotGroup);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[static_cast<std::size_t>(ch)] = source;
    volume_[static_cast<std::size_t>(ch)] = volume;
    applyVolume(ch);
    Mix_PlayChannel(ch, chunk, 0);
}

void SdlAudioBackend::forgetDisplaced(SourceId source) {
    std::erase_if(displaced_, [source](const StreamPlay& p) { return p.source == source; });
}

// Also cancels music waiting in displaced_, which update() would otherwise start. The channel
// stays assigned for the next play.
void SdlAudioBackend::stop(SourceId source, bool oneShots) {
    forgetDisplaced(source);
    if (auto it = sourceChannels_.find(source); it != sourceChannels_.end()) Mix_HaltChannel(it->second);
    if (streamOwner_ == source) stopStream();
    if (!oneShots) return;
    for (int ch = reserved_; ch < reserved_ + pool_; ++ch)
        if (owner_[static_cast<std::size_t>(ch)] == source) {
            Mix_HaltChannel(ch);
            owner_[static_cast<std::size_t>(ch)] = 0;
        }
}

// Reaches waiting music, the stream and the source's own channel; one-shots keep the volume they
// started with.
void SdlAudioBackend::setVolume(SourceId source, float volume) {
    for (StreamPlay& p : displaced_)
        if (p.source == source) p.volume = volume;
    if (streamOwner_ == source) {
        streamVolume_ = volume;
        applyStreamVolume();
    }
    auto it = sourceChannels_.find(source);
    if (it == sourceChannels_.end()) return;
    volume_[static_cast<std::size_t>(it->second)] = volume;
    applyVolume(it->second);
}

void SdlAudioBackend::release(SourceId source) {
    stop(source, true);
    if (auto it = sourceChannels_.find(source); it != sourceChannels_.end()) {
        owner_[static_cast<std::size_t>(it->second)] = 0;
        freeSourceChannels_.push_back(it->second);
        sourceChannels_.erase(it);
    }
}

void SdlAudioBackend::prepare(const AudioClip& clip) { chunkOf(clip); }

void SdlAudioBackend::update() {
    // Takes the whole list out before playing, so each entry starts only once.
    for (const StreamPlay& p : std::exchange(displaced_, {}))
        playFromMemory(sourceChannel(p.source), p.source, *p.clip, p.volume, p.loop);
    const float gain = AudioListener::gain();
    if (gain == appliedGain_) return;
    appliedGain_ = gain;
    for (int ch = 0; ch < reserved_ + pool_; ++ch) applyVolume(ch);
    if (stream_) applyStreamVolume();
}

int SdlAudioBackend::soundingChannels() const { return Mix_Playing(-1); }

// owner_ keeps its entry after a sound ends, so the mixer is asked as well.
int SdlAudioBackend::soundingChannels(SourceId source) const {
    int n = 0;
    for (int ch = 0; ch < reserved_ + pool_; ++ch)
        if (owner_[static_cast<std::size_t>(ch)] == source && Mix_Playing(ch)) ++n;
    return n;
}

// streamOwner_ also stays set when a track runs out by itself.
AudioBackend::SourceId SdlAudioBackend::streamingSource() const { return Mix_PlayingMusic() ? streamOwner_ : 0; }

} // namespace orvo
