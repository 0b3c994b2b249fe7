/*
 * Drives the equipment page through the learning scene as a player would: clicks by object path,
 * then checks of texts, sprites, clips and stored settings. A test first saves a player and puts
 * items or values into the store, then opens the page, because the page is filled from what is
 * stored. Wearing an item and forging write back to the store, and some tests load a battle
 * afterwards to see the effect there. The cases cover paging, selection, wearing, drop odds,
 * forging and damaged or out-of-range stored data.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/Animator.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/flow/AttrSMusicController.h"
#include "game/flow/LearningStage.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/JsonDatasConverter.h"

namespace orvo::testing {
namespace {

using IO = EquipmentDataIoController;
using Page = EquipmentControler::BehaviorOfInventory;

class EquipmentPageTest : public LearningStage {
protected:
    // The first `count` catalog items, owned in catalog order.
    static std::vector<EquipmentsID> ownFirst(int count) {
        // Catalog ids start at 3 here, so the second owned item has id 4. The cast relies on the
        // ids from 3 on having no gaps.
        std::vector<EquipmentsID> ids;
        for (int n = 3; static_cast<int>(ids.size()) < count; ++n) ids.push_back(static_cast<EquipmentsID>(n));
        EquipmentsIDSet set;
        for (EquipmentsID id : ids) set.insert(id);
        // With a count of 0 nothing is written at all, so that case opens the page on a store
        // without an inventory entry.
        if (!set.empty()) IO::setGetiingEquipments(JsonDatasConverter::gettingEquipmentsToJson(set));
        return ids;
    }
    void openPage() {
        loadLearning();
        click("hud/skillBar/equipmentBtn");
    }
    // How many slots of the page show an item rather than the empty picture.
    int filledSlots() const {
        int filled = 0;
        for (int i = 0; i < EquipmentControler::kSlotsPerPage; ++i)
            if (sprite(slot(i) + "/item") != "emptySlot") ++filled;
        return filled;
    }
    // Dereferences the lookup without a check, so the id has to be in the catalog.
    static const EquipmentInstance& item(EquipmentsID id) { return *Equipment::findEquipment(id); }
};

struct PagingCase {
    int owned;
    // Its length is also the expected number of pages.
    std::vector<int> itemsPerPage;
};

TEST_F(EquipmentPageTest, PagesHoldEighteenItemsInOrderAndWrapAround) {
    // The page count is owned / 18 + 1 in whole numbers, so a full page always brings an empty one
    // after it: 18 items give 2 pages, and 37 give 3.
    const PagingCase cases[] = {{0, {0}}, {18, {18, 0}}, {19, {18, 1}}, {37, {18, 18, 1}}};
    for (const PagingCase& c : cases) {
        // Each case starts from a reset state, so the scene source and the player are set up again
        // before the page opens.
        test::resetRunState();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        savePlayer(HeroJob::Knight);
        const std::vector<EquipmentsID> owned = ownFirst(c.owned);
        openPage();
        EXPECT_TRUE(shown("hud/eqPage"));
        EXPECT_FALSE(shown("hud/knightPage"));
        const auto pages = static_cast<int>(c.itemsPerPage.size());
        for (int p = 0; p < pages; ++p) {
            SCOPED_TRACE(std::to_string(c.owned) + " items, page " + std::to_string(p + 1));
            EXPECT_EQ(text("hud/eqPage/page"), std::to_string(p + 1) + "/" + std::to_string(pages));
            EXPECT_EQ(filledSlots(), c.itemsPerPage[static_cast<std::size_t>(p)]);
            if (c.itemsPerPage[static_cast<std::size_t>(p)] > 0) {
                // Page p starts at index 18 * p; with 37 items the third page starts at index 36,
                // the last item.
                const EquipmentInstance& first = item(owned[static_cast<std::size_t>(18 * p)]);
                EXPECT_EQ(sprite(slot(0) + "/item"), "equipment/" + first.getImageName());
                click(slot(0));
                EXPECT_EQ(text("hud/eqPage/info/name"), first.getThisName());
            }
            // Also clicked on the last page, so after the loop the page has wrapped round to 1.
            click("hud/eqPage/nextBtn");
        }
        EXPECT_EQ(text("hud/eqPage/page"), "1/" + std::to_string(pages));  // back to the first page
    }
}

TEST_F(EquipmentPageTest, ThePageSwitchesWithTheJobsSkillPageAndTheirMusic) {
    savePlayer(HeroJob::Fighter);
    SettingsStore::current().setInt(IO::kHeroPowerKey, 7);
    loadLearning();
    EXPECT_FALSE(shown("hud/eqPage"));
    // The worn panel is filled when the scene loads, even though the page itself is still hidden.
    EXPECT_EQ(text("hud/eqPage/worn/heroPower"), "+7");
    EXPECT_EQ(AttrSMusicController::me->nowPage, PageName::skill);
    click("hud/skillBar/equipmentBtn");
    EXPECT_TRUE(shown("hud/eqPage"));
    EXPECT_FALSE(shown("hud/fighterPage"));
    EXPECT_EQ(AttrSMusicController::me->nowPage, PageName::equipment);
    click("hud/eqPage/backBtn");
    EXPECT_FALSE(shown("hud/eqPage"));
    EXPECT_TRUE(shown("hud/fighterPage"));
    EXPECT_EQ(AttrSMusicController::me->nowPage, PageName::skill);
}

TEST_F(EquipmentPageTest, ASelectedItemShowsItsPanelAndAnEmptySlotHidesIt) {
    savePlayer(HeroJob::Knight);
    ownFirst(2);
    openPage();
    click(slot(1));
    const EquipmentInstance& second = item(static_cast<EquipmentsID>(4));
    EXPECT_TRUE(shown("hud/eqPage/info"));
    EXPECT_EQ(text("hud/eqPage/info/name"), second.getThisName());
    EXPECT_EQ(text("hud/eqPage/info/story"), second.getStory());
    EXPECT_EQ(text("hud/eqPage/info/attr"), second.getAttrIndoString());
    EXPECT_EQ(sprite("hud/eqPage/info/picture"), "equipment/" + second.getImageName());
    EXPECT_EQ(at<Image>(slot(1)).color, EquipmentControler::kClear);  // the border gives way
    EXPECT_TRUE(heardClip("selectd"));

    // Only slots 0 and 1 hold items, so this selects an empty slot: the panel goes and slot 1 gets
    // its border colour back.
    click(slot(5));
    EXPECT_FALSE(shown("hud/eqPage/info"));
    EXPECT_EQ(at<Image>(slot(1)).color, EquipmentControler::kSlotColor);
    // Clicked although its panel is hidden; with an empty slot selected there is nothing to wear.
    click("hud/eqPage/info/wearBtn");
    EXPECT_EQ(IO::getBodyItemName(), "");
}

// The selected slot's own border goes clear; a frame of its own goes around it instead, so the
// cell never looks frameless, and only one slot wears it.
TEST_F(EquipmentPageTest, OnlyTheSelectedSlotWearsTheSelectionFrameUntilThePageTurns) {
    savePlayer(HeroJob::Knight);
    // Twenty items fill page 1 and leave two on page 2.
    ownFirst(20);
    openPage();
    // Collects every framed slot, not just the expected one, so a frame left behind on an earlier
    // slot fails the comparison.
    const auto framed = [this] {
        std::vector<int> slots;
        for (int i = 0; i < EquipmentControler::kSlotsPerPage; ++i)
            if (shown(slot(i) + "/selected")) slots.push_back(i);
        return slots;
    };
    EXPECT_EQ(framed(), std::vector<int>{});
    click(slot(1));
    EXPECT_EQ(framed(), std::vector<int>{1});
    EXPECT_EQ(at<Image>(slot(1)).color, EquipmentControler::kClear);
    click(slot(7));
    EXPECT_EQ(framed(), std::vector<int>{7});
    // The selection belongs to the page it was made on; turning the page drops it rather than
    // framing the same position again.
    click("hud/eqPage/nextBtn");
    EXPECT_EQ(framed(), std::vector<int>{});
    click(slot(5));  // past the two items of page 2: an empty slot is framed all the same
    EXPECT_EQ(framed(), std::vector<int>{5});
    EXPECT_FALSE(shown("hud/eqPage/info"));
}

TEST_F(EquipmentPageTest, WearingReplacesTheSlotKeepsBothItemsAndReachesTheNextBattle) {
    using enum EquipmentsID;
    savePlayer(HeroJob::Knight);
    for (EquipmentsID id : {gloveOfSkyKingdom, box3_GloveofVanessa}) EquipmentControler::Action::inventory_setEquipmentToInventory(id);
    openPage();
    click(slot(0));
    click("hud/eqPage/info/wearBtn");
    EXPECT_EQ(IO::getGloveItemName(), "gloveOfSkyKingdom");
    EXPECT_TRUE(heardClip("a_glove"));
    EXPECT_EQ(sprite("hud/eqPage/worn/groovy/item"), "equipment/" + item(gloveOfSkyKingdom).getImageName());
    EXPECT_EQ(at<Image>("hud/eqPage/worn/groovy").color, EquipmentControler::kBlack);
    // Loads a battle with the first glove on and keeps the hero's defence for the comparison at
    // the end.
    load();
    const float defWithSkyGlove = BattleFieldController::getNowHero()->getThisRoleAttr().def;

    openPage();
    click(slot(1));
    click("hud/eqPage/info/wearBtn");
    EXPECT_EQ(IO::getGloveItemName(), "box3_GloveofVanessa");
    // The glove taken off stays in the inventory; wearing never uses an item up.
    EXPECT_EQ(EquipmentControler::Action::inventory_getInventoryItems(),
              (std::vector<EquipmentsID>{gloveOfSkyKingdom, box3_GloveofVanessa}));
    load();
    // Subtracting the two battles cancels the hero's own defence and leaves the difference between
    // the gloves. If the first glove were still counted beside the second, the result would not
    // match.
    EXPECT_FLOAT_EQ(defWithSkyGlove - BattleFieldController::getNowHero()->getThisRoleAttr().def,
                    item(gloveOfSkyKingdom).getDef() - item(box3_GloveofVanessa).getDef());
}

TEST_F(EquipmentPageTest, WearingWritesEveryWornSlotAgain) {
    using enum EquipmentsID;
    savePlayer(HeroJob::Fighter);
    EquipmentControler::Action::inventory_setEquipmentToInventory(flyer);
    // Stored before the page opens, so the page knows the helmet when its key is deleted below.
    // Putting on the boots then has to bring the helmet's key back, which shows that wearing saves
    // all worn slots from the page's own state and not just the changed one.
    SettingsStore::current().setString(IO::kHeadKey, "helmetOfSkyKingdom");
    openPage();
    SettingsStore::current().deleteKey(IO::kHeadKey);  // behind the page's back
    click(slot(0));
    click("hud/eqPage/info/wearBtn");
    EXPECT_EQ(IO::getBootItemName(), "flyer");
    EXPECT_EQ(IO::getHeadItemName(), "helmetOfSkyKingdom");
}

struct DropCase {
    EquipmentsID id;
    const char* text;
};

TEST_F(EquipmentPageTest, TheItemPanelNamesTheChestAndTheChanceFromTheTreasureLists) {
    using enum EquipmentsID;
    // The chance is an item's number of entries divided by the length of the list: 1/52 = 1.92%
    // and 2/23 = 8.70%, shown to one decimal.
    const DropCase cases[] = {{flyer, "Boss 1's chest: 1.9%"},  // 1 of 52
                              {box2_Ghost, "Boss 2's chest: 8.7%"},  // listed twice in 23
                              {box5_MagicRuby_0524, "Boss 5's chest: 7.1%"},
                              {box11_MagicGarnet_0524, "Boss 11's chest: 11.1%"}};
    savePlayer(HeroJob::Knight);
    for (const DropCase& c : cases) EquipmentControler::Action::inventory_setEquipmentToInventory(c.id);
    openPage();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // Slot i must show item i, so the cases have to stay in the order in which the inventory
        // lists them.
        click(slot(i));
        EXPECT_EQ(text("hud/eqPage/info/odds"), cases[i].text);
    }
    // A list that changes changes the odds shown: they are read from the lists, not kept apart.
    EquipmentManager::treasures[BossTreasure::box1].push_back(flyer);
    // The list now has 53 entries and names the item twice: 2/53 = 3.77%, shown as 3.8%.
    click(slot(0));
    EXPECT_EQ(text("hud/eqPage/info/odds"), "Boss 1's chest: 3.8%");
}

TEST_F(EquipmentPageTest, TheBattleChestPanelShowsTheOddsOfItsBox) {
    savePlayer(HeroJob::Knight);
    load();
    felledByNextBlow();
    step(2);
    const std::string& odds = text("hud/chest/odds/text");
    // The panel is compared with the function that builds the text, and the fixed words below then
    // check that function, so both cannot be wrong in the same way unnoticed.
    EXPECT_EQ(odds, EquipmentControler::Action::odds_boxText(BossTreasure::box1));
    EXPECT_NE(odds.find("1 of 52 treasures, 1.9% each"), std::string::npos) << odds;
    EXPECT_NE(EquipmentControler::Action::odds_boxText(BossTreasure::box2).find("Ghost 8.7%"), std::string::npos);
}

// One forging attempt: the points owned, the scripted draw, the text of the result and what is
// left afterwards. plateStays says whether the forge remains open once the result is confirmed.
struct ForgeCase {
    int magic;
    int draw;
    const char* value;
    int powerAfter, magicAfter;
    bool plateStays;
};

TEST_F(EquipmentPageTest, ForgingSpendsOnePointAndSucceedsOnDrawsBelowSix) {
    // Draws 5 and 6 sit on either side of the limit. A point is spent on success and failure
    // alike, and the forge stays open only while points remain, so both cases with 1 point close
    // it.
    const ForgeCase cases[] = {{1, 3, "+1", 1, 0, false}, {1, 6, "+0", 0, 0, false}, {3, 5, "+1", 1, 2, true},
                               {3, 9, "+0", 0, 2, true}, {2, 0, "+1", 1, 1, true}};
    for (const ForgeCase& c : cases) {
        SCOPED_TRACE("magic " + std::to_string(c.magic) + ", draw " + std::to_string(c.draw));
        test::resetRunState();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        savePlayer(HeroJob::Knight);
        IO::setMagicPoint(c.magic);
        openPage();
        EXPECT_EQ(text("hud/eqPage/worn/magicPoints"), std::to_string(c.magic));
        click("hud/eqPage/forgeBtn");
        ASSERT_TRUE(shown("hud/forge/confirm"));
        click("hud/forge/confirm/okBtn");
        EXPECT_TRUE(at<Animator>("hud/forge/working/hammer").isInState("Hammer1"));
        // Just before the hammering ends: the circle is nearly full and neither the point nor the
        // result has been settled.
        seconds(8.9f);
        EXPECT_TRUE(shown("hud/forge/working"));  // still under the hammer
        EXPECT_GT(at<Image>("hud/forge/working/circle").fillAmount, 0.95f);
        EXPECT_EQ(IO::getMagicPoint(), c.magic);  // nothing spent before the end
        auto& forge = *EquipmentControler::me;
        // Stops once the countdown has passed its maximum but before the frame that acts on it.
        // The draw is scripted only then, so the single step that follows is the one that uses it.
        ASSERT_TRUE(runUntil([&] { return forge.countdownTimer > forge.countdownTimerMax; }, 16));
        scriptNextTenDraw(c.draw);
        step();
        ASSERT_TRUE(shown("hud/forge/result"));
        EXPECT_EQ(text("hud/forge/result/value"), c.value);
        EXPECT_EQ(IO::getTotalHeroPower(), c.powerAfter);
        EXPECT_EQ(IO::getMagicPoint(), c.magicAfter);
        EXPECT_EQ(text("hud/eqPage/worn/magicPoints"), std::to_string(c.magicAfter));
        EXPECT_TRUE(heardClip(c.powerAfter ? "gemsuccess" : "gemfail"));
        if (c.powerAfter) {
            EXPECT_EQ(text("hud/eqPage/worn/heroPower"), "+1");
        }
        click("hud/forge/result/okBtn");
        // With points left, the result gives way to the confirm panel for another try; without
        // any, the whole forge closes.
        EXPECT_EQ(shown("hud/forge"), c.plateStays);
        EXPECT_EQ(shown("hud/forge/confirm"), c.plateStays);
    }
}

TEST_F(EquipmentPageTest, TheForgeStaysClosedWithoutMagicPoints) {
    savePlayer(HeroJob::Knight);
    openPage();
    click("hud/eqPage/forgeBtn");
    EXPECT_FALSE(shown("hud/forge"));
    EXPECT_TRUE(heardClip("nogem"));
}

TEST_F(EquipmentPageTest, ADamagedInventoryTextShowsWhatItCanAndIsNeverOverwrittenWithLess) {
    const std::string damaged = R"(["flyer","box2_Glory","curse)";  // cut off mid-write
    savePlayer(HeroJob::Knight);
    IO::setGetiingEquipments(damaged);
    // Created before the page opens so that it catches messages logged while loading.
    test::LogCapture log;
    openPage();
    EXPECT_EQ(filledSlots(), 3);  // the cut-off last entry is still legible
    click(slot(0));
    click("hud/eqPage/info/wearBtn");
    click("hud/eqPage/nextBtn");
    EXPECT_EQ(IO::getBootItemName(), "flyer");
    // The stored text stays exactly as it was, even after an item is worn and the page turned.
    // Saving back only what could be read might lose entries for good.
    EXPECT_EQ(IO::getGettingEquipments(), damaged);
    // Opening, wearing and turning the page all happened, yet the damage is reported a single
    // time.
    EXPECT_EQ(log.count("equipment page: inventoryeqs"), 1);
}

struct StoredValueCase {
    const char* key;
    const char* stored;
};

TEST_F(EquipmentPageTest, UnknownWornItemsAndOutOfRangeValuesShowAsEmptyAndAreLoggedOnceByName) {
    savePlayer(HeroJob::Knight);
    EquipmentControler::Action::inventory_setEquipmentToInventory(EquipmentsID::flyer);
    // A valid helmet beside an unknown armour: one bad slot must not empty the others.
    SettingsStore::current().setString(IO::kHeadKey, "helmetOfSkyKingdom");
    SettingsStore::current().setString(IO::kBodyKey, "armorFromANewerVersion");
    SettingsStore::current().setInt(IO::kMagicPointKey, -4);
    SettingsStore::current().setInt(IO::kHeroPowerKey, -2);
    // Far past the single page that one item needs; the page has to fall back to 1/1.
    Page::nowInventoryPage = 7;
    test::LogCapture log;
    openPage();
    click(slot(0));
    click("hud/eqPage/info/wearBtn");
    EXPECT_EQ(text("hud/eqPage/page"), "1/1");
    EXPECT_EQ(text("hud/eqPage/worn/magicPoints"), "0");
    EXPECT_EQ(text("hud/eqPage/worn/heroPower"), "+0");
    EXPECT_EQ(sprite("hud/eqPage/worn/body/item"), "");
    EXPECT_EQ(sprite("hud/eqPage/worn/head/item"), "equipment/" + item(EquipmentsID::helmetOfSkyKingdom).getImageName());
    // Wearing the boots saves every worn slot, but the unknown name has to survive that and not be
    // replaced by the empty slot on show.
    EXPECT_EQ(SettingsStore::current().getString(IO::kBodyKey), "armorFromANewerVersion");
    // With -4 points stored, the forge has to stay shut just as it does with none.
    click("hud/eqPage/forgeBtn");
    EXPECT_FALSE(shown("hud/forge"));
    for (const char* name : {"bodyitem", "magicpoint", "heropower", "inventory page"})
        EXPECT_EQ(log.count(std::string("equipment page: ") + name + ":"), 1) << name;

    // The largest 32-bit value is still in range and must appear in full, neither cut down nor
    // wrapped to a negative number.
    SettingsStore::current().setInt(IO::kMagicPointKey, std::numeric_limits<std::int32_t>::max());
    loadLearning();
    EXPECT_EQ(text("hud/eqPage/worn/magicPoints"), "2147483647");
}

} // namespace
} // namespace orvo::testing
