// One whole battle in the real battle scene, headless and undrawn, played by a policy.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/orvo-sim/Policy.h"
#include "app/orvo-sim/RunRecord.h"
#include "app/orvo-sim/SimSetup.h"

namespace orvo::sim {

struct RunOptions {
    float delta = 1.f / 60.f;
    // A battle still going after this much game time ends as timed out.
    double maxGameSeconds = 3600.0;
    // Fail the run on a broken rule or an engine error line (the record's fault says which).
    bool check = false;
    // The scene folder the battle scene is read from.
    std::string sceneFolder;
    // Particles and sounds, which nothing in the fight waits on, are switched off.
    bool lean = true;
    // Every log line of the run, with its frame number, goes to standard error.
    bool trace = false;
    // The hero is the store as it stands (a campaign's save): the set-up is not written, and the
    // store outlives the battle.
    bool keepStore = false;
    // Called once the battle is set up, before the first frame the policy plays (a caller that
    // wants exact draws scripts them here).
    std::function<void()> beforeFirstFrame;
    // Called after each frame with its number; a test plants a fault through it.
    std::function<void(std::int64_t frame)> afterFrame;
};

// The scene folder beside the build (the source tree's content/scenes).
std::string defaultSceneFolder();

// A battle with its set-up and the battle scene's text read once, waiting for seeds: each play()
// is a whole battle of its own, from the process's engine and game statics reset and the scene
// built afresh from the text in memory, so runs in one process follow each other and play exactly
// as a battle loaded for each. A worker makes one and plays all its runs with it.
struct BattleScene;

class PreparedBattle {
public:
    PreparedBattle(const SimSetup& setup, const RunOptions& options);
    ~PreparedBattle();
    PreparedBattle(const PreparedBattle&) = delete;
    PreparedBattle& operator=(const PreparedBattle&) = delete;

    RunRecord play(std::string_view policy, const PolicySettings& settings, std::uint32_t seed);

private:
    SimSetup setup_;
    RunOptions options_;
    std::unique_ptr<BattleScene> scene_;
};

// Plays one battle from `seed`. The process's engine and game statics are reset first and the
// scene is unloaded at the end, so runs in one process follow each other but never overlap.
// A scene that will not load gives a record whose fault says why.
RunRecord runBattle(const SimSetup& setup, std::string_view policy, const PolicySettings& settings,
                    std::uint32_t seed, const RunOptions& options);

} // namespace orvo::sim
