// The real kingdom scene in the headless engine, beside the battle stage it leads to.
#pragma once
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/flow/KingdomController.h"

namespace orvo::testing {

class KingdomStage : public BattleStage {
public:
    // Loads the kingdom and runs its first frame.
    Scene& loadKingdom() {
        scene_ = &SceneManager::loadScene("kingdom");
        step();
        return *scene_;
    }

    const std::string& text(const std::string& path) const { return at<Text>(path).text; }
    bool shown(const std::string& path) const { return object(path).activeSelf(); }
    void click(const std::string& path) const { at<Button>(path).click(); }
    KingdomController& kingdom() const { return at<KingdomController>("kingdom"); }

    static void wear(const std::string& slotKey, const std::string& itemId) {
        SettingsStore::current().setString(slotKey, itemId);
    }
};

} // namespace orvo::testing
