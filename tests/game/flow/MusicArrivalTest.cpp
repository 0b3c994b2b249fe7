// The music components over tracks fetched in the background: a track on its way counts as
// playing, so no playlist draws or asks for another one every frame while it downloads, and a
// switch turned off before it arrives keeps the scene silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/RemoteTestSupport.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/flow/AttrSMusicController.h"
#include "game/flow/MusicsController.h"
#include "game/persistence/DataController.h"

namespace orvo::testing {
namespace {

using Names = std::vector<std::string>;
using orvo::test::oneSecondWav;
using orvo::test::RemoteFolder;

// A power of two, so the frame time 1/32 is exact in binary and 32 steps add up to exactly the
// length of the one-second track.
constexpr int kFramesPerSecond = 32;

// Holds a track in the state of being downloaded for as long as a test wants: a request stays open
// until the test calls remote.answer with the bytes. The lists in remote tell a track that was
// asked for from one that really began to play.
class MusicOnItsWay : public ::testing::Test {
protected:
    // The fields are spliced between the component's braces, so they are passed as bare JSON
    // members without braces of their own. The first frame is run here as well.
    void load(const std::string& component, const std::string& fields) {
        scene_ = &SceneManager::loadSceneFromText("music", R"({"format": 1, "scene": "music", "objects": [
          {"name": "player", "components": {"AudioSource": {}}},
          {"name": "music", "components": {")" + component + "\": {" + fields + "}}}]}");
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(1.f / kFramesPerSecond);
    }
    // Looks the player up in the current scene, so a scene must have been loaded first.
    AudioSource& player() const { return *scene_->find("player")->getComponent<AudioSource>(); }

    RemoteFolder remote{{"music/a.wav", "music/b.wav", "music/c.wav"}};
    Scene* scene_ = nullptr;
};

TEST_F(MusicOnItsWay, TheLearningMusicDrawsOneTrackAndWaitsForIt) {
    load("AttrSMusicController", R"("musicPlayer": "player", "skillMusics": ["music/a", "music/b"], "eqMusics": [])");
    // Seeded after loading, so the state saved below differs from the seed by the draw of
    // playMusic alone.
    Random::initState(5);
    AttrSMusicController::playMusic(PageName::skill);
    const std::string chosen = player().clipName();
    const Random::State afterTheDraw = Random::state();

    // Two seconds without an answer, twice the length of the track: a component that took the
    // silent player for a finished one would draw again here.
    step(2 * kFramesPerSecond);
    EXPECT_EQ(player().clipName(), chosen);
    EXPECT_TRUE(Random::state() == afterTheDraw) << "no track is drawn while the first is on its way";
    EXPECT_EQ(remote.requests->started, Names{RemoteFolder::urlOf(chosen + ".wav")});

    remote.answer(chosen + ".wav", oneSecondWav());
    step();
    EXPECT_EQ(remote.startedClips, Names{chosen});
    step(kFramesPerSecond);
    // The generator's state is compared rather than the clip's name, since it reveals a new draw
    // even if the same track comes out again.
    EXPECT_FALSE(Random::state() == afterTheDraw) << "after the track a new one is drawn";
}

TEST_F(MusicOnItsWay, ThePlaylistStaysOnItsTrackUntilItHasArrivedAndPlayed) {
    load("MusicsController", R"("player": "player", "isRandom": false, "musics": ["music/a", "music/b", "music/c"])");
    step(2 * kFramesPerSecond);
    EXPECT_EQ(player().clipName(), "music/a");
    // The index already points at the track to come, so it is 1 while the first track, at 0, is
    // still awaited.
    EXPECT_EQ(MusicsController::me->index, 1);
    EXPECT_EQ(remote.requests->started, Names{"resources/music/a.wav"});

    remote.answer("music/a.wav", oneSecondWav());
    // The track starts within these 32 frames and fills them; the single frame after them moves
    // the playlist on to the second track and requests it.
    step(kFramesPerSecond);
    EXPECT_EQ(remote.startedClips, Names{"music/a"});
    step();
    EXPECT_EQ(player().clipName(), "music/b") << "the next track comes once the first has played";
    EXPECT_EQ(remote.requests->started, (Names{"resources/music/a.wav", "resources/music/b.wav"}));
}

TEST_F(MusicOnItsWay, TheMusicSwitchedOffBeforeItsTrackArrivesStaysSilent) {
    // Clears any stored choice, so the switch starts from its default, which is on.
    SettingsStore::current().deleteKey("music");
    // Written out in full because load() has no place for a button or for a clip set on the
    // player.
    scene_ = &SceneManager::loadSceneFromText("music", R"({"format": 1, "scene": "music", "objects": [
      {"name": "player", "components": {"AudioSource": {"clip": "music/a", "loop": true}}},
      {"name": "hud", "components": {"Canvas": {}}, "children": [
        {"name": "musicBtn", "components": {"RectTransform": {}, "Image": {},
          "Button": {"onClick": [{"target": "music", "method": "controlMusic"}]}}}]},
      {"name": "music", "components": {"MusicController": {"obj": "player", "btn": "hud/musicBtn"}}}]})");
    step();
    EXPECT_TRUE(player().waitsForClip());
    scene_->find("hud/musicBtn")->getComponent<Button>()->onClick.invoke();
    EXPECT_FALSE(DataController::isMusicOpen());

    remote.answer("music/a.wav", oneSecondWav());
    step(3);
    EXPECT_FALSE(player().isPlaying());
    // Being silent now would also be true of a track that started and was then stopped; the empty
    // list shows that it never began.
    EXPECT_TRUE(remote.startedClips.empty());
}

} // namespace
} // namespace orvo::testing
