#pragma once
#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class GameObject;

// Drifts the cloud picture back and forth along its own x axis: a fixed step every frame,
// turning round every 3 s. It starts to the left.
class FSCloudMove : public Component {
public:
    static constexpr float kStepPerFrame = 0.025f;

    GameObject* cloudBackImgObj = nullptr;
    bool isLeft = true;
    VsTimer timer{3.f};

    void describe(Fields& f) override;

protected:
    void update() override;
};

} // namespace orvo
