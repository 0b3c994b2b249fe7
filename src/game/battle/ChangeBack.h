#pragma once
#include "engine/core/Component.h"

namespace orvo {

class GameObject;

// Switches the battlefield between its three sceneries; exactly one is shown.
class ChangeBack : public Component {
public:
    GameObject* city = nullptr;
    GameObject* fire = nullptr;
    GameObject* ice = nullptr;
    // Set on creation.
    static inline ChangeBack* me = nullptr;

    void describe(Fields& f) override;

    static void startCityBackground();
    static void startFireBackground();
    static void startIceBackground();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    static void showOnly(GameObject* scenery);
};

} // namespace orvo
