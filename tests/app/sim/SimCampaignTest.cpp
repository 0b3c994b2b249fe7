// Whole campaigns: the save carried from battle to battle through the town's pages, the same
// battles whatever the number of workers, shards merged into the unsharded run, and the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "app/orvo-sim/BetweenBattles.h"
#include "app/orvo-sim/Campaign.h"
#include "app/orvo-sim/CampaignMerge.h"
#include "app/orvo-sim/CampaignPlots.h"
#include "app/orvo-sim/SimOptions.h"
#include "game/equipment/EquipmentInstance.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

// Plays campaigns through runCampaigns and checks how each CampaignBattle row follows from the one
// before it, then tests what is built on such rows: the CSV, the merging of shards, the report and
// the plot. campaignOf() gives options with a fixed seed and rule checking on. csvOf() turns rows
// into text, so that whole runs can be compared as strings and written out for mergeCampaignFiles.
// The tests of refusals and of the report use rows made by hand and play no battle, and the last
// ones check single decisions and the command-line flags.
SimOptions campaignOf(std::int32_t battles, std::int64_t campaigns, HeroJob job = HeroJob::Knight) {
    SimOptions o;
    o.setup.job = job;
    o.seed = 11;
    o.campaign.battles = battles;
    o.campaign.campaigns = campaigns;
    o.run.maxGameSeconds = 900.0;
    o.run.check = true;
    return o;
}

// The rows keep the order of the vector, so two equal texts also mean the same order of battles.
std::string csvOf(const std::vector<CampaignBattle>& battles) {
    std::string text = campaignCsvHeader() + "\n";
    for (const CampaignBattle& b : battles) text += campaignCsvRow(b) + "\n";
    return text;
}

int sum(const std::array<std::int32_t, 6>& a) { return std::accumulate(a.begin(), a.end(), 0); }

// The process id in the name keeps test processes that run at the same time apart. The destructor
// removes the folder with all it holds, also when an ASSERT leaves the test early.
class TempFolder {
public:
    TempFolder() : path_(std::filesystem::temp_directory_path() / ("orvo-sim-campaign-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // With an empty text no file is made and only the path is returned, so a caller can also use
    // this to name a file that must not exist.
    std::string file(const std::string& name, const std::string& text = {}) const {
        const auto p = (path_ / name).string();
        if (!text.empty()) std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

// The greedy player forges every magic point and spends every skill point before the next
// battle, wears something in each slot it has won an item for; the chests' wins are in the save.
TEST(SimCampaign, TheGreedyPlayerSpendsWhatEachBattleWon) {
    std::string error;
    const auto battles = runCampaigns(campaignOf(6, 1), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(battles.size(), 6u);
    for (std::size_t i = 0; i < battles.size(); ++i) {
        const CampaignBattle& b = battles[i];
        EXPECT_EQ(b.fault, "") << b.battle;
        EXPECT_EQ(b.battle, static_cast<std::int32_t>(i + 1));
        // The first battle has no predecessor to be measured against.
        if (i == 0) continue;
        // A row holds what the hero brought into the battle (magicPoints, unspentPoints,
        // itemsOwned) and what the battle gave (magicWon, pointsWon, itemsWon). The state of each
        // row therefore follows from both halves of the row before.
        const CampaignBattle& before = battles[i - 1];
        EXPECT_EQ(b.magicPoints, 0) << b.battle;
        EXPECT_EQ(b.unspentPoints, 0) << b.battle;
        // If the skills added up to 60 with no point unspent and the battle won 2, they must now
        // add up to 62. Only the sum is checked, not which skill got the points.
        EXPECT_EQ(sum(b.skills), sum(before.skills) + before.unspentPoints + before.pointsWon) << b.battle;
        // Each forging succeeds or not, but none is left undone.
        EXPECT_GE(b.heroPower, before.heroPower);
        // A magic point raises hero power by one at most. From power 3 with 2 points to forge, the
        // next battle starts with a power from 3 to 5.
        EXPECT_LE(b.heroPower, before.heroPower + before.magicPoints + before.magicWon) << b.battle;
        // An item won twice stays one item.
        EXPECT_GE(b.itemsOwned, before.itemsOwned);
        EXPECT_LE(b.itemsOwned, before.itemsOwned + before.itemsWon) << b.battle;
        // The bound is 0 while nothing is owned and 1 as soon as anything is, however many items
        // there are.
        EXPECT_GE(b.itemsWorn, std::min(1, b.itemsOwned)) << b.battle;
    }
    EXPECT_GT(battles.back().itemsOwned, 0);
    EXPECT_GT(battles.back().life, battles.front().life) << "what was worn and forged shows in the next battle";
}

// The player who never spends keeps every point and wears nothing; an advertisement a day brews
// potions at the pharmacy before the day's first battle.
TEST(SimCampaign, ThePlayerWhoNeverSpendsKeepsEveryPointAndTheAdsBrewPotions) {
    SimOptions o = campaignOf(4, 1);
    o.campaign.between = BetweenPolicy::none;
    o.campaign.adsPerDay = 3;
    // Four battles make two days, but the brewing is measured on the first battle alone, before
    // any potion can have been drunk or won.
    o.campaign.battlesPerDay = 2;
    std::string error;
    const auto battles = runCampaigns(o, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(battles.size(), 4u);
    EXPECT_EQ(battles[0].fault, "");
    // Three advertisements of one to four potions each, before the first battle.
    const int starting = 4 * 3;
    // The starting stock of 12 is taken off, so a total of 19 means 7 brewed. Three advertisements
    // of one to four potions bound the result to 3 ... 12.
    const int brewed = std::accumulate(battles[0].potions.begin(), battles[0].potions.end(), 0) - starting;
    EXPECT_GE(brewed, 3);
    EXPECT_LE(brewed, 12);
    for (std::size_t i = 1; i < battles.size(); ++i) {
        const CampaignBattle& b = battles[i];
        const CampaignBattle& before = battles[i - 1];
        EXPECT_EQ(b.fault, "") << b.battle;
        EXPECT_EQ(b.heroPower, 0);
        EXPECT_EQ(b.itemsWorn, 0);
        // The whole array is compared, so points moved from one skill to another would show even
        // if the sum stayed the same.
        EXPECT_EQ(b.skills, before.skills);
        EXPECT_EQ(b.magicPoints, before.magicPoints + before.magicWon);
        EXPECT_EQ(b.unspentPoints, before.unspentPoints + before.pointsWon);
    }
}

TEST(SimCampaign, SameSeedSameBattlesWhateverTheWorkers) {
    std::string error;
    // Four campaigns do not divide evenly among three workers, so the rows have to be put in an
    // order that does not depend on who finished first.
    SimOptions o = campaignOf(3, 4, HeroJob::Fighter);
    o.threads = 1;
    const std::string one = csvOf(runCampaigns(o, error));
    ASSERT_EQ(error, "");
    o.threads = 3;
    const std::string three = csvOf(runCampaigns(o, error));
    ASSERT_EQ(error, "");
    EXPECT_EQ(one, three);
    o.seed = 12;
    EXPECT_NE(one, csvOf(runCampaigns(o, error))) << "the seed decides the campaigns";
}

TEST(SimCampaign, MergedShardsAreTheUnshardedRun) {
    TempFolder folder;
    SimOptions o = campaignOf(2, 5);
    o.threads = 2;
    std::string error;
    // Played while o still has its default shard settings; the loop below changes them in the same
    // o.
    const auto whole = runCampaigns(o, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(whole.size(), 10u);
    std::vector<std::string> files;
    // Given out of order, as a shared folder lists them.
    for (std::int64_t shard : {2, 0, 3, 1}) {
        o.campaign.shardIndex = shard;
        // Five campaigns over four shards leave the shards uneven, so the merge cannot count on
        // parts of equal size.
        o.campaign.shardCount = 4;
        const auto part = runCampaigns(o, error);
        ASSERT_EQ(error, "");
        files.push_back(folder.file("part" + std::to_string(shard) + ".csv", csvOf(part)));
    }
    const auto merged = mergeCampaignFiles(files, error);
    ASSERT_TRUE(merged) << error;
    // The files were given as shards 2, 0, 3, 1, so this holds only if the merge sorts the rows
    // back into the order of the whole run.
    EXPECT_EQ(csvOf(*merged), csvOf(whole));
    // The merged rows were read back from text while whole was never written out. The report would
    // show a loss of precision that two equal CSV texts hide.
    EXPECT_EQ(campaignTable(summarizeCampaigns(*merged)), campaignTable(summarizeCampaigns(whole)));
}

TEST(SimCampaign, MergeRefusesFilesThatAreNotOneRunNamingTheFileAndLine) {
    TempFolder folder;
    CampaignBattle b;
    b.campaignSeed = 5;
    b.battleSeed = battleSeedOf(5, 1);
    b.policy = "steady";
    b.between = "greedy 1/1/1/1/1/1";
    b.outcome = Outcome::died;
    // Takes the row by value, so the base row b stays as it is. Campaign 1 gets seed 5 + 1 = 6,
    // since the campaigns of one run have consecutive seeds.
    auto at = [](CampaignBattle x, std::int64_t campaign, std::int32_t battle) {
        x.campaignSeed += static_cast<std::uint32_t>(campaign);
        x.campaign = campaign;
        x.battle = battle;
        return x;
    };
    const std::string header = campaignCsvHeader() + "\n";
    auto rows = [&](std::initializer_list<CampaignBattle> list) {
        std::string t = header;
        for (const CampaignBattle& x : list) t += campaignCsvRow(x) + "\n";
        return t;
    };
    // Campaign 1 and not 0, so that the differing job is what gets refused and not a battle given
    // twice.
    CampaignBattle fighter = at(b, 1, 1);
    fighter.job = HeroJob::Fighter;
    std::string badCell = rows({at(b, 0, 1)});
    // 6 is the length of ",died,". The commas make sure that a whole cell is replaced and not a
    // part of another one.
    badCell.replace(badCell.find(",died,"), 6, ",asleep,");
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::string expected;
    };
    // The texts of a case become a.csv, b.csv and so on in their order. Each expected text is the
    // start of the error once the folder's path has been taken out.
    const std::vector<Case> cases = {
        {"no header", {"campaign,seed\n"}, "a.csv: line 1: not the header of a campaign CSV"},
        {"bad outcome", {badCell}, "a.csv: line 2: column 'outcome': 'asleep' is not an outcome"},
        {"short row", {header + "0,5,1\n"}, "a.csv: line 2: 3 cells, 33 expected"},
        {"open quote", {header + "0,5,1,\"x\n"}, "a.csv: line 2: a quoted cell is not closed"},
        {"twice", {rows({at(b, 0, 1)}), rows({at(b, 0, 1)})}, "b.csv: line 2: campaign 0 battle 1 is also at a.csv: line 2"},
        {"battle missing", {rows({at(b, 0, 1), at(b, 0, 3)})}, "a.csv: line 3: campaign 0 has no battle 2 before battle 3"},
        {"lengths differ", {rows({at(b, 0, 1), at(b, 0, 2)}), rows({at(b, 1, 1)})},
         "b.csv: line 2: campaign 1 ends at battle 1, the others at 2"},
        {"another run", {rows({at(b, 0, 1)}), rows({fighter})}, "b.csv: line 2: campaign 1 is of another run"},
        {"empty", {""}, "a.csv: empty, no header"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> files;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const std::string name = std::string(1, static_cast<char>('a' + i)) + ".csv";
            std::filesystem::remove(folder.file(name));
            // Written directly because TempFolder::file makes no file for an empty text, and the
            // "empty" case needs one that exists with no bytes in it.
            std::ofstream(folder.file(name), std::ios::binary) << c.texts[i];
            files.push_back(folder.file(name));
        }
        std::string error;
        EXPECT_FALSE(mergeCampaignFiles(files, error)) << c.name;
        const auto dir = std::filesystem::path(files.front()).parent_path().string() + "/";
        std::string shown = error;
        // An error can name two files, as in the "twice" case, so the folder is erased wherever it
        // occurs and not just at the start.
        for (std::size_t p; (p = shown.find(dir)) != std::string::npos;) shown.erase(p, dir.size());
        EXPECT_TRUE(shown.starts_with(c.expected)) << c.name << ": " << shown;
    }
    std::string error;
    // file() is called without a text, so the path is given but nothing exists there.
    EXPECT_FALSE(mergeCampaignFiles({folder.file("absent.csv")}, error));
    EXPECT_NE(error.find("absent.csv: cannot be read"), std::string::npos) << error;
}

// A fixture of ten campaigns of five battles: campaign i fells boss 1 at battle 1 and boss 2 at
// battle i + 1 (never for i >= 5), and campaigns 0 and 1 win from battle 2 on.
TEST(SimCampaign, ReportGivesTheBattleByWhichSharesOfCampaignsGotThere) {
    std::vector<CampaignBattle> battles;
    for (std::int64_t c = 0; c < 10; ++c)
        for (std::int32_t n = 1; n <= 5; ++n) {
            CampaignBattle b;
            b.campaign = c;
            b.battle = n;
            b.policy = "steady";
            b.between = "none";
            // Campaign 3, for example, has boss 1 as its last felled in battles 1 to 3 and boss 2
            // in battles 4 and 5.
            b.lastFelled = c < 5 && n >= c + 1 ? 2 : 1;
            b.outcome = c < 2 && n >= 2 ? Outcome::won : Outcome::died;
            // A won battle has felled every boss. This does not move the first fall of boss 2,
            // which campaigns 0 and 1 reach at battles 1 and 2 in any case.
            if (b.outcome == Outcome::won) b.lastFelled = kBosses;
            // Each campaign gets its own value, 50 ... 59 at battle 5, so the median tells which
            // campaign it was taken from.
            b.attack = static_cast<double>(10 * n + c);
            b.heroPower = n;
            battles.push_back(b);
        }
    const CampaignReport r = summarizeCampaigns(battles);
    EXPECT_EQ(r.campaigns, 10);
    EXPECT_EQ(r.battles, 5);
    EXPECT_EQ(r.bosses[0].campaigns, 10);
    EXPECT_EQ(r.bosses[0].p90, 1);
    // Boss 2 first felled at battles 1 ... 5 by campaigns 0 ... 4: one campaign is 10 %, five 50 %.
    EXPECT_EQ(r.bosses[1].campaigns, 5);
    EXPECT_EQ(r.bosses[1].p10, 1);
    // The fifth of the ten campaigns gets there at battle 5, which just makes 50 %. As the other
    // five never do, there is no battle for 90 %.
    EXPECT_EQ(r.bosses[1].median, 5);
    EXPECT_FALSE(r.bosses[1].p90);
    EXPECT_EQ(r.firstWin.campaigns, 2);
    // Both winners first win at battle 2. They are 20 % of the campaigns, enough for p10 but not
    // for the median.
    EXPECT_EQ(r.firstWin.p10, 2);
    EXPECT_FALSE(r.firstWin.median);
    // Two campaigns win battles 2 to 5, four each.
    EXPECT_EQ(r.wins, 8);
    ASSERT_TRUE(r.battlesPerLaterWin);
    // After their first win the two campaigns play three more battles each and win all six, so
    // each later win takes one battle.
    EXPECT_DOUBLE_EQ(*r.battlesPerLaterWin, 1.0);
    ASSERT_FALSE(r.growth.empty());
    EXPECT_EQ(r.growth.front().battle, 1);
    EXPECT_EQ(r.growth.back().battle, 5);
    EXPECT_DOUBLE_EQ(r.growth.back().attack, 54.0);  // the lower median of 50 ... 59
    EXPECT_DOUBLE_EQ(r.growth.back().heroPower, 5.0);
    const std::string svg = progressSvg(battles);
    EXPECT_NE(svg.find("boss 11"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
}

TEST(SimCampaign, GrowthIsShownAtRoundBattles) {
    // In these cases the first and the last battle are always listed and the step between them
    // grows with the length: 1 for 6 battles, 2 for 12, 10 for 40. A last battle that is off the
    // step is added at the end, as 45 is after 40.
    EXPECT_EQ(growthBattles(1), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(growthBattles(6), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(growthBattles(12), (std::vector<std::int32_t>{1, 2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(growthBattles(40), (std::vector<std::int32_t>{1, 10, 20, 30, 40}));
    EXPECT_EQ(growthBattles(45), (std::vector<std::int32_t>{1, 10, 20, 30, 40, 45}));
}

TEST(SimCampaign, SkillPointsGoToTheSkillFurthestBelowItsShare) {
    struct Case {
        std::array<std::int32_t, 6> points, shares;
        int expected;
    };
    // Points are weighed against shares: with shares 2 and 1, points 21 and 10 give 10.5 against
    // 10, so skill 1 is next, while 19 and 10 give 9.5 against 10 and skill 0 is. A skill with
    // share 0 is not chosen however few points it has, and with no share at all the answer is -1.
    const Case cases[] = {
        {{10, 10, 10, 10, 10, 10}, {1, 1, 1, 1, 1, 1}, 0},
        {{11, 10, 10, 10, 10, 10}, {1, 1, 1, 1, 1, 1}, 1},
        {{10, 10, 10, 10, 10, 10}, {60, 0, 0, 0, 0, 0}, 0},
        {{90, 10, 10, 10, 10, 10}, {60, 0, 0, 0, 0, 0}, 0},
        {{21, 10, 10, 10, 10, 10}, {2, 1, 0, 0, 0, 0}, 1},
        {{20, 10, 10, 10, 10, 10}, {2, 1, 0, 0, 0, 0}, 0},  // a tie: the lower skill
        {{19, 10, 10, 10, 10, 10}, {2, 1, 0, 0, 0, 0}, 0},
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(nextSkillBySplit(cases[i].points, cases[i].shares), cases[i].expected) << "case " << i;
}

TEST(SimCampaign, AnItemIsWorthItsBonusesAsHeroPowerGrowsThem) {
    EquipmentInstance item("test", "", "", EquipmentType::glove, static_cast<EquipmentImageName>(0), EquipmentsID::flyer);
    item.setAddAtk(10).setAddMaxLifeValue(100).setAtkSpeed(50).setSkillPoint_2(3);
    // Attack and skill points count in full, life and attack speed a tenth: 10 + 100 / 10 + 50 /
    // 10 + 3 = 28. At hero power 100 the same item comes to 60.5.
    EXPECT_DOUBLE_EQ(itemWorth(item, 0), 10 + 10 + 5 + 3);
    // Hero power 100: attack x2, life x2.25, attack speed x3; skill points unscaled.
    EXPECT_DOUBLE_EQ(itemWorth(item, 100), 20 + 22.5 + 15 + 3);
}

TEST(SimCampaign, CampaignFlagsStandTogether) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--campaigns", "3"}, "--campaigns: only with --campaign N"},
        {{"--shard", "0/2"}, "--shard: only with --campaign N"},
        {{"--campaign", "4", "--runs", "3"}, "--runs: a campaign counts --campaigns, not --runs"},
        {{"--campaign", "4", "--start-rank", "3"}, "--start-rank: a campaign's battles start at boss 1"},
        {{"--campaign", "4", "--between", "none", "--spend", "1,0,0,0,0,0"}, "--spend: only the greedy player spends"},
        {{"--campaign", "4", "--shard", "2/2"}, "--shard: '2/2' is not I/N with 0 <= I < N"},
        {{"--campaign", "4", "--shard", "1"}, "--shard: '1' is not I/N"},
        {{"--campaign", "4", "--spend", "0,0,0,0,0,0"}, "--spend: at least one share above 0"},
        {{"--campaign", "4", "--between", "thrifty"}, "--between: unknown player policy 'thrifty'"},
        {{"--campaign", "0"}, "--campaign: '0' is not a whole number 1 ... 100000"},
    };
    for (const Case& c : cases) {
        // The parser gets its arguments as main does, with the program's name first.
        std::vector<const char*> argv = {"orvo-sim"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        EXPECT_FALSE(parseSimOptions(static_cast<int>(argv.size()), argv.data(), error)) << c.error;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
    // 3/4 is the last shard of four, since shards count from 0; 2/2 above is refused for that
    // reason. A share of 0 is allowed as long as another one is above 0.
    const char* ok[] = {"orvo-sim", "--campaign", "40", "--campaigns", "8", "--shard", "3/4", "--spend", "6,1,1,1,1,0",
                        "--ads-per-day", "2"};
    std::string error;
    const auto o = parseSimOptions(static_cast<int>(std::size(ok)), ok, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->campaign.battles, 40);
    EXPECT_EQ(o->campaign.campaigns, 8);
    EXPECT_EQ(o->campaign.shardIndex, 3);
    EXPECT_EQ(o->campaign.shardCount, 4);
    EXPECT_EQ(o->campaign.spend, (std::array<std::int32_t, 6>{6, 1, 1, 1, 1, 0}));
    EXPECT_EQ(o->campaign.adsPerDay, 2);
}

} // namespace
