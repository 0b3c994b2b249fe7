#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class AudioSource;
class GameObject;
class ParticleSystem;

// The battlefield's weather. While no rain runs, a roll each second may start light or heavy rain
// (one chance in thirty each), which then lasts at least 15 s; any other roll clears the sky. The
// weather sets the dragon's odds, and from rank 3 on clear skies show fire on the battlefield.
// Rain and fire are drawn by their particle systems and objects and heard through their sources.
class WeatherController : public Component {
public:
    ParticleSystem* heavyRain = nullptr;
    ParticleSystem* lightRain = nullptr;
    GameObject* darkSky = nullptr;
    std::vector<GameObject*> fireObjs;
    // Set on creation.
    static inline WeatherController* me = nullptr;
    bool isPlayAtRank3 = false;
    VsTimer startTimer{1.f};
    VsTimer cdTimer{15.f};
    // Rain is running.
    bool isInCD = false;
    // Looping sounds of the two rains and of the fire.
    AudioSource* lightRainSound = nullptr;
    AudioSource* heavyRainSound = nullptr;
    AudioSource* fireSound = nullptr;

    static constexpr int kRollRange = 30;
    static constexpr int kHeavyRainRoll = 15;
    static constexpr int kLightRainRoll = 16;

    void describe(Fields& f) override;

    // Boss 3 has come on: clear skies show fire from now on.
    static void setPlayAtRank3();
    static void startFire();
    static void stopFire();
    // The roll of one second.
    void startTimerAction();

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void startLightRain();
    void startHeavyRain();
    void clearSky();
    void showFire(bool on);
};

} // namespace orvo
