// Reading balance data: what the shipped file must hold, what a tuning may change, and the
// refusals, each naming the file and the place.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/balance/Balance.h"
#include "game/balance/BalanceReader.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/PotionController.h"
#include "game/heroes/AvatarController.h"
#include "game/heroes/HeroAttr.h"
#include "game/heroes/HeroKnight.h"

namespace orvo::testing {
namespace {

// Checks how JSON balance text becomes a BalanceTable and how such a table takes effect in the
// game. The overlay tests lay a small tuning over a copy of the shipped table, then look at the
// copy or at the error text; the readShipped test takes the shipped text with one entry removed.
// The last two tests put whole tables in force, through a scoped BalanceInForce or through
// Balance::use, and read them back through the game's own getters or from several threads. The
// table in force is shared state that outlives a test, so both end with the shipped numbers back
// in place.
std::string shippedText() {
    return {reinterpret_cast<const char*>(EmbeddedBalance::data()), EmbeddedBalance::size()};
}

// The shipped text with one change made to its document.
std::string shippedWith(void (*change)(nlohmann::ordered_json&)) {
    // ordered_json keeps the keys in file order, so apart from spacing the dumped text differs
    // from the shipped one by the change alone. The change is a plain function pointer, so a
    // lambda passed here must capture nothing.
    auto doc = nlohmann::ordered_json::parse(shippedText());
    change(doc);
    return doc.dump();
}

struct Refusal {
    const char* name;
    // Owns its characters because the oversized inputs are built at run time; the other cases are
    // plain literals.
    std::string text;
    std::string expected;  // a part of the message
};

TEST(BalanceReader, RefusesBadTuningsWithTheFileAndThePlace) {
    // Several cases sit just past a limit. "too deep": three braces and three brackets fill the 6
    // levels, and the fourth bracket, with 33 bytes before it, is the one refused. "too many
    // entries": the loop runs up to and including kMaxTreasureEntries, which gives one id too
    // many, and pop_back drops the last comma so that the JSON itself stays valid. Expected texts
    // may stop early, as in "(known: BOSS01", which leaves the rest of the key list free to
    // change.
    const std::vector<Refusal> cases = {
        {"out of range", R"({"bosses": {"BOSS03": {"atk": -5}}})",
         "tuning.json: bosses.BOSS03.atk: -5 is out of range 0 ... 10000000"},
        {"chance above 100", R"({"skills": {"Knight": {"counter": 101}}})",
         "tuning.json: skills.Knight.counter: 101 is out of range 0 ... 100"},
        {"unknown boss", R"({"bosses": {"BOSS12": {}}})", "tuning.json: bosses.BOSS12: unknown key (known: BOSS01"},
        {"unknown field", R"({"items": {"dragonSkull": {"addAttack": 1}}})",
         "tuning.json: items.dragonSkull.addAttack: unknown key (known: addMaxLifeValue"},
        {"unknown item", R"({"items": {"noSuchItem": {"addAtk": 1}}})", "tuning.json: items.noSuchItem: unknown key"},
        {"look past the last", R"({"looks": {"18": {"atk": 1}}})", "tuning.json: looks.18: unknown key"},
        {"unknown section", R"({"boss": {}})", "tuning.json: boss: unknown key (known: format, bosses"},
        {"fraction where a whole number goes", R"({"bosses": {"BOSS01": {"atk": 8.5}}})",
         "tuning.json: bosses.BOSS01.atk: 8.5 is not a whole number"},
        {"text where a number goes", R"({"bosses": {"BOSS01": {"attackEvery": "fast"}}})",
         "tuning.json: bosses.BOSS01.attackEvery: \"fast\" is not a number"},
        {"row that is no object", R"({"heroes": {"Knight": 8}})", "tuning.json: heroes.Knight: an object is expected"},
        {"heal field on a blow", R"({"finisher": {"Knight": {"MaxAtk": {"heal": 5}}}})",
         "tuning.json: finisher.Knight.MaxAtk.heal: unknown key (known: blow, word)"},
        {"zero blow coefficient", R"({"finisher": {"Fighter": {"minAtk": {"blow": 0}}}})",
         "tuning.json: finisher.Fighter.minAtk.blow: 0 is out of range"},
        {"none in a box", R"({"treasures": {"box2": ["dragonSkull", "none"]}})",
         "tuning.json: treasures.box2[1]: \"none\" is not an item id"},
        {"number in a box", R"({"treasures": {"box2": [3]}})", "tuning.json: treasures.box2[0]: 3 is not an item id"},
        {"empty box", R"({"treasures": {"box2": []}})", "tuning.json: treasures.box2: an empty list"},
        {"chance of another boss", R"({"bossSkills": {"BOSS02": {"fiat": 10}}})",
         "tuning.json: bossSkills.BOSS02.fiat: unknown key (known: heal)"},
        {"unknown format", R"({"format": 2})", "tuning.json: format: format 2 is not known"},
        {"not an object", "[1, 2]", "tuning.json: the file must hold one JSON object"},
        {"cut short", R"({"bosses": {"BOSS01": )", "tuning.json: at byte"},
        {"key twice", R"({"bosses": {"BOSS01": {"atk": 1, "atk": 2}}})", "tuning.json: key 'atk' appears twice"},
        {"too deep", R"({"bosses": {"BOSS01": {"atk": [[[[[[1]]]]]]}}})", "tuning.json: at byte 33: nesting deeper than 6 levels"},
        {"too large", std::string(BalanceReader::kMaxBytes + 1, ' '), "tuning.json: 1048577 bytes, more than the 1048576"},
        {"too many entries", R"({"treasures": {"box1": [)" + [] {
             std::string many;
             for (std::size_t i = 0; i <= BalanceReader::kMaxTreasureEntries; ++i) many += "\"gem\",";
             many.pop_back();
             return many;
         }() + "]}}", "tuning.json: treasures.box1: more than 1000 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so no case can be affected by what an earlier one did to the
        // table.
        BalanceTable table = Balance::shipped();
        std::string error;
        EXPECT_FALSE(BalanceReader::overlay(c.text, "tuning.json", table, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(BalanceReader, ARefusedTuningChangesNothing) {
    BalanceTable table = Balance::shipped();
    std::string error;
    // The first change is good, the second is not: neither is taken.
    EXPECT_FALSE(BalanceReader::overlay(R"({"bosses": {"BOSS01": {"atk": 9}}, "looks": {"99": {}}})", "t.json", table,
                                        error));
    // Row 0 is BOSS01. It keeps the shipped 8, not the 9 that the valid half of the tuning asks
    // for.
    EXPECT_EQ(table.bosses[0].atk, 8);
}

TEST(BalanceReader, ATuningChangesOnlyWhatItNames) {
    BalanceTable table = Balance::shipped();
    std::string error;
    // ASSERT, because the checks below say nothing about overlay if the tuning was refused.
    ASSERT_TRUE(BalanceReader::overlay(R"({
        "bosses": {"BOSS11": {"maxLifeValue": 30000, "attackEvery": 0.5}},
        "looks": {"3": {"hp": 2}},
        "items": {"dragonSkull": {"addAtk": 20}},
        "treasures": {"box11": ["box11_gambler", "box11_gambler", "gem"]},
        "finisher": {"Knight": {"MaxAtk": {"blow": 90}}},
        "potions": {"Fighter": {"strikeLifeFactor": 1}}
    })", "t.json", table, error)) << error;
    // Boss names count from 1 and rows from 0, so BOSS11 is row 10. Its unnamed fields (atk 105,
    // role) and the row before it (19000) must keep their shipped values.
    EXPECT_EQ(table.bosses[10].maxLifeValue, 30000);
    EXPECT_EQ(table.bosses[10].attackEvery, 0.5f);
    EXPECT_EQ(table.bosses[10].atk, 105);
    EXPECT_EQ(table.bosses[10].role, ROLE::BOSS_11);
    EXPECT_EQ(table.bosses[9].maxLifeValue, 19000);
    // Looks count from 0, so key "3" is index 3, unlike the boss keys.
    EXPECT_EQ(table.looks[3].hp, 2.f);
    EXPECT_EQ(table.looks[8].hp, 5.f);
    const ItemBonuses& skull = table.items[static_cast<std::size_t>(EquipmentsID::dragonSkull)];
    EXPECT_EQ(skull.addAtk, 20.f);
    EXPECT_EQ(skull.addDef, 16.f);
    EXPECT_EQ(skull.addMaxLifeValue, 380.f);
    // A list replaces the whole box instead of adding to it, and a repeated id is kept twice. Box
    // 10, which the tuning does not name, still has its 9 entries.
    EXPECT_EQ(table.treasures[10],
              (std::vector{EquipmentsID::box11_gambler, EquipmentsID::box11_gambler, EquipmentsID::gem}));
    EXPECT_EQ(table.treasures[9].size(), 9u);
    // Outcomes are stored as three heals, then three blows, and MaxAtk is the last, at index 5.
    // Only its blow moves, from 180 to 90; the word coefficient beside it stays 200.
    EXPECT_EQ(table.knightFinisher[5].blowCofficient, 90.f);
    EXPECT_EQ(table.knightFinisher[5].wordCofficient, 200.f);
    EXPECT_EQ(table.fighterPotions.strikeLifeFactor, 1.0);
    EXPECT_EQ(table.fighterPotions.strikeEnergyFactor, 7.0);
}

TEST(BalanceReader, TheShippedFileMustNameEverything) {
    struct Case {
        const char* name;
        void (*change)(nlohmann::ordered_json&);
        const char* expected;
    };
    const Case cases[] = {
        {"a boss", [](nlohmann::ordered_json& d) { d["bosses"].erase("BOSS11"); }, "bosses.BOSS11: is missing"},
        {"a boss number", [](nlohmann::ordered_json& d) { d["bosses"]["BOSS02"].erase("healEvery"); },
         "bosses.BOSS02.healEvery: is missing"},
        {"a boss chance", [](nlohmann::ordered_json& d) { d["bossSkills"]["BOSS11"].erase("fiat"); },
         "bossSkills.BOSS11.fiat: is missing"},
        {"a job", [](nlohmann::ordered_json& d) { d["heroes"].erase("Fighter"); }, "heroes.Fighter: is missing"},
        {"a look", [](nlohmann::ordered_json& d) { d["looks"].erase("17"); }, "looks.17: is missing"},
        {"an outcome", [](nlohmann::ordered_json& d) { d["finisher"]["Knight"].erase("MidUpHp"); },
         "finisher.Knight.MidUpHp: is missing"},
        {"a box", [](nlohmann::ordered_json& d) { d["treasures"].erase("box7"); }, "treasures.box7: is missing"},
        {"an item", [](nlohmann::ordered_json& d) { d["items"].erase("dragonSkull"); }, "items.dragonSkull: is missing"},
        {"the format", [](nlohmann::ordered_json& d) { d.erase("format"); }, "format: is missing (this reader knows format 1)"},
        {"a section", [](nlohmann::ordered_json& d) { d.erase("potions"); }, "potions: is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Unlike overlay, which accepts a text naming a single field, readShipped has no table
        // underneath to fill a gap from, so one missing entry refuses the whole text.
        EXPECT_FALSE(BalanceReader::readShipped(shippedWith(c.change), "content/balance.json", error));
        // Compared as a whole, not in part: the message must name the removed entry and nothing
        // more.
        EXPECT_EQ(error, std::string("content/balance.json: ") + c.expected);
    }
}

TEST(BalanceReader, TheGamePlaysTheTableInForce) {
    auto tuned = std::make_shared<BalanceTable>(Balance::shipped());
    tuned->bosses[10].maxLifeValue = 30000;
    tuned->knight.atk = 20;
    tuned->looks[11].def = 1;
    tuned->knightSkills.counter = 50;
    tuned->fighterFinisher[2].healPercent = 30;
    tuned->knightPotions.strikeEnergyFactor = 1;
    {
        // Holds the tuned table in force until the end of this block; the checks after the block
        // rely on that.
        const BalanceInForce inForce(tuned);
        // bossRow takes the boss number, counted from 1, so 11 reads the row tuned above as
        // bosses[10].
        EXPECT_EQ(bossRow(11).maxLifeValue, 30000);
        EXPECT_EQ(HeroAttr::knightBase().atk, 20.f);
        EXPECT_EQ(AvatarController::cofficientOfLook(11).def, 1.f);
        EXPECT_EQ(HeroKnight::counterChance(), 50.f);
        EXPECT_EQ(FullEnergyFinisher::effectOf(HeroJob::Fighter, FullEnergyReleaseEffective::MaxUpHp).healPercent, 30.f);
        // Energy times its factor plus life times its factor: 100 * 1 + 500 * 0.5 = 350. With the
        // shipped energy factor of 8 the same call gives 800 + 250 further down.
        EXPECT_EQ(PotionEffects::strikeSize(HeroJob::Knight, 100.f, 500.f), 100 + 250);
    }
    EXPECT_EQ(bossRow(11).maxLifeValue, 46000);
    EXPECT_EQ(HeroAttr::knightBase().atk, 8.f);
    EXPECT_EQ(PotionEffects::strikeSize(HeroJob::Knight, 100.f, 500.f), 800 + 250);
}

// Workers read while the table in force changes: each read sees one whole table.
TEST(BalanceReader, ReadersSeeOneWholeTableWhileTablesChange) {
    std::vector<std::shared_ptr<const BalanceTable>> tables;
    for (int mark = 1; mark <= 4; ++mark) {
        auto t = std::make_shared<BalanceTable>(Balance::shipped());
        // Within one table all bosses share the same atk, so two different values in a single pass
        // can only mean a mixed table.
        for (auto& boss : t->bosses) boss.atk = mark;
        tables.push_back(t);
    }
    // The shipped table's bosses differ from each other, so a marked table is in force before any read.
    Balance::use(tables[0]);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&] {
            while (!done.load()) {
                // Fetched once per pass, so all rows are compared within one table. Calling
                // active() for each row could land on two tables and count a tear that never
                // happened. The reference owns nothing; the tables vector keeps all four alive
                // until the readers are joined.
                const BalanceTable& t = Balance::active();
                for (const auto& boss : t.bosses)
                    if (boss.atk != t.bosses[0].atk) ++torn;
            }
        });
    for (int round = 0; round < 2000; ++round) Balance::use(tables[static_cast<std::size_t>(round % 4)]);
    done = true;
    // Must come before use(nullptr). That brings back the shipped table, whose bosses differ (8,
    // 12, 38 ...), so a reader still running would count it as torn.
    for (auto& t : readers) t.join();
    Balance::use(nullptr);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(Balance::active().bosses[0].atk, 8);
}

} // namespace
} // namespace orvo::testing
