#pragma once
#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class GameObject;
class Image;

// The small spinner shown while a scene loads: a radially filled image that grows step by step
// and starts again when full.
class LoadingCircle : public Component {
public:
    // The most recently created spinner; null when none lives.
    static inline LoadingCircle* me = nullptr;

    GameObject* topLevelLoadingImgObj = nullptr;
    Image* circleImg = nullptr;
    bool isInTestedMode = false;  // starts turning on its first frame

    // Runtime
    bool isStartThis = false;
    VsTimer actionTimer{0.05f};
    float interval = 0.01f;

    void describe(Fields& f) override;

    // Shows the spinner and starts it turning.
    static void startThis();
    // Empties, stops and hides it.
    static void stopThis();
    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void start_();
    void stop_();
    void turnStep();
};

} // namespace orvo
