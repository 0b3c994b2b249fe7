#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/combat/EnumNames.h"

namespace orvo {

class GameObject;
class Image;
class Text;
struct RoleAttribute;

// How many hero-life markers are lit.
enum class HERO_LIFE : std::int32_t { one = 0, two = 1, three = 2 };

template <> struct EnumNameTable<HERO_LIFE> {
    static const std::vector<std::string>& names();
};

// The battle's heads-up display: four bars, level numbers, life markers, the central
// information panel with its restart button, and the flag that pauses the fight while a
// fallen boss's next-rank step is under way.
class UIController : public Component {
public:
    Image* heroLifeBar = nullptr;
    Image* bossLifeBar = nullptr;
    Image* heroEnergyBar = nullptr;
    Image* bossEnergyBar = nullptr;
    Text* heroLvTxt = nullptr;
    Text* bossLvTxt = nullptr;
    GameObject* heroLife01Img = nullptr;
    GameObject* heroLife02Img = nullptr;
    GameObject* heroLife03Img = nullptr;
    // The live HUD, set at its first frame.
    static inline UIController* me = nullptr;
    GameObject* showMainInfo = nullptr;
    Text* showMainInfoText = nullptr;
    GameObject* mainInfoReStartBtn = nullptr;
    // Beside the defeat's text: the player's next useful step (NextStepAdvisor). Empty otherwise.
    Text* nextStepText = nullptr;
    bool isOldShowMethod = false;
    float countMaxTimer = 0.f;
    float countTimer = 0.f;
    // A fallen boss's next-rank step is in progress: bosses, the attack, energy and potion
    // buttons and the boss change wait while it is raised.
    static inline bool isShowNextRankInfo = false;
    std::string infoShowNextRank;

    void describe(Fields& f) override;

    // Starts the fallen boss's treasure box and pauses the fight until the box lets it go; a
    // scene without a box does not pause.
    static void showNextRankInfo(std::int32_t box);
    // The countdown form: the panel counts down from countTime, one step a second.
    static void showNextRankInfo(const std::string& info, float countTime, std::int32_t box);
    // The defeat: the default text, and the next useful step beside it.
    static void showReStart();
    // The same panel with info (the win), without a next step.
    static void showReStart(const std::string& info);

    // Clamp the record's life into 0 .. max (written back), then show it on the bar.
    static void updateHeroLife(RoleAttribute& heroAttr);
    static void updateBossLife(RoleAttribute& bossAttr);
    static void checkAttr(RoleAttribute& attr);

    static void setHeroLifeBar(float value);
    static void setBossLifeBar(float value);
    static void setHeroEnergyBar(float value);
    static void setBossEnergyBar(float value);
    static void setHeroLvImg(std::int32_t lv);
    static void setBossLvImg(std::int32_t lv);
    static void herLife(HERO_LIFE life);

    static constexpr const char* kDefaultRestartText = "you need more training";

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void countDown();
    void showCountText();
    static void setFill(Image* bar, float value);
    static float lifeFraction(const RoleAttribute& attr);
};

} // namespace orvo
