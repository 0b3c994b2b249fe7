/*
 * Checks the damage formula against a table and the critical and miss rolls both by their long-run
 * share and by their exact use of the random generator. Share tests seed a run, roll many times
 * and compare the hit rate with the expected one. The sequence tests replay a run from the same
 * seed, once by hand and once through the calculator, and compare generator states. All of them
 * work on one global generator, so a seed must be set before the rolls it is to govern.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "game/combat/Calculator.h"

using namespace orvo;

namespace {

// One row of the formula table. The rows fit v = (damage - defence) * (1 - armour / 160), rounded
// up and at least 1, with armour capped at 120 and damage doubled on a critical. Extra damage less
// armour is then added, cut to a whole number and never below 0. For damage 20, defence 5, armour
// 40 and extra 50, v is 15 * 0.75 = 11.25, so 12, plus 10 gives 22.
struct DamageCase {
    std::string what;
    float damage, defence;
    bool critical;
    float additionalDefence;
    bool miss;
    float additionalDamage;
    float expected;
};

class CalculatorDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CalculatorDamage, MatchesFormula) {
    const DamageCase& c = GetParam();
    EXPECT_FLOAT_EQ(Calculator::calculateDamage(c.damage, c.defence, c.critical, c.additionalDefence, c.miss,
                                                c.additionalDamage),
                    c.expected)
        << c.what;
}

// Comparisons with it are false, so a clamp written with a plain less-than would let it through;
// two rows cover that for damage and extra damage.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, CalculatorDamage,
    ::testing::Values(
        DamageCase{"defence above damage raises v to 1", 10, 20, false, 0, false, 0, 1},
        DamageCase{"v exactly 0 is raised to 1", 5, 5, false, 0, false, 0, 1},
        DamageCase{"whole v is not rounded up", 20, 5, false, 0, false, 0, 15},
        DamageCase{"armour 40: factor 0.75, v 11.25 rounds up", 20, 5, false, 40, false, 0, 12},
        DamageCase{"critical counts the attack twice", 20, 5, true, 40, false, 0, 27},
        DamageCase{"critical under heavy defence still 1", 5, 20, true, 0, false, 0, 1},
        DamageCase{"miss is exactly 1", 20, 5, false, 40, true, 0, 1},
        DamageCase{"critical miss is exactly 1", 20, 5, true, 40, true, 0, 1},
        DamageCase{"miss drops extra damage", 20, 5, false, 40, true, 50, 1},
        DamageCase{"extra damage beyond armour", 20, 5, false, 40, false, 50, 22},
        DamageCase{"fractional extra truncated", 20, 5, false, 40, false, 47.9f, 19},
        DamageCase{"extra below one point is none", 20, 5, false, 40, false, 40.9f, 12},
        DamageCase{"small armour comes off the extra", 10, 0, false, 1, false, 3, 12},
        DamageCase{"armour 200 counts as 120", 20, 5, false, 200, false, 130, 14},
        DamageCase{"armour 200 takes 120 off the extra", 20, 5, false, 200, false, 100, 4},
        DamageCase{"armour 120 same as 200", 20, 5, false, 120, false, 130, 14},
        DamageCase{"negative armour enlarges the factor and the extra", 20, 5, false, -80, false, 0, 103},
        DamageCase{"no-number damage counts as 1", kNaN, 5, false, 0, false, 0, 1},
        DamageCase{"no-number extra counts as none", 20, 5, false, 0, false, kNaN, 15}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so two descriptions must not differ in punctuation alone. The cast is needed
        // because isalnum is undefined for negative char values.
        std::string name;
        for (char c : param.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Share of successes of a roll over many draws from a fixed seed.
template <class Roll> double share(std::uint32_t seed, int draws, Roll roll) {
    // Seeded once for the whole series, not per draw; seeding inside the loop would repeat the
    // same roll.
    Random::seedRun(seed);
    int hits = 0;
    for (int i = 0; i < draws; ++i) hits += roll() ? 1 : 0;
    return static_cast<double>(hits) / draws;
}

// The argument is a percentage as passed to the roll, while expected is a share from 0 to 1.
struct RollCase {
    float argument;
    double expected;
};

// "p12_7", "minus1": readable, stable test names.
std::string rollName(const ::testing::TestParamInfo<RollCase>& info) {
    // 150 becomes "150.000000", loses its trailing zeros up to the point, then the point itself,
    // and ends as "p150"; the point is what keeps the zero of 150 from being stripped.
    std::string text = std::to_string(info.param.argument);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    std::string name = "p";
    for (char c : text) name += c == '-' ? std::string("minus") : c == '.' ? std::string("_") : std::string(1, c);
    return name;
}

constexpr int kDraws = 100000;

// Five standard deviations of a share over kDraws; a rule off by one in the range moves
// the share by 0.01, well outside this.
double tolerance(double p) { return 5.0 * std::sqrt(p * (1.0 - p) / kDraws) + 1e-12; }

class CalculatorCriticalShare : public ::testing::TestWithParam<RollCase> {};

// The draw is one of 0..99 and succeeds when it is at most p, so 12.7 lets 0..12 through, which is
// 13 %. Even p = 0 succeeds on a draw of 0, and p = 99 cannot fail. At an expected share of 0 or 1
// the tolerance is nearly nothing, so a single stray draw fails the test.
TEST_P(CalculatorCriticalShare, FollowsDrawAtMostP) {
    const RollCase& c = GetParam();
    for (std::uint32_t seed : {1u, 20240607u}) {
        const double got = share(seed, kDraws, [&] { return Calculator::isCritical(c.argument); });
        EXPECT_NEAR(got, c.expected, tolerance(c.expected)) << "p=" << c.argument << " seed=" << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CalculatorCriticalShare,
                         ::testing::Values(RollCase{0, 0.01}, RollCase{0.5f, 0.01}, RollCase{1, 0.02},
                                           RollCase{12.7f, 0.13}, RollCase{50, 0.51}, RollCase{98, 0.99},
                                           RollCase{99, 1.0}, RollCase{150, 1.0}, RollCase{-1, 0.0}),
                         rollName);

class CalculatorMissShare : public ::testing::TestWithParam<RollCase> {};

// The argument is held between 1 and 80 and compared with a draw of 1..100: 1.5 admits only a draw
// of 1, 500 is cut to 80, and -20 is raised to 1.
TEST_P(CalculatorMissShare, BetweenOneAndEightyPercent) {
    const RollCase& c = GetParam();
    for (std::uint32_t seed : {7u, 99991u}) {
        const double got = share(seed, kDraws, [&] { return Calculator::isMiss(c.argument); });
        EXPECT_NEAR(got, c.expected, tolerance(c.expected)) << "m=" << c.argument << " seed=" << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CalculatorMissShare,
                         ::testing::Values(RollCase{0, 0.01}, RollCase{0.5f, 0.01}, RollCase{1.5f, 0.01},
                                           RollCase{30, 0.30}, RollCase{80.5f, 0.80}, RollCase{500, 0.80},
                                           RollCase{-20, 0.01}),
                         rollName);

// The critical roll re-seeds from a fresh identifier's hash and then draws once from 0..99.
TEST(CalculatorRolls, CriticalReseedsFromGuidThenDrawsOnce) {
    for (std::uint32_t seed : {3u, 77u, 4096u}) {
        Random::seedRun(seed);
        // Repeats by hand what the critical roll should do. It works only if seedRun also restarts
        // the source of identifiers, since the replay below must get the same one.
        Random::initState(static_cast<std::uint32_t>(Guid::newGuid().hashCode()));
        const int r = Random::range(0, 100);
        const Random::State after = Random::state();

        Random::seedRun(seed);
        EXPECT_TRUE(Calculator::isCritical(static_cast<float>(r))) << "seed " << seed;
        EXPECT_EQ(Random::state(), after) << "seed " << seed;

        Random::seedRun(seed);
        // Half a point below the draw must fail, which together with the success at exactly r
        // fixes the comparison as draw <= p.
        EXPECT_FALSE(Calculator::isCritical(static_cast<float>(r) - 0.5f)) << "seed " << seed;
    }
}

// The miss roll keeps the generator's sequence: one draw from 1..100, no re-seed.
TEST(CalculatorRolls, MissDrawsOnceWithoutReseed) {
    for (std::uint32_t seed : {5u, 123456u}) {
        Random::seedRun(seed);
        const int r = Random::range(1, 101);
        const Random::State after = Random::state();

        Random::seedRun(seed);
        // 80 is the highest miss rate that counts, so the outcome depends on the draw alone and
        // not on the clamp.
        EXPECT_EQ(Calculator::isMiss(80.f), r <= 80) << "seed " << seed;
        EXPECT_EQ(Random::state(), after) << "seed " << seed;
    }
}

// Fingerprint of the main generator's state, taken after each roll.
std::uint64_t fingerprint(const Random::State& s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Multiplying after each word makes the result depend on the order of the words, not just on
    // their set.
    for (std::uint32_t w : s) h = (h ^ w) * 0x100000001b3ull;
    return h;
}

// Fingerprints of consecutive pairs of states: if the rolls ran round a cycle, a pair would come again.
template <class Blow> bool pairOfStatesRepeats(int blows, Blow blow) {
    // Single states would not do: a critical roll re-seeds from a 32-bit value, so among 4,000,000
    // rolls well over a thousand states come up twice by chance. Two such states in a row
    // coinciding by chance is practically ruled out.
    std::vector<std::uint64_t> pairs;
    pairs.reserve(static_cast<std::size_t>(blows));
    std::uint64_t previous = fingerprint(Random::state());
    for (int i = 0; i < blows; ++i) {
        blow();
        const std::uint64_t now = fingerprint(Random::state());
        // Only the earlier state is multiplied, so the pair A, B gives another value than B, A.
        pairs.push_back(previous * 0x9E3779B97F4A7C15ull ^ now);
        previous = now;
    }
    // Sorting brings equal values together, so one pass over neighbours finds a repeat among
    // millions.
    std::sort(pairs.begin(), pairs.end());
    return std::adjacent_find(pairs.begin(), pairs.end()) != pairs.end();
}

// Drawing the re-seed's identifier from the generator it re-seeds closed the rolls into cycles of
// about 12,000 critical rolls, or 400 blows of a critical and a miss roll each.
TEST(CalculatorRolls, NoCycleOverMillionsOfRolls) {
    for (std::uint32_t seed : {1u, 2u, 7u}) {
        Random::seedRun(seed);
        EXPECT_FALSE(pairOfStatesRepeats(4'000'000, [] { Calculator::isCritical(10.f); })) << "seed " << seed;
    }
    Random::seedRun(11);
    EXPECT_FALSE(pairOfStatesRepeats(2'000'000, [] {
        Calculator::isCritical(10.f);
        Calculator::isMiss(5.f);
    }));
}

TEST(CalculatorRolls, RunReplaysFromItsSeed) {
    auto rolls = [](std::uint32_t seed) {
        Random::seedRun(seed);
        std::string outcome;
        for (int i = 0; i < 2000; ++i) outcome += Calculator::isCritical(50.f) ? '1' : '0';
        return outcome;
    };
    EXPECT_EQ(rolls(42), rolls(42));
    // A different seed must change the outcomes too; otherwise a critical roll that ignored the
    // run's seed and gave a fixed series would pass.
    EXPECT_NE(rolls(42), rolls(43));
}

} // namespace
