#pragma once
#include <memory>

#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleEnums.h"

namespace orvo {

// The job's base records, with the skill-point counts as stored when it is built.
class HeroAttr {
public:
    // The most recently built one; nothing in the game reads it back.
    static inline std::shared_ptr<HeroAttr> instance;

    HeroJob nowHeroJob = HeroJob::None;
    RoleAttribute knight;
    RoleAttribute fighter;

    // New records, read from the store now. Changing one caller's record never touches another's.
    static std::shared_ptr<HeroAttr> createInstance();

    // The Fighter's record for a saved Fighter, the Knight's otherwise (None included).
    const RoleAttribute& getHeroAttr() const;
    HeroJob getNowSaveHeroJob() const { return nowHeroJob; }

    static RoleAttribute knightBase();
    static RoleAttribute fighterBase();

private:
    static void readSkillPoints(RoleAttribute& attr);
};

} // namespace orvo
