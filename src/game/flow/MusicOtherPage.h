#pragma once
#include "engine/core/Component.h"

namespace orvo {

class AudioSource;

// A scene's music without a button: plays on the first frame when the stored switch is on.
class MusicOtherPage : public Component {
public:
    AudioSource* obj = nullptr;

    void describe(Fields& f) override;

protected:
    void start() override;
};

} // namespace orvo
