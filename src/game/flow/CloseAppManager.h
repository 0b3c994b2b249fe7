#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "game/combat/EnumNames.h"

namespace orvo {

class GameObject;

// Where a back-key question sits: in the battle it leaves for the kingdom, elsewhere it quits.
#define ORVO_PAGE_CONTROL_LIST(X) \
    X(main, 0)                    \
    X(play, 1)                    \
    X(other, 2)
ORVO_NAMED_ENUM(pageControl, ORVO_PAGE_CONTROL_LIST);

// Turns the back key (Escape, the phone's back key, a gamepad's B) into a leave-or-quit question.
class CloseAppManager : public Component {
public:
    pageControl nowPage = pageControl::main;
    GameObject* infoPage = nullptr;

    void describe(Fields& f) override;

    void infoPageOK();
    void infoPageCancel();

protected:
    void start() override;
    void update() override;
};

} // namespace orvo
