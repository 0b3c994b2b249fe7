// Sounds served from elsewhere arrive in the background: a source asked to play one while it is on
// its way starts it when it comes, unless it was told otherwise meanwhile; no frame waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/RemoteResources.h"
#include "engine/resources/RemoteTestSupport.h"
#include "engine/resources/Resources.h"

using namespace orvo;
using orvo::test::LogCapture;
using orvo::test::oneSecondWav;
using orvo::test::RemoteFolder;

namespace {

using Names = std::vector<std::string>;

constexpr float kDelta = 1.f / 32.f;  // exact in binary, so 32 frames are one second
// Files are listed and requested with their extension, while sources and Resources name the clip
// without it, as "music/far".
const char* const kFar = "music/far.wav";
const char* const kNext = "music/next.wav";

// `remote` is built before SetUp runs, so the list, the hand transport and the noting sound device
// are in place when the scene loads. Nothing arrives by itself: a test queues an answer, and a
// later step() delivers it.
class RemoteSounds : public ::testing::Test {
public:
    // Also called from inside a test to start again with a new scene and new sources. `scene_` is
    // good only until another scene is loaded.
    void SetUp() override {
        scene_ = &SceneManager::loadSceneFromText("speakers", R"({"format": 1, "scene": "speakers", "objects": [
          {"name": "speaker", "components": {"AudioSource": {}}},
          {"name": "other", "components": {"AudioSource": {}}}]})");
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    // Neither the scene nor the object is checked, so `scene_` must be set and the name must be
    // one of the two in SetUp.
    AudioSource& source(const char* name) const { return *scene_->find(name)->getComponent<AudioSource>(); }
    AudioSource& speaker() const { return source("speaker"); }
    void playFar(AudioSource& s) {
        s.setClip("music/far");
        s.play();
    }

    RemoteFolder remote{{kFar, kNext}};
    Scene* scene_ = nullptr;
};

TEST_F(RemoteSounds, APlayAskedWhileTheFileIsOnItsWayStartsWhenItArrivesAndLastsFromThere) {
    playFar(speaker());
    EXPECT_EQ(remote.requests->started, Names{"resources/music/far.wav"});
    EXPECT_TRUE(speaker().clip()->isPending());
    // 20 frames are 0.625 seconds of waiting, during which the source counts as playing but its
    // time stands at 0.
    step(20);
    EXPECT_TRUE(speaker().isPlaying()) << "a play waiting for its clip counts as playing";
    EXPECT_TRUE(speaker().waitsForClip());
    EXPECT_EQ(speaker().time(), 0.f);
    EXPECT_TRUE(remote.startedClips.empty());

    // This only queues the body; the step after it polls the transport, keeps the file and starts
    // the waiting source.
    remote.answer(kFar, oneSecondWav());
    step();
    EXPECT_EQ(remote.startedClips, Names{"music/far"});
    EXPECT_FALSE(speaker().waitsForClip());
    EXPECT_TRUE(speaker().clip()->isHere());
    EXPECT_FLOAT_EQ(speaker().clip()->length(), 1.f);
    EXPECT_EQ(orvo::test::readBytes(remote.folder / kFar), oneSecondWav()) << "the file is kept whole";
    EXPECT_EQ(RemoteResources::inFlight(), 0u);

    // One second of game time from the frame it arrived in, not from the play.
    step(31);
    // Now 31/32 of a second into the sound. Counted from the play it would be over already, since
    // the 20 frames of waiting and these 31 come to more than 32.
    EXPECT_TRUE(speaker().isPlaying());
    // The 32nd frame brings the time to exactly the clip's length of 1 second, and the sound ends
    // there.
    step();
    EXPECT_FALSE(speaker().isPlaying());
}

TEST_F(RemoteSounds, APlayCalledOffBeforeTheFileArrivesNeverStarts) {
    // The lambdas capture nothing, so they fit a plain function pointer and reach the fixture
    // through their argument. That is why the fixture's members are public.
    const struct {
        const char* label;
        void (*callOff)(RemoteSounds&);
    } cases[] = {
        {"stopped", [](RemoteSounds& t) { t.speaker().stop(); }},
        {"given no clip", [](RemoteSounds& t) { t.speaker().setClip(""); }},
        {"given the clip again", [](RemoteSounds& t) { t.speaker().setClip("music/far"); }},
        {"its scene left", [](RemoteSounds& t) {
             SceneManager::loadSceneFromText("elsewhere", R"({"format": 1, "scene": "elsewhere", "objects": []})");
             // The old scene is gone, so the pointer is cleared, and the check below skips the
             // speaker.
             t.scene_ = nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every round needs a new scene, an empty clip cache and no file on disk. The round before
        // left the fetched file behind, and with it the clip would be here at once and nothing
        // would wait. In the first round there is no file, which remove() accepts.
        SetUp();
        Resources::clearCache();
        std::filesystem::remove(remote.folder / kFar);
        remote.startedClips.clear();
        playFar(speaker());
        step(3);
        c.callOff(*this);
        step();
        // The answer still comes after the play was called off, which is the moment a forgotten
        // wait would start the sound.
        remote.answer(kFar, oneSecondWav());
        step(3);
        // The message is built only when the expectation fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(remote.startedClips.empty()) << remote.startedClips.front();
        if (scene_) {
            EXPECT_FALSE(speaker().isPlaying());
        }
        EXPECT_TRUE(Resources::audioClip("music/far")->isHere()) << "the file is kept for the next play";
    }
}

TEST_F(RemoteSounds, AFetchThatFailsLeavesSilenceAndIsReportedOnceNamingTheFileAndTheAnswer) {
    // `failure` is what the transport reports, and `said` is the part of it that the log must
    // repeat. A fetch refused at its start takes its reason from the transport's start().
    const struct {
        const char* label;
        bool refusedAtStart;
        const char* failure;
        const char* said;
    } cases[] = {
        {"an error status", false, "the server answered with HTTP status 404", "HTTP status 404"},
        {"a broken connection", false, "the connection failed", "the connection failed"},
        {"no start", true, "", "could not start (no connection)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder of its own for each round gives new counts and no memory of the earlier
        // failure. It takes over the root, the transport and the sound device, so the fixture's
        // `remote` hears nothing in this test.
        RemoteFolder fresh{{kFar}};
        // Must come before the play, because the play itself asks the transport to start.
        if (c.refusedAtStart) fresh.requests->refusedAtStart.insert(RemoteFolder::urlOf(kFar));
        LogCapture log;
        playFar(speaker());
        // A refused start leaves no open request, and refuse() throws when there is none.
        if (!c.refusedAtStart) fresh.refuse(kFar, c.failure);
        step();
        EXPECT_FALSE(speaker().isPlaying());
        // A further frame, to show that the failure is not logged a second time.
        step();
        ASSERT_EQ(log.lines().size(), 1u);
        for (const std::string& part : std::vector<std::string>{"sound 'music/far'", (fresh.folder / kFar).string(),
                                                                "resources/music/far.wav", c.said})
            EXPECT_NE(log.lines()[0].find(part), std::string::npos) << log.lines()[0] << "\nlacks: " << part;

        // Asked again at once, it stays silent without asking the server or the log again.
        speaker().play();
        step(5);
        EXPECT_FALSE(speaker().isPlaying());
        EXPECT_EQ(fresh.timesAsked(kFar), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(fresh.startedClips.empty());
    }
}

TEST_F(RemoteSounds, AFailedFileIsAskedForAgainByAPlayOnceEnoughTimeHasPassed) {
    playFar(speaker());
    remote.refuse(kFar, "the connection failed");
    step();
    // Counted from the frame that heard the failure, this stops two frames before the wait is
    // over; were the wait 10 seconds, that would be frame 318 of 320. The two frames below
    // complete it.
    step(static_cast<int>(Resources::kRefetchAfterSeconds * 32) - 2);
    speaker().play();
    EXPECT_EQ(remote.timesAsked(kFar), 1) << "too soon";
    step(2);
    // Time passing does not fetch again by itself; it takes this new play, which then waits like
    // the first.
    speaker().play();
    EXPECT_EQ(remote.timesAsked(kFar), 2);
    EXPECT_TRUE(speaker().isPlaying());
    remote.answer(kFar, oneSecondWav());
    step();
    EXPECT_EQ(remote.startedClips, Names{"music/far"});
}

TEST_F(RemoteSounds, AFileThatComesButIsNoSoundIsReportedAndRemovedSoALaterFetchMayBringTheRealOne) {
    LogCapture log;
    playFar(speaker());
    // For the transport this is a success, so the body is stored as the file and fails only when
    // it is read as a sound.
    remote.answer(kFar, "<html>not here</html>");
    step();
    EXPECT_FALSE(speaker().isPlaying());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find((remote.folder / kFar).string() + ": at byte 0"), std::string::npos)
        << log.lines()[0];
    // Left in place, the file would count as here and stand in the way of another fetch.
    EXPECT_FALSE(std::filesystem::exists(remote.folder / kFar));
    EXPECT_TRUE(remote.startedClips.empty());
}

TEST_F(RemoteSounds, APrefetchWaitsBehindTheFetchesWantedNowAndPlaysNothing) {
    playFar(speaker());
    Resources::prefetch("music/next");
    EXPECT_EQ(remote.requests->started, Names{"resources/music/far.wav"}) << "the wanted track comes first";

    // The finished fetch makes room, and the same step starts the prefetch that was waiting. The
    // answer for kNext below depends on that, since it needs an open request.
    remote.answer(kFar, oneSecondWav());
    step();
    EXPECT_EQ(remote.requests->started, (Names{"resources/music/far.wav", "resources/music/next.wav"}));
    remote.answer(kNext, oneSecondWav());
    step();
    EXPECT_TRUE(Resources::audioClip("music/next")->isHere());
    // The second file arrived with no source waiting for it, so the list of started clips has not
    // grown.
    EXPECT_EQ(remote.startedClips, Names{"music/far"});
    EXPECT_FALSE(source("other").isPlaying());

    // Played later, it starts at once, without a fetch.
    source("other").setClip("music/next");
    source("other").play();
    // No step lies between the play and this check: a clip that is here starts within play().
    EXPECT_EQ(remote.startedClips, (Names{"music/far", "music/next"}));
    EXPECT_EQ(remote.requests->started.size(), 2u);
}

TEST_F(RemoteSounds, APrefetchedFileWantedBeforeItsTurnIsFetchedAtOnce) {
    playFar(speaker());
    Resources::prefetch("music/next");
    source("other").setClip("music/next");
    source("other").play();
    // The first fetch has no answer yet, so the play moved the prefetch out of its queue, and both
    // are now under way.
    EXPECT_EQ(remote.requests->started, (Names{"resources/music/far.wav", "resources/music/next.wav"}));
    remote.answer(kNext, oneSecondWav());
    step();
    EXPECT_EQ(remote.startedClips, Names{"music/next"});
}

TEST_F(RemoteSounds, TheSameFileAskedForManyTimesIsFetchedOnceAndEveryAskerHearsOfIt) {
    playFar(speaker());
    playFar(source("other"));
    Resources::prefetch("music/far");
    // The sources hold on to their clip while the cache forgets it, so the next lookup makes a
    // second clip that must join the fetch already running.
    Resources::clearCache();
    AudioClip* asked = Resources::audioClip("music/far");  // a new clip of the same file
    ASSERT_NE(asked, speaker().clip());
    step(3);
    // Two plays, a prefetch and a lookup have asked for the file by now, and the transport has
    // heard of it once.
    EXPECT_EQ(remote.timesAsked(kFar), 1);

    remote.answer(kFar, oneSecondWav());
    step();
    // One start for each of the two sources. The clip that was only looked up becomes ready but
    // plays nothing.
    EXPECT_EQ(remote.startedClips, (Names{"music/far", "music/far"}));
    EXPECT_TRUE(asked->isHere());
    Resources::clearCache();
    EXPECT_TRUE(Resources::audioClip("music/far")->isHere()) << "here now: read at once";
    EXPECT_EQ(remote.timesAsked(kFar), 1);
}

TEST_F(RemoteSounds, OneShotsOfAClipThatIsNotHereAreLeftOut) {
    // The one-shot is dropped rather than kept waiting, yet it sets off the fetch, which the
    // answer below relies on.
    speaker().playOneShot("music/far");
    EXPECT_FALSE(speaker().isPlaying());
    remote.answer(kFar, oneSecondWav());
    step();
    EXPECT_TRUE(remote.startedClips.empty());
    speaker().playOneShot("music/far");
    // The "shot " prefix comes from the noting device and tells a one-shot from a source's own
    // clip.
    EXPECT_EQ(remote.startedClips, Names{"shot music/far"});
}

TEST(RemoteResourceList, ALineThatLeavesTheResourceFolderEndsTheListWithAnErrorNamingFileAndLine) {
    RemoteFolder remote{{"music/a.ogg", "../outside.ogg", "music/b.ogg"}};
    LogCapture log;
    // The entry before the bad line still counts, while the one after it does not, although it is
    // well formed.
    EXPECT_TRUE(RemoteResources::listed(remote.folder / "music/a.ogg"));
    EXPECT_FALSE(RemoteResources::listed(remote.folder / "music/b.ogg"));
    // Two questions were asked and the error was logged once, so the list is not read again for
    // each question.
    EXPECT_EQ(log.count((remote.folder / "beside-page.txt").string() + ":2: '../outside.ogg'"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(RemoteResourceList, WithoutATransportNothingIsRemoteAndNothingIsFetched) {
    RemoteFolder remote{{kFar}};
    // Replaces the hand transport that RemoteFolder has just installed, while the list file stays
    // in the folder.
    RemoteResources::useTransport(nullptr);
    Resources::prefetch("music/far");
    EXPECT_FALSE(RemoteResources::listed(remote.folder / kFar));
    // Null and not a pending clip: there is no file on disk and nothing that could bring one.
    EXPECT_EQ(Resources::audioClip("music/far"), nullptr);
    // The requests are shared with the test, so they can still be read after the transport is
    // gone.
    EXPECT_TRUE(remote.requests->started.empty());
}

} // namespace
