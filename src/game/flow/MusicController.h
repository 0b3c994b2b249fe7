#pragma once
#include "engine/core/Component.h"

namespace orvo {

class AudioSource;
class Image;

// A scene's music, following the stored music switch, with the on/off button that flips it.
class MusicController : public Component {
public:
    static constexpr const char* kOnPicture = "mopen";
    static constexpr const char* kOffPicture = "mclose";

    AudioSource* obj = nullptr;
    Image* btn = nullptr;

    void describe(Fields& f) override;

    // The on/off button.
    void controlMusic();

protected:
    void start() override;

private:
    void play(bool on) const;
};

} // namespace orvo
