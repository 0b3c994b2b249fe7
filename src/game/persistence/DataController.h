#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/combat/RoleEnums.h"
#include "game/persistence/PlayerDataKeys.h"

namespace orvo {

// Keeper of the player's progress outside equipment: job, look, name, skill points, highest
// rank and the music switch. Nothing is cached: every operation reads or writes the settings
// store at once, so each scene sees the latest value and it survives a restart.
// The component only has to sit in a scene so that its first frame runs the first-time set-up.
class DataController : public Component {
public:
    // The live controller, set on its first frame. Null before any has started and once it is
    // destroyed; its allowance setting stays readable through initAllData all the same.
    static inline DataController* me = nullptr;

    static constexpr bool kDefaultIs60Version = true;
    // Starting allowance of unspent skill points: 60 when true, 5 when false.
    bool is60Version = kDefaultIs60Version;

    // Sound for a spent (true) or refused (false) skill point. The learning scene installs its
    // playAddSkillAudio here; while nothing is installed no sound plays.
    static inline std::function<void(bool)> addSkillAudioHook;

    void describe(Fields& f) override;

    static bool isFirstTimePlay();
    static void setNotFirstTimePlay();
    // First-time set-up: job and skill points back to the allowance, hero not yet created.
    // Name, look, rank, music and every other key are kept.
    static void initAllData();
    static void rePlay();

    static void initRoleSetting();
    static bool isAlreadyChoiceRole();
    // A look index outside 0..17 is refused and nothing is written.
    static void setHeroRole(std::int32_t index);
    static std::int32_t getHeroRoleIndex();
    static void setPlayerName(const std::string& name);
    static std::string getPlayerName();

    // The job is saved once; after that only a reset lets it change.
    static void setSaveNowHeroJob(HeroJob job);
    static HeroJob getSaveHeroJob();

    static void recordOpenMusic();
    static void recordCloseMusic();
    static bool isMusicOpen();

    // Keeps the highest rank: a lower one is ignored.
    static void setMaxRank(std::int32_t rank);
    static std::int32_t getNowMaxRank();

    static std::int32_t getPointNumData(SKILLPOINT point);
    static void setPointNumData(SKILLPOINT point, std::int32_t value);
    static std::int32_t getTotalUnUsedSkillPoint();
    static std::int32_t getSkill01PointNum();
    static std::int32_t getSkill02PointNum();
    static std::int32_t getSkill03PointNum();
    static std::int32_t getSkill04PointNum();
    static std::int32_t getSkill05PointNum();
    static std::int32_t getSkill06PointNum();
    // Unspent plus spent points.
    static std::int32_t getAllSkillPointIncludeSkillAndTotal();

    // Grants are refused once the grand total is above 500; one grant may still carry it past.
    static bool plusOneTotalSkillPoint();
    static bool plusTotalSkillPoint(std::int32_t count);
    static bool minusOneTotalSkillPoint();
    // Spend one unspent point on a skill, with the learning scene's sound either way.
    static bool plusSkill01();
    static bool plusSkill02();
    static bool plusSkill03();
    static bool plusSkill04();
    static bool plusSkill05();
    static bool plusSkill06();

    // Back to a process that has seen no controller; for a restarted run and for tests.
    static void forgetRun();

protected:
    void start() override;
    void onDestroy() override;

private:
    static bool startingAllowanceIs60();
    static bool plusSkill(SKILLPOINT skill);

    // The setting of the last controller that went away, so a reset after its scene is gone
    // still knows the allowance.
    static inline std::optional<bool> rememberedIs60Version_;
};

} // namespace orvo
