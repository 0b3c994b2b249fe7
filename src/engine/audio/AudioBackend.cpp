#include "engine/audio/AudioBackend.h"

#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/FrameLoop.h"

namespace orvo {
namespace {
std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}
constexpr const char* kSystemName = "audio";
} // namespace

void AudioDevice::install(std::unique_ptr<AudioBackend> backend) {
    installed() = std::move(backend);
    if (installed())
        FrameLoop::addSystemAfterScene(kSystemName, [] {
            if (AudioBackend* b = AudioDevice::backend()) b->update();
        });
    else
        FrameLoop::removeSystem(kSystemName);
}

AudioBackend* AudioDevice::backend() { return installed().get(); }

bool AudioDevice::openDefault() {
    auto sdl = SdlAudioBackend::open();
    if (!sdl) return false;
    install(std::move(sdl));
    return true;
}

AudioBackend::SourceId AudioDevice::nextSourceId() {
    static AudioBackend::SourceId next = 0;
    return ++next;
}

} // namespace orvo
