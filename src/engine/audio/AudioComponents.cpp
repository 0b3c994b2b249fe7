/*
 * Registers AudioSource under its name and binds four methods by name; the cast picks the setClip
 * overload that takes a string.
 */
#include "engine/EngineComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace orvo {

void registerAudioComponents() {
    defineComponent<AudioSource>("AudioSource")
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("playOneShot", &AudioSource::playOneShotByName)
        .method("setClip", static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::setClip));
}

} // namespace orvo
