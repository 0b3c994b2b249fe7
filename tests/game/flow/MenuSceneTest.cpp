/*
 * Plays the menu scenes from the main menu through the hero choice to the battle or the kingdom,
 * mostly by taps and keys sent through the input queue. Which scene follows depends on two things
 * the tests set up: the saved hero in DataController and the last pushed menu button, which is
 * remembered across scene changes. Scene loads take several frames, so tests either wait with
 * `reaches` or step a full budget to show that nothing happens. Tests with several cases set the
 * save, the journey or the packages again in each round, because that state outlives a scene.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/Application.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/battle/BattleFieldController.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleTemplate.h"
#include "game/flow/ChioceHero.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/MainSceneController.h"
#include "game/flow/MenuSceneFixture.h"
#include "game/heroes/HeroKnight.h"

using namespace orvo;
using orvo::testing::MenuScenes;

namespace {

const std::string kLooks = "hud/looks/grid/look";
// Pads the index to two digits as the scene's object names need: 7 gives "look07", 12 gives
// "look12".
std::string look(int index) { return kLooks + (index < 10 ? "0" : "") + std::to_string(index); }
// Indexed with ChioceHero's toggle constants, so the order here has to agree with them.
const char* kJobs[] = {"hud/jobs/fighter", "hud/jobs/knight"};

SettingsStore& store() { return SettingsStore::current(); }

} // namespace

TEST(MainMenuProgress, ShowsTheLoadAsAPercentWithTwoDecimals) {
    struct Case {
        float progress;
        const char* text;
    };
    // 0.3f and 0.9f are not exact in binary; rounding to two decimals hides that, and whole
    // percentages keep their zeros.
    for (const Case c : {Case{0.f, "0.00%"}, Case{0.3f, "30.00%"}, Case{0.9f, "90.00%"}, Case{1.f, "100.00%"}})
        EXPECT_EQ(MainSceneController::progressText(c.progress), c.text) << c.progress;
}

TEST_F(MenuScenes, NewPlayerPlaysThroughTheHeroChoiceAsAKnight) {
    open(&SceneController::changeToMainScene, "main");
    ASSERT_FALSE(shown("hud/showInfo"));
    tap("hud/buttons/playBtn");
    EXPECT_EQ(MainSceneController::getLastPushBtnName(), MainSceneBtn::playBtn);
    ASSERT_TRUE(reaches("herochoice"));
    // `reaches` returns as soon as the scene is active; this extra frame lets it run before it is
    // tapped.
    step();
    EXPECT_FALSE(shown("hud/dataNotOkText"));

    tap(look(7));
    tap(kJobs[ChioceHero::kKnightToggle]);
    // The typed text arrives through the input queue and names no target, so the field is tapped
    // first to receive it.
    tap("hud/nameInput");
    type("Ari");
    tap("hud/createBtn");

    EXPECT_FALSE(shown("hud/dataNotOkText"));
    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::Knight);
    EXPECT_EQ(DataController::getHeroRoleIndex(), 7);
    EXPECT_EQ(DataController::getPlayerName(), "Ari");
    EXPECT_TRUE(DataController::isAlreadyChoiceRole());
    EXPECT_FALSE(DataController::isFirstTimePlay());
    // Has to be an ASSERT, since `me` and its knight are dereferenced below and belong to the
    // battle.
    ASSERT_TRUE(reaches("battle"));
    step();
    // The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(BattleFieldController::getNowHero(), static_cast<RoleTemplate*>(BattleFieldController::me->hero_knight));
}

// Where each menu button leads, for a new player and for one who has a hero.
TEST_F(MenuScenes, PlayAndLearnLeadOnByWhetherThePlayerIsNew) {
    struct Case {
        bool hasHero;
        const char* button;
        const char* scene;
        MainSceneBtn journey;
    };
    const Case cases[] = {
        {false, "hud/buttons/playBtn", "herochoice", MainSceneBtn::playBtn},
        {false, "hud/buttons/learnBtn", "herochoice", MainSceneBtn::learnBtn},
        {true, "hud/buttons/playBtn", "battle", MainSceneBtn::playBtn},
        {true, "hud/buttons/learnBtn", "kingdom", MainSceneBtn::learnBtn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.hasHero ? " with a hero" : " as a new player"));
        // Wipes what the previous round saved, so a row without a hero really starts as a new
        // player.
        DataController::initAllData();
        if (c.hasHero) knownPlayer();
        open(&SceneController::changeToMainScene, "main");
        tap(c.button);
        // The journey is recorded at the press, before the next scene is there, because the hero
        // choice later reads it to decide where to go on.
        EXPECT_EQ(MainSceneController::getLastPushBtnName(), c.journey);
        EXPECT_TRUE(reaches(c.scene)) << "in '" << activeName() << "'";
    }
}

// The learn press must survive the scene change: the hero choice leads to the kingdom here,
// whereas the same steps after the play button lead to the battle.
TEST_F(MenuScenes, HeroChoiceAfterLearnGoesOnToTheKingdomAsAFighter) {
    open(&SceneController::changeToMainScene, "main");
    tap("hud/buttons/learnBtn");
    ASSERT_TRUE(reaches("herochoice"));
    step();
    tap(look(0));
    tap(kJobs[ChioceHero::kFighterToggle]);
    at<InputField>("hud/nameInput").setText("Bo");
    tap("hud/createBtn");
    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::Fighter);
    EXPECT_TRUE(reaches("kingdom")) << "in '" << activeName() << "'";
}

// One action at a time: a second press while the first load runs changes nothing.
TEST_F(MenuScenes, ASecondPressWhileLoadingStartsNoOtherLoad) {
    knownPlayer();
    open(&SceneController::changeToMainScene, "main");
    auto& menu = at<MainSceneController>("menu");
    // The methods are called directly with no frame in between, so the first load is certainly
    // still running and no disabled button can hide a missing guard in the controller.
    menu.pushPlayBtn();
    // Keeps the handle of the first load; comparing it afterwards shows that no later press
    // replaced it.
    const auto firstLoad = menu.record;
    menu.pushPlayBtn();
    menu.pushLearnBtn();
    menu.pushRePlayBtn();
    EXPECT_EQ(menu.record, firstLoad);
    EXPECT_EQ(MainSceneController::getLastPushBtnName(), MainSceneBtn::playBtn);
    // One frame as long as the progress timer: the menu shows the running load.
    FrameLoop::step(0.1f);
    // The texts below exist only in the menu, so the load must not have finished yet.
    ASSERT_EQ(activeName(), "main");
    // The replay press was among the ignored ones, so its question must not have opened.
    EXPECT_FALSE(shown("hud/showInfo"));
    // regex_match has to cover the whole text. The pattern fixes the form, such as "45.00%", and
    // leaves the value open, as it depends on how far the load has come.
    EXPECT_TRUE(std::regex_match(at<Text>("hud/progressInfo").text, std::regex(R"(\d{1,3}\.\d\d%)")))
        << at<Text>("hud/progressInfo").text;
    EXPECT_TRUE(reaches("battle"));
}

TEST_F(MenuScenes, AChosenToggleIsLeftOnlyByChoosingAnother) {
    open(&SceneController::changeToRoleChoiceScene, "herochoice");
    auto& chooser = at<ChioceHero>("chooser");
    // The loop below looks up 18 toggles by path, so the count is settled first.
    ASSERT_EQ(chooser.roleToggles.size(), 18u);
    EXPECT_EQ(chooser.nowSelectedHeroIndex, ChioceHero::kNothingChosen);

    tap(look(3));
    tap(look(5));
    tap(look(5));  // unresponsive: stays on
    EXPECT_EQ(chooser.nowSelectedHeroIndex, 5);
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(look(i));
        // Exactly one look is on, and it is the only one that takes no press. That is why the
        // second tap on look 5 could not switch it off and leave nothing chosen.
        EXPECT_EQ(at<Toggle>(look(i)).isOn, i == 5);
        EXPECT_EQ(at<Toggle>(look(i)).interactable, i != 5);
        EXPECT_EQ(shown(look(i) + "/mark"), i == 5);
    }

    // A separate button may choose, but not the look already chosen.
    chooser.selectHeroForBtn(12);
    chooser.selectHeroForBtn(12);
    EXPECT_EQ(chooser.nowSelectedHeroIndex, 12);
    // A choice made by code has to release the old toggle just as a tap does: look 5 goes off and
    // can be pressed again.
    EXPECT_FALSE(at<Toggle>(look(5)).isOn);
    EXPECT_TRUE(at<Toggle>(look(5)).interactable);

    tap(kJobs[1]);
    tap(kJobs[0]);
    EXPECT_EQ(chooser.nowSelectedJobIndex, 0);
    EXPECT_TRUE(at<Toggle>(kJobs[0]).isOn);
    EXPECT_FALSE(at<Toggle>(kJobs[0]).interactable);
    EXPECT_FALSE(at<Toggle>(kJobs[1]).isOn);
    EXPECT_TRUE(at<Toggle>(kJobs[1]).interactable);
}

// The job buttons save the job and go on where the journey leads, without creating the hero;
// a hero choice opened outside a journey stays.
TEST_F(MenuScenes, TheJobButtonsSaveTheJobAndGoOnWithoutCreatingTheHero) {
    // `press` is a member function of the chooser, called directly; `journey` is the menu button
    // taken as pushed before, and `scene` is where the player ends up.
    struct Case {
        void (ChioceHero::*press)();
        HeroJob job;
        MainSceneBtn journey;
        const char* scene;
    };
    const Case cases[] = {
        {&ChioceHero::choiceKnight, HeroJob::Knight, MainSceneBtn::learnBtn, "kingdom"},
        {&ChioceHero::choiceFighter, HeroJob::Fighter, MainSceneBtn::playBtn, "battle"},
        {&ChioceHero::choiceKnight, HeroJob::Knight, MainSceneBtn::nonepush, "herochoice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        DataController::initAllData();
        // Stands in for the press in the main menu, which this test never opens; it has to be set
        // before the job is chosen.
        MainSceneController::pushBtnName = c.journey;
        open(&SceneController::changeToRoleChoiceScene, "herochoice");
        (at<ChioceHero>("chooser").*c.press)();
        EXPECT_EQ(DataController::getSaveHeroJob(), c.job);
        // Only the job is saved; the player still counts as one who has not chosen a hero.
        EXPECT_FALSE(DataController::isAlreadyChoiceRole());
        // Steps the full budget instead of using `reaches`: in the last case the expected scene is
        // already active, so `reaches` would return at once and miss a late change.
        step(kLoadFrames);
        EXPECT_EQ(activeName(), c.scene);
    }
}

// Each of the three is needed: without it the notice shows and nothing of the hero is stored.
TEST_F(MenuScenes, AMissingNameLookOrJobShowsTheNoticeAndStoresNothing) {
    // `look` and `job` tell whether that part is chosen and `name` is what the field holds, so
    // each row leaves out exactly one of the three.
    struct Case {
        const char* missing;
        bool look, job;
        std::string name;
    };
    const Case cases[] = {{"name", true, true, ""}, {"look", false, true, "Ari"}, {"job", true, false, "Ari"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("without a ") + c.missing);
        // With a journey set, a successful creation would leave for the battle, so staying in this
        // scene can only come from the refusal.
        MainSceneController::pushBtnName = MainSceneBtn::playBtn;
        open(&SceneController::changeToRoleChoiceScene, "herochoice");
        if (c.look) tap(look(2));
        if (c.job) tap(kJobs[1]);
        at<InputField>("hud/nameInput").setText(c.name);
        EXPECT_FALSE(at<ChioceHero>("chooser").isDataOk());
        tap("hud/createBtn");
        EXPECT_TRUE(shown("hud/dataNotOkText"));
        // Asks for the keys themselves, since a value read back could not tell an absent entry
        // from a default.
        EXPECT_FALSE(store().hasKey("heroRoleAvata"));
        EXPECT_FALSE(store().hasKey("playerName"));
        EXPECT_FALSE(DataController::isAlreadyChoiceRole());
        // Holds even in the rows where the knight's toggle was tapped: a toggle alone saves
        // nothing.
        EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::None);
        step(kLoadFrames);
        EXPECT_EQ(activeName(), "herochoice");
    }
}

TEST_F(MenuScenes, ResetAsksFirstAndOnlyTheConfirmationUndoesTheHero) {
    struct Case {
        const char* answer;
        bool resets;
    };
    for (const Case c : {Case{"hud/showInfo/plate/cancelBtn", false}, Case{"hud/showInfo/plate/okBtn", true}}) {
        SCOPED_TRACE(c.answer);
        knownPlayer();
        // Gives the reset something to undo: the third skill goes from 0 to 1, and only the
        // confirmation brings it back to 0.
        DataController::plusSkill03();
        open(&SceneController::changeToMainScene, "main");
        tap("hud/buttons/replayBtn");
        ASSERT_TRUE(shown("hud/showInfo"));
        for (const char* b : {"hud/buttons/playBtn", "hud/buttons/learnBtn", "hud/buttons/replayBtn"})
            EXPECT_FALSE(at<Button>(b).interactable) << b;
        // Goes past the disabled button to the method, so the controller's own refusal is tested
        // too.
        at<MainSceneController>("menu").pushPlayBtn();  // ignored while the question is open
        EXPECT_EQ(at<MainSceneController>("menu").record, nullptr);

        tap(c.answer);
        EXPECT_FALSE(shown("hud/showInfo"));
        for (const char* b : {"hud/buttons/playBtn", "hud/buttons/learnBtn", "hud/buttons/replayBtn"})
            EXPECT_TRUE(at<Button>(b).interactable) << b;
        EXPECT_EQ(DataController::isAlreadyChoiceRole(), !c.resets);
        EXPECT_EQ(DataController::getSkill03PointNum(), c.resets ? 0 : 1);
        EXPECT_EQ(DataController::getSaveHeroJob(), c.resets ? HeroJob::None : HeroJob::Fighter);
        EXPECT_EQ(DataController::getPlayerName(), "Mira");  // kept for the next creation

        // A press after the answer shows that the menu works again and that the save decides the
        // way: a reset player has to choose a hero first.
        tap("hud/buttons/playBtn");
        EXPECT_TRUE(reaches(c.resets ? "herochoice" : "battle")) << "in '" << activeName() << "'";
    }
}

// Whether the package is missing at the press or goes while the scene loads, the menu stays with
// the reason shown and takes the next press.
TEST_F(MenuScenes, AFailedSceneChangeShowsWhyAndTheButtonsStayUsable) {
    // The first round removes the package before the tap, the second after it, when the load has
    // already begun.
    for (const bool atThePress : {true, false}) {
        SCOPED_TRACE(atThePress ? "missing at the press" : "gone while loading");
        // Puts back the 'play' package that the previous round took away.
        test::installBuiltPackages();
        knownPlayer();
        open(&SceneController::changeToMainScene, "main");
        // Kept for comparison: a failed change must not leave its own button behind as the
        // journey.
        const MainSceneBtn journeyBefore = MainSceneController::getLastPushBtnName();
        if (atThePress) LandingPageController::setBundle("play", nullptr);
        tap("hud/buttons/playBtn");
        if (!atThePress) LandingPageController::setBundle("play", nullptr);
        step(kLoadFrames);

        EXPECT_EQ(activeName(), "main");
        const std::string shownText = at<Text>("hud/progressInfo").text;
        // The two failures are told apart by their text: the first names the package, the second
        // the battle scene.
        EXPECT_NE(shownText.find(atThePress ? "scene package 'play'" : "battle"), std::string::npos) << shownText;
        EXPECT_FALSE(at<MainSceneController>("menu").isAlreadypushBtn);
        EXPECT_EQ(MainSceneController::getLastPushBtnName(), journeyBefore);
        EXPECT_FALSE(shown("hud/loading"));

        // The 'play' package is still missing here, so the failure must block only the battle and
        // not the way to the kingdom.
        tap("hud/buttons/learnBtn");
        EXPECT_TRUE(reaches("kingdom")) << "in '" << activeName() << "'";
    }
}

// The back key's question on each page: the battle's leads to the kingdom, the others' quit.
TEST_F(MenuScenes, TheBackKeyAsksAndTheAnswerQuitsOrLeavesTheBattle) {
    struct Case {
        std::shared_ptr<AsyncOperation> (*open)();
        const char* scene;
        const char* panel;
        bool quits;
    };
    const Case cases[] = {
        {&SceneController::changeToMainScene, "main", "hud/quitPanel", true},
        {&SceneController::changeToRoleChoiceScene, "herochoice", "hud/quitPanel", true},
        {&SceneController::changeToPlayScene, "battle", "hud/quitPanel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The quit request belongs to the application and not to a scene; without the reset, the
        // request confirmed on the main menu would fail the cancel check of the next page.
        Application::reset();
        knownPlayer();
        open(c.open, c.scene);
        ASSERT_FALSE(shown(c.panel));
        backKey();
        ASSERT_TRUE(shown(c.panel));
        // Cancel comes first, and the question has to open a second time afterwards, so a panel
        // that works only once would fail.
        tap(std::string(c.panel) + "/plate/cancelBtn");
        EXPECT_FALSE(shown(c.panel));
        EXPECT_FALSE(Application::isQuitRequested());

        backKey();
        tap(std::string(c.panel) + "/plate/okBtn");
        // In the battle the same button must not quit; it leads to the kingdom instead.
        EXPECT_EQ(Application::isQuitRequested(), c.quits);
        if (!c.quits) {
            EXPECT_TRUE(reaches("kingdom")) << "in '" << activeName() << "'";
        }
    }
}

TEST_F(MenuScenes, TheBackKeyIsIgnoredWhileTheBattlesEnemyLiesDead) {
    knownPlayer();
    open(&SceneController::changeToPlayScene, "battle");
    auto& battle = *BattleFieldController::me;
    // With one life point left, a single blow that lands should be enough.
    battle.nowEnemy->getThisRoleAttr().lifeValue = 1.f;
    // A blow may miss; the next one lands.
    for (int i = 0; i < 64 && !BattleFieldController::isNowEnemyDead(); ++i) {
        battle.atkBtn();
        step();
    }
    // If the enemy still lived after 64 tries, the check below would say nothing about a dead one,
    // so the test ends here.
    ASSERT_TRUE(BattleFieldController::isNowEnemyDead());
    backKey();
    EXPECT_FALSE(shown("hud/quitPanel"));
}
