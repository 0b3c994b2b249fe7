#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace orvo {

class AsyncOperation;

// The one place that changes scene: each change shows the spinner and loads its scene out of the
// downloaded package. The handle is never null; when the package is missing it is failed() with
// the reason in error().
class SceneController : public Component {
public:
    static inline SceneController* me = nullptr;

    static std::shared_ptr<AsyncOperation> changeToMainScene();        // main menu
    static std::shared_ptr<AsyncOperation> changeToPlayScene();        // battle
    static std::shared_ptr<AsyncOperation> changeToKingdomScene();     // kingdom
    static std::shared_ptr<AsyncOperation> changeToLearnSkillScene();  // learning
    static std::shared_ptr<AsyncOperation> changeToRoleChoiceScene();  // hero choice

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override { me = this; }
    void onDestroy() override {
        if (me == this) me = nullptr;
    }
};

} // namespace orvo
