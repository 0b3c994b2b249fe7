/*
 * Holds four enums to fixed values and names. One helper takes the expected members in value order
 * and checks the conversion from value to name and back, then tries inputs that belong to no
 * member. Reordering, renaming or adding a member therefore fails here until the list is changed
 * as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/combat/RoleEnums.h"

using namespace orvo;

namespace {

// Names and values are both fixed: scene data and logs use the names, saves use the values.
// Members are listed in the order of their required values 0, 1, 2 ...
template <class E> void expectMembers(const std::vector<std::pair<E, std::string>>& members) {
    // Comes first so that a member missing from the list is noticed; the loop alone would pass
    // over it.
    ASSERT_EQ(enumNames<E>().size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& [value, name] = members[i];
        EXPECT_EQ(static_cast<std::size_t>(value), i) << name;
        EXPECT_EQ(enumName(value), name);
        EXPECT_EQ(enumFromName<E>(name), value) << name;
    }
    // One past the last member and -1 are the nearest values outside the enum on either side; both
    // must give an empty name.
    EXPECT_EQ(enumName(static_cast<E>(members.size())), "");
    EXPECT_EQ(enumName(static_cast<E>(-1)), "");
    EXPECT_EQ(enumFromName<E>("nope"), std::nullopt);
}

TEST(RoleEnums, MembersHaveTheirValuesAndNames) {
    // The position in the list is the required value, so BOSS_01 has to be 6 and BOSS_11 has to be
    // 16.
    expectMembers<ROLE>({{ROLE::Knight_Hero01, "Knight_Hero01"}, {ROLE::Knight_Hero10, "Knight_Hero10"},
                         {ROLE::Knight_Hero20, "Knight_Hero20"}, {ROLE::Fighter_Hero01, "Fighter_Hero01"},
                         {ROLE::Fighter_Hero10, "Fighter_Hero10"}, {ROLE::Fighter_Hero20, "Fighter_Hero20"},
                         {ROLE::BOSS_01, "BOSS_01"}, {ROLE::BOSS_02, "BOSS_02"}, {ROLE::BOSS_03, "BOSS_03"},
                         {ROLE::BOSS_04, "BOSS_04"}, {ROLE::BOSS_05, "BOSS_05"}, {ROLE::BOSS_06, "BOSS_06"},
                         {ROLE::BOSS_07, "BOSS_07"}, {ROLE::BOSS_08, "BOSS_08"}, {ROLE::BOSS_09, "BOSS_09"},
                         {ROLE::BOSS_10, "BOSS_10"}, {ROLE::BOSS_11, "BOSS_11"}});
    expectMembers<ANIM>({{ANIM::attack, "attack"}, {ANIM::death, "death"}, {ANIM::takeDamage, "takeDamage"},
                         {ANIM::run, "run"}, {ANIM::life, "life"}});
    expectMembers<Skill>({{Skill::skill01, "skill01"}, {Skill::skill02, "skill02"}, {Skill::skill03, "skill03"},
                          {Skill::skill04, "skill04"}, {Skill::skill05, "skill05"}, {Skill::skill06, "skill06"}});
    // None is 2, not 0, so a zero-initialised HeroJob is Knight.
    expectMembers<HeroJob>({{HeroJob::Knight, "Knight"}, {HeroJob::Fighter, "Fighter"}, {HeroJob::None, "None"}});
}

} // namespace
