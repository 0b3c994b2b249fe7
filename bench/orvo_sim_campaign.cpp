// One player's 40-battle campaign of the steady policy and the greedy player, Knight and Fighter,
// in this process on one core: the battles, the town visits between them and the save carried
// through. The time is per campaign; game_s_per_campaign is the game time its battles last (they
// last longer as the hero grows).
#include <benchmark/benchmark.h>

#include "app/orvo-sim/Campaign.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

void FortyBattleCampaign(benchmark::State& state) {
    SimOptions o;
    o.setup.job = state.range(0) == 0 ? HeroJob::Knight : HeroJob::Fighter;
    o.campaign.battles = 40;
    std::int64_t index = 0, battles = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        const auto played = playCampaign(o, index++);
        battles += static_cast<std::int64_t>(played.size());
        for (const CampaignBattle& b : played) {
            if (!b.fault.empty()) state.SkipWithError(b.fault.c_str());
            gameSeconds += b.gameSeconds;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.SetLabel(o.setup.job == HeroJob::Knight ? "knight" : "fighter");
    state.counters["battles"] = static_cast<double>(battles) / n;
    state.counters["game_s_per_campaign"] = gameSeconds / n;
}
BENCHMARK(FortyBattleCampaign)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

} // namespace
