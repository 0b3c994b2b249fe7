// The real learning scene (skill page, equipment page, forge) in the headless engine, beside the
// battle stage that wearing leads to. Sounds are heard through a recording device.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/equipment/EquipmentControler.h"
#include "game/flow/LearningScene.h"
#include "support/RunState.h"
#include "support/TestSupport.h"

namespace orvo::testing {

// Keeps the name of every one-shot a source plays, in order (sound effects; music is left out).
class HeardClips : public AudioBackend {
public:
    explicit HeardClips(std::vector<std::string>& heard) : heard_(heard) {}
    void play(SourceId, const AudioClip&, float, bool, bool) override {}
    void playOneShot(SourceId, const AudioClip& clip, float) override { heard_.push_back(clip.name()); }
    void stop(SourceId, bool) override {}
    void setVolume(SourceId, float) override {}
    void release(SourceId) override {}

private:
    std::vector<std::string>& heard_;
};

class LearningStage : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        AudioDevice::install(std::make_unique<HeardClips>(heard));
    }
    void TearDown() override {
        AudioDevice::close();
        BattleStage::TearDown();
    }

    // Loads the learning scene and runs its first frame.
    Scene& loadLearning() {
        scene_ = &SceneManager::loadScene("learning");
        step();
        return *scene_;
    }

    const std::string& text(const std::string& path) const { return at<Text>(path).text; }
    const std::string& sprite(const std::string& path) const { return at<Image>(path).sprite; }
    bool shown(const std::string& path) const { return object(path).activeInHierarchy(); }
    void click(const std::string& path) { at<Button>(path).click(); }
    bool heardClip(const std::string& clip) const {
        return std::find(heard.begin(), heard.end(), clip) != heard.end();
    }

    // The slot of the page, counted from 0.
    static std::string slot(int i) { return "hud/eqPage/inventory/slot" + std::to_string(i); }

    // The next integer draw of the engine in [0, 10) comes out as `value`.
    static void scriptNextTenDraw(int value) {
        for (std::uint32_t seed = 1;; ++seed) {
            Random::initState(seed);
            if (Random::range(0, 10) != value) continue;
            Random::initState(seed);
            return;
        }
    }

    std::vector<std::string> heard;
};

} // namespace orvo::testing
