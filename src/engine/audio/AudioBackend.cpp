#include "engine/audio/AudioBackend.h"

#include <SDL.h>

#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"

namespace orvo {
namespace {
std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}
int& installs() {
    static int n = 0;
    return n;
}
constexpr const char* kSystemName = "audio";
constexpr const char* kOpeningSystemName = "audio opening";

#ifndef __EMSCRIPTEN__
// A card being opened away from the frame loop. The opening thread only fills the slot; logging and
// installing happen on the game thread when the frame loop picks it up.
class Opening {
public:
    ~Opening() { wait(); }

    void start() {
        cancel();
        worker_ = std::thread([this] {
            std::string failure;
            auto opened = SdlAudioBackend::open(failure);
            {
                std::lock_guard lock(mutex_);
                opened_ = std::move(opened);
                failure_ = std::move(failure);
                ready_ = true;
            }
            // SDL keeps per-thread state (its error text) that only its own threads free on exit.
            SDL_TLSCleanup();
        });
    }

    // Once a frame: installs the card once it answered. True when done.
    bool poll() {
        {
            std::lock_guard lock(mutex_);
            if (!ready_) return false;
        }
        wait();
        ready_ = false;
        if (opened_) AudioDevice::install(std::move(opened_));
        else Debug::logWarning("no sound: " + failure_);
        return true;
    }

    // Gives up on the card: waits for the thread and drops what it opened.
    void cancel() {
        wait();
        opened_.reset();
        ready_ = false;
    }

private:
    void wait() {
        if (worker_.joinable()) worker_.join();
    }

    std::thread worker_;
    std::mutex mutex_;
    bool ready_ = false;
    std::unique_ptr<SdlAudioBackend> opened_;
    std::string failure_;
};
#else
// No threads in the browser build, where opening is quick: the card opens at the second frame, once
// the first is on screen.
class Opening {
public:
    void start() { framesToWait_ = 1; }
    bool poll() {
        if (framesToWait_-- > 0) return false;
        AudioDevice::openDefault();
        return true;
    }
    void cancel() {}

private:
    int framesToWait_ = 0;
};
#endif

Opening& opening() {
    static Opening o;
    return o;
}

} // namespace

void AudioDevice::install(std::unique_ptr<AudioBackend> backend) {
    installed() = std::move(backend);
    ++installs();
    if (installed())
        FrameLoop::addSystemAfterScene(kSystemName, [] {
            if (AudioBackend* b = AudioDevice::backend()) b->update();
        });
    else
        FrameLoop::removeSystem(kSystemName);
}

AudioBackend* AudioDevice::backend() { return installed().get(); }

int AudioDevice::generation() { return installs(); }

bool AudioDevice::openDefault() {
    std::string failure;
    auto sdl = SdlAudioBackend::open(failure);
    if (!sdl) {
        Debug::logWarning("no sound: " + failure);
        return false;
    }
    install(std::move(sdl));
    return true;
}

void AudioDevice::openDefaultInBackground() {
    opening().start();
    FrameLoop::addSystemAfterScene(kOpeningSystemName, [] {
        if (opening().poll()) FrameLoop::removeSystem(kOpeningSystemName);
    });
}

void AudioDevice::close() {
    FrameLoop::removeSystem(kOpeningSystemName);
    opening().cancel();
    install(nullptr);
}

AudioBackend::SourceId AudioDevice::nextSourceId() {
    static AudioBackend::SourceId next = 0;
    return ++next;
}

} // namespace orvo
