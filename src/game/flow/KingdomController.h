#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/RoleAttribute.h"

namespace orvo {

class GameObject;
class Image;
class ProgressBar;
class Text;

// The town between fights: on its first frame it shows the hero as the next battle fields it
// (portrait, job icon, name, level, crowns, spent skill points and the attribute bars), computed
// once from the same sources as the battle's heroes. Its buttons leave for the main menu, the
// battle and the skill learning.
class KingdomController : public Component {
public:
    // The live controller, set when it is created.
    static inline KingdomController* me = nullptr;

    ProgressBar* atkBar = nullptr;
    Text* atkValue = nullptr;
    ProgressBar* inatkBar = nullptr;
    Text* inatkValue = nullptr;
    ProgressBar* defBar = nullptr;
    Text* defValue = nullptr;
    ProgressBar* indefBar = nullptr;
    Text* indefValue = nullptr;
    ProgressBar* speedBar = nullptr;
    Text* speedValue = nullptr;
    ProgressBar* criBar = nullptr;
    Text* criValue = nullptr;
    ProgressBar* missBar = nullptr;
    Text* missValue = nullptr;
    ProgressBar* hpBar = nullptr;
    Text* hpValue = nullptr;
    ProgressBar* heroLifeBar = nullptr;
    Text* heroLifeValue = nullptr;
    Text* heroLifeValuePercent = nullptr;
    ProgressBar* heroEBar = nullptr;
    Text* heroEValue = nullptr;
    Text* heroEValuePercent = nullptr;
    GameObject* jobiconFighter = nullptr;
    GameObject* jobiconKnight = nullptr;
    Text* heroLevelTxt = nullptr;
    Text* playerName = nullptr;
    Image* playerImg = nullptr;
    // Crowns in order; the first ⌊highest rank / 2⌋ are shown.
    std::vector<GameObject*> rankC;
    Text* skp1 = nullptr;
    Text* skp2 = nullptr;
    Text* skp3 = nullptr;
    Text* skp4 = nullptr;
    Text* skp5 = nullptr;
    Text* skp6 = nullptr;

    // Runtime: the record shown, as built on the first frame.
    RoleAttribute attr;

    static constexpr float kAtkMax = 200.f;
    static constexpr float kInAtkMax = 200.f;
    static constexpr float kDefMax = 200.f;
    static constexpr float kInDefMax = 200.f;
    static constexpr float kSpeedMax = 500.f;
    static constexpr float kCriMax = 100.f;
    static constexpr float kMissMax = 100.f;
    static constexpr float kHpMax = 100.f;
    static constexpr float kLifeMax = 4000.f;
    static constexpr float kEnergyMax = 350.f;
    static constexpr std::int32_t kPointsPerLevel = 5;
    // The hero's level from the grand total of skill points; the battle's portrait shows it too.
    static std::int32_t levelOf(std::int32_t totalSkillPoints) { return totalSkillPoints / kPointsPerLevel; }
    // A stored counter above this is not one the game writes; it is shown, and logged.
    static constexpr std::int32_t kCounterCeiling = 1000000;

    ~KingdomController() override;
    void describe(Fields& f) override;

    void goToMainScene();
    void goToFightScene();
    void goToSkillAndInventory();

    void setPlayerImg();
    static RoleAttribute getPlayerAttr();
    void setAttrToUI(const RoleAttribute& a);
    void setPlayerLifeAndE(const RoleAttribute& a);
    void setHerOtherAttrToUI();
    void cycleImg(std::int32_t count);
    void setSkillPointsToUI();
    static void setValueToBar(float max, float value, ProgressBar* bar, Text* txtValue, Text* percentTxt);
    static void setValueToBar(float max, float value, ProgressBar* bar, Text* txt);
    static void printAttr(const RoleAttribute& a);

    // value with one decimal ("57.5"); a value that is no number reads "0.0".
    static std::string oneDecimal(float value);
    // A stored counter as the town shows it: a negative one as 0. A negative or huge one is
    // logged once per run by its name.
    static std::int32_t shownCount(const std::string& name, std::int32_t stored);

    static void resetStatics();

protected:
    void awake() override;
    void start() override;

private:
    static inline std::set<std::string> reportedCounters_;
};

} // namespace orvo
