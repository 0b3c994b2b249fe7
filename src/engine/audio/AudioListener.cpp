#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace orvo {
namespace {
struct Master {
    float volume = 1.f;
    bool mute = false;
};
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
void AudioListener::reset() { master() = Master{}; }

} // namespace orvo
