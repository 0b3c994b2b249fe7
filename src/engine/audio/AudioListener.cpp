/*
 * Keeps the master and per-kind volumes in one static shared by the whole process. Changing a
 * kind's volume also moves a counter, which each source compares with its own copy in update().
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace orvo {
namespace {
struct Master {
    float volume = 1.f;
    bool mute = false;
    float music = 1.f;
    float effects = 1.f;
    unsigned changes = 0;
};
float clamp01(float v) { return v >= 0.f ? std::min(v, 1.f) : 0.f; }  // NaN counts as silence
Master& master() {
    static Master m;
    return m;
}
} // namespace

void AudioListener::setVolume(float volume) {
    master().volume = volume >= 0.f ? std::min(volume, 1.f) : 0.f;  // NaN counts as silence
}
float AudioListener::volume() { return master().volume; }
void AudioListener::setMute(bool mute) { master().mute = mute; }
bool AudioListener::mute() { return master().mute; }
float AudioListener::gain() { return master().mute ? 0.f : master().volume; }
void AudioListener::setVolume(Kind kind, float volume) {
    float& slot = kind == Kind::Music ? master().music : master().effects;
    // An unchanged value leaves the counter alone, so sources make no needless device call.
    if (slot == clamp01(volume)) return;
    slot = clamp01(volume);
    ++master().changes;
}
float AudioListener::volume(Kind kind) { return kind == Kind::Music ? master().music : master().effects; }
unsigned AudioListener::changes() { return master().changes; }
void AudioListener::reset() {
    // The counter survives the reset and moves on; restarted at 0 it could match a source's stored
    // count and hide the change.
    const unsigned changes = master().changes;
    master() = Master{};
    master().changes = changes + 1;
}

} // namespace orvo
