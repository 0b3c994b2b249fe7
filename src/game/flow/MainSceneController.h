#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"
#include "game/flow/MainSceneBtn.h"

namespace orvo {

class AsyncOperation;
class Button;
class GameObject;
class Text;

// The main menu: play and learn lead on (through the hero choice for a new player), reset asks
// first. It takes one action at a time.
class MainSceneController : public Component {
public:
    // Outlives the menu, so the hero choice knows where the journey goes.
    static inline MainSceneBtn pushBtnName = MainSceneBtn::nonepush;

    GameObject* showInfo = nullptr;  // the reset confirmation panel
    Button* playBtn = nullptr;
    Button* learnBtn = nullptr;
    Button* replayBtn = nullptr;
    Text* progressInfo = nullptr;

    // Runtime: a button has been acted on; presses are ignored until its outcome.
    bool isAlreadypushBtn = false;
    std::shared_ptr<AsyncOperation> record;
    VsTimer progressInfoTimer{0.1f};

    void describe(Fields& f) override;

    void pushPlayBtn();
    void pushLearnBtn();
    void pushRePlayBtn();
    void showInfoReplayOkBtn();
    void closeShowInfoCancelBtn();

    static MainSceneBtn getLastPushBtnName();
    // "12.50%": the load's progress as the menu shows it.
    static std::string progressText(float progress);
    static void resetStatics();

protected:
    void start() override;
    void update() override;

private:
    // Starts the journey of `button` towards `forKnownPlayer` (the hero choice for a new player).
    void startJourney(MainSceneBtn button, std::shared_ptr<AsyncOperation> (*forKnownPlayer)());
    void showLoadProgress();
    void setButtonsUsable(bool usable);
    void closeShowInfo();
    void setProgressText(const std::string& text);

    MainSceneBtn journeyBefore_ = MainSceneBtn::nonepush;  // given back when the load fails
};

} // namespace orvo
