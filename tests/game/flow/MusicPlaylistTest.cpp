/*
 * Checks how two playlist components feed one shared audio source: AttrSMusicController picks
 * tracks by page, and MusicsController runs through a list in order or at random. Each test builds
 * a tiny scene from JSON text holding a player and the component, and the first frame runs inside
 * `load`. The end of a track is imitated by stopping the source, after which one frame gives the
 * component its chance to start another. Random picks are checked by membership or by the set of
 * tracks seen, never by order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/AttrSMusicController.h"
#include "game/flow/MusicsController.h"
#include "game/persistence/DataController.h"

namespace orvo::testing {
namespace {

using Tracks = std::vector<std::string>;

// Writes the names as a JSON array, "[]" for none. Nothing is escaped, so the names must hold no
// quotes or backslashes.
std::string list(const Tracks& tracks) {
    std::string out = "[";
    for (std::size_t i = 0; i < tracks.size(); ++i) out += (i ? ", \"" : "\"") + tracks[i] + "\"";
    return out + "]";
}

class Playlists : public ::testing::Test {
protected:
    // A looping source, so a component that must switch looping off shows whether it did.
    void load(const std::string& component, const std::string& fields) {
        // `fields` goes into the component's JSON object as it stands, so it has to be valid
        // members without the outer braces.
        scene_ = &SceneManager::loadSceneFromText("music", R"({"format": 1, "scene": "music", "objects": [
          {"name": "player", "components": {"AudioSource": {"loop": true}}},
          {"name": "music", "components": {")" + component + "\": {" + fields + "}}}]}");
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(1.f / 32.f);
    }
    // Looked up anew at each call, because `load` may replace the scene within one test.
    AudioSource& player() const { return *scene_->find("player")->getComponent<AudioSource>(); }
    // What plays now, "" for silence.
    std::string track() const { return player().isPlaying() ? player().clipName() : ""; }
    // Ends the track in play and lets one frame pass.
    std::string next() {
        // To the component, a stopped source looks like a track that has ended, so no real playing
        // time has to pass.
        player().stop();
        step();
        return track();
    }

    Scene* scene_ = nullptr;
};

const Tracks kSkill = {"music/skill1", "music/skill2"};
const Tracks kEquipment = {"music/equipment1", "music/equipment2"};

bool isOneOf(const std::string& track, const Tracks& tracks) {
    for (const auto& t : tracks)
        if (t == track) return true;
    return false;
}

TEST_F(Playlists, LearningMusicFollowsThePageAndChainsWhateverTheSwitchSays) {
    // The music switch is stored as off, yet the learning music below is still expected to play.
    DataController::recordCloseMusic();
    load("AttrSMusicController", R"("musicPlayer": "player", "skillMusics": )" + list(kSkill) +
                                     R"(, "eqMusics": )" + list(kEquipment));
    // A looping track would never end, so the chain to the next one depends on this.
    EXPECT_FALSE(player().loop());
    EXPECT_EQ(track(), "");

    // The skill page comes twice, so that returning to a page is covered as well as the first
    // visit.
    const struct {
        PageName page;
        const Tracks& tracks;
    } visits[] = {{PageName::skill, kSkill}, {PageName::equipment, kEquipment}, {PageName::skill, kSkill}};
    for (const auto& v : visits) {
        AttrSMusicController::playMusic(v.page);
        EXPECT_TRUE(isOneOf(track(), v.tracks)) << track();
        EXPECT_EQ(AttrSMusicController::me->nowPage, v.page);
        EXPECT_TRUE(isOneOf(next(), v.tracks)) << "the next track comes from the same list";
    }

    AttrSMusicController::stopMusic();
    // Ten frames give a component that still chains ample time to start a new track.
    step(10);
    EXPECT_EQ(track(), "");
    EXPECT_EQ(AttrSMusicController::me->nowPage, PageName::init);
}

TEST_F(Playlists, APageWithoutTracksIsSilence) {
    load("AttrSMusicController", R"("musicPlayer": "player", "skillMusics": )" + list(kSkill) + R"(, "eqMusics": [])");
    for (const PageName silent : {PageName::equipment, PageName::init}) {
        // Something must be playing first, or the silence afterwards would prove nothing.
        AttrSMusicController::playMusic(PageName::skill);
        ASSERT_NE(track(), "");
        AttrSMusicController::playMusic(silent);
        step(3);
        EXPECT_EQ(track(), "") << static_cast<int>(silent);
        // A page with an empty list is not kept as the current one: asking for equipment ends at
        // `init` too.
        EXPECT_EQ(AttrSMusicController::me->nowPage, PageName::init);
    }
}

TEST_F(Playlists, SequencePlaysInOrderAndRepeatsUntilStopped) {
    load("MusicsController", R"("player": "player", "isRandom": false, "musics": )" +
                                 list({"music/menu", "music/kingdom", "music/landing"}));
    // `load` has already started the first track, so it is read without `next`. Four more make
    // five: the three in order, then the first two again.
    Tracks played = {track()};
    for (int i = 0; i < 4; ++i) played.push_back(next());
    EXPECT_EQ(played, (Tracks{"music/menu", "music/kingdom", "music/landing", "music/menu", "music/kingdom"}));

    // The second of three tracks is playing, so the next position would be the third, which the
    // new list of one does not have.
    MusicsController::addAudioClips({"music/skill1"});
    EXPECT_EQ(next(), "music/skill1") << "a shorter new list starts again from its first track";

    // Stopping ends only the chaining; silence comes when the current track is over.
    MusicsController::stopThis();
    step();
    EXPECT_EQ(track(), "music/skill1") << "the track in play runs on";
    EXPECT_EQ(next(), "");
}

// The random mode leaves out the list's last track.
TEST_F(Playlists, RandomDrawsFromAllButTheLastTrack) {
    const struct {
        Tracks musics;
        Tracks drawn;
    } cases[] = {{{"music/menu", "music/kingdom", "music/landing"}, {"music/menu", "music/kingdom"}},
                 {{"music/menu"}, {"music/menu"}},
                 {{}, {}}};
    for (const auto& c : cases) {
        // Leaves out `isRandom`, so this also relies on random being the default.
        load("MusicsController", R"("player": "player", "musics": )" + list(c.musics));
        Tracks seen;
        // Twelve picks give both drawable tracks a chance to turn up; `seen` keeps each name once.
        for (int i = 0; i < 12; ++i) {
            const std::string t = i ? next() : track();
            if (!isOneOf(t, seen)) seen.push_back(t);
        }
        std::sort(seen.begin(), seen.end());
        // With no tracks `track` returns "" each time, so the set seen holds that one empty name
        // and is not empty itself.
        Tracks expected = c.drawn.empty() ? Tracks{""} : c.drawn;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected) << c.musics.size() << " tracks";
    }
}

} // namespace
} // namespace orvo::testing
