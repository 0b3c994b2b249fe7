/*
 * Runs the equipment page: the paged inventory, the worn slots, the item details with their chest
 * odds, and the forging of magic points into hero power. Buttons call the page's methods, which go
 * through Action to the stored data and the catalog and through BehaviorOfInventory for paging and
 * selection, then write the result into the scene's images and texts. Paging, selection and the
 * live page pointer are static, so they outlast a single page until resetStatics clears them. An
 * inventory page has to be drawn before its indicator is written or a slot is picked, because
 * drawing sets the page total and the list of shown items. Forging starts with a button and is
 * carried forward by update until its countdown ends.
 */
#include "game/equipment/EquipmentControler.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/flow/AttrSMusicController.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/JsonDatasConverter.h"

namespace orvo {
namespace {

using Page = EquipmentControler::BehaviorOfInventory;
using IO = EquipmentDataIoController;

// Adds one item's bonuses to a running total, field by field. A bonus added to EquipmentInstance
// needs a line here too, or it will be missing from the worn total.
void addInto(EquipmentsTotalData& t, const EquipmentInstance& e) {
    t.addMaxLifeValue += e.getMaxLifeValue();
    t.addMaxEnergyValue += e.getMaxEnergyValue();
    t.addAtk += e.getATK();
    t.addDef += e.getDef();
    t.addCriticalProbability += e.getCriticalProbability();
    t.addLifeGenerationRate += e.getLifeGenerationRate();
    t.addMissRate += e.getAddMissRate();
    t.addAdditionalDamage += e.getAdditionalDamage();
    t.addAdditionalDef += e.getAdditionalDef();
    t.skill01Point += e.getSkillPoint_1();
    t.skill02Point += e.getSkillPoint_2();
    t.skill03Point += e.getSkillPoint_3();
    t.skill04Point += e.getSkillPoint_4();
    t.skill05Point += e.getSkillPoint_5();
    t.skill06Point += e.getSkillPoint_6();
    t.addAtkSpeed += e.getAtkSpeed();
}

// This helper and the ones below ignore a null reference, so a scene that leaves a picture or text
// unset loses just that part of the display.
void show(GameObject* object, bool on) {
    if (object) object->setActive(on);
}

void paint(Image* image, const std::string& sprite, Color color) {
    if (!image) return;
    image->sprite = sprite;
    image->color = color;
}

// Changes the colour alone and keeps the sprite, unlike paint.
void tint(Image* image, Color color) {
    if (image) image->color = color;
}

void write(Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Gives nullptr outside the list, which paint and tint ignore. Callers can therefore pass -1 or a
// slot the scene does not have.
Image* at(const std::vector<Image*>& images, std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(images.size())) return nullptr;
    return images[static_cast<std::size_t>(index)];
}

// Rounds to one decimal: 12.5 becomes "12.5%". The doubled percent sign prints a single one, and
// snprintf cuts the text at the buffer size instead of running past it.
std::string percentText(float percent) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.1f%%", static_cast<double>(percent));
    return buffer.data();
}

// The enum starts at 0 and boss numbers at 1, so box1 gives "Boss 1".
std::string bossName(BossTreasure box) { return "Boss " + std::to_string(static_cast<int>(box) + 1); }

// A count the page shows; a negative stored value (a hand edit, a damaged store) shows as none.
std::int32_t shownCount(const char* name, std::int32_t stored) {
    if (stored >= 0) return stored;
    // Only the display is corrected; the stored value stays negative. The name doubles as the key
    // that limits the warning to one per counter.
    EquipmentControler::reportBadInput(name, "negative stored value " + std::to_string(stored) + " shown as 0");
    return 0;
}

// Ties a slot to its page images through member pointers, so one loop can serve every slot of
// whichever page instance is drawing.
struct WornSlotView {
    EquipmentType slot;
    Image* EquipmentControler::*picture;
    Image* EquipmentControler::*background;
    const char* sound;
};

// The array is sized by kEquipmentTypeCount, so a new equipment type needs a row here. Without one
// the last row would be zero-filled and hold null member pointers.
const std::array<WornSlotView, kEquipmentTypeCount> kWornSlots{{
    {EquipmentType::head, &EquipmentControler::head, &EquipmentControler::haedBackImg, "a_head"},
    {EquipmentType::body, &EquipmentControler::body, &EquipmentControler::bodyBackImg, "a_body"},
    {EquipmentType::ring, &EquipmentControler::ring, &EquipmentControler::ringBackImg, "a_decriation"},
    {EquipmentType::weapon, &EquipmentControler::weapon, &EquipmentControler::weaponBackImg, "a_weapon"},
    {EquipmentType::boot, &EquipmentControler::boot, &EquipmentControler::bootBackImg, "a_boot"},
    {EquipmentType::glove, &EquipmentControler::groovy, &EquipmentControler::groovyBackImg, "a_glove"},
    {EquipmentType::otherHand, &EquipmentControler::otherHand, &EquipmentControler::otherHandBackImg, "a_other"},
}};

// The name is used in the warning and as its once-only key; read fetches the text stored for that
// slot.
struct WornKey {
    const char* name;
    std::string (*read)();
};

const std::array<WornKey, kEquipmentTypeCount> kWornKeys{{
    {"headitem", &IO::getHeadItemName},
    {"bodyitem", &IO::getBodyItemName},
    {"decorationitem", &IO::getDecorationsItemName},
    {"weaponitem", &IO::getWeaponItemName},
    {"bootitem", &IO::getBootItemName},
    {"gloveitem", &IO::getGloveItemName},
    {"otherhanditem", &IO::getOtherHandItemName},
}};

} // namespace

// ---- Action -------------------------------------------------------------------------------------

void EquipmentControler::Action::inventory_setEquipmentToInventory(EquipmentsID id) {
    inventory.setEquipmentIntoInventory(id);
}

// Reads the store again on every call and replaces the in-memory inventory with the result, so
// callers see the current items without a separate refresh. A damaged text still yields the items
// that could be read.
std::vector<EquipmentsID> EquipmentControler::Action::inventory_getInventoryItems() {
    const std::string stored = IO::getGettingEquipments();
    const InventoryTextReading reading = JsonDatasConverter::readInventoryText(stored);
    if (reading.damaged)
        reportBadInput("inventoryeqs", "damaged text; showing the " + std::to_string(reading.items.size()) +
                                           " items that could be read, the stored text is left as it is");
    inventory.equipmentsInInventory = reading.items;
    return reading.items.items();
}

void EquipmentControler::Action::inventory_cleanInventoryAllItemsFromDisc() { inventory.cleanInventoryForeverFromDisc(); }

void EquipmentControler::Action::inventory_showThisPageInventoryItemImage() {
    BehaviorOfInventory::showThisPageImageAndUpdateInstanceData();
}

// Changes nothing unless both the catalog item and a live page exist. The page's map is updated
// first because the store is written from that whole map, and the pictures are then redrawn from
// it.
void EquipmentControler::Action::wear_wearTargetEquipment(EquipmentsID id) {
    const EquipmentInstance* item = Equipment::findEquipment(id);
    if (!item) {
        Debug::logError("wearing: identity " + std::to_string(static_cast<int>(id)) + " is no catalog item");
        return;
    }
    if (!me) {
        Debug::logError("wearing: no equipment page lives; nothing is worn");
        return;
    }
    me->setEquipmentToWearedCollection(item->getThisType(), *item);
    IoController_WearedEquipment::setDataToDisc(me->wearedEquipments);
    me->wearEquipment();
}

void EquipmentControler::Action::wear_wearEquipmentFromDisc() {
    if (me) me->wearEquipmentFromDisc();
}

// Returns a copy, so changing the result does not change what is worn. Without a page the map is
// empty.
WornEquipmentMap EquipmentControler::Action::wear_getWearedEquipmentInstance() {
    return me ? me->wearedEquipments : WornEquipmentMap{};
}

// Sums from the stored items and not from the page's map, so the total is available when no page
// lives.
EquipmentsTotalData EquipmentControler::Action::wear_getTotalAttributeFromEquipment() {
    EquipmentsTotalData total;
    for (const auto& [slot, item] : IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc())
        addInto(total, item);
    return total;
}

// An item may be listed several times in one box, and each entry counts. Listed twice among ten,
// it gives 2 entries of 10. Boxes that never list the item are left out.
std::vector<TreasureOdds> EquipmentControler::Action::odds_boxesGiving(EquipmentsID id) {
    std::vector<TreasureOdds> odds;
    for (const auto& [box, list] : EquipmentManager::treasures) {
        const auto entries = static_cast<int>(std::count(list.begin(), list.end(), id));
        if (entries > 0) odds.push_back({box, entries, static_cast<int>(list.size())});
    }
    return odds;
}

// Writes one line per box. The line break goes in front of each box except the first, so the text
// has no trailing break.
std::string EquipmentControler::Action::odds_itemText(EquipmentsID id) {
    const std::vector<TreasureOdds> odds = odds_boxesGiving(id);
    if (odds.empty()) return "No chest gives this item";
    std::string text;
    for (const TreasureOdds& o : odds) {
        if (!text.empty()) text += "\n";
        text += bossName(o.box) + "'s chest: " + percentText(o.percent());
    }
    return text;
}

std::string EquipmentControler::Action::odds_boxText(BossTreasure box) {
    const auto list = EquipmentManager::treasures.find(box);
    // A box without a list and a box with an empty one both give an empty text. This also keeps
    // the size from being zero in the divisions below.
    if (list == EquipmentManager::treasures.end() || list->second.empty()) return {};
    const auto size = static_cast<int>(list->second.size());
    // One entry of the list, then a magic point or a skill point at even odds.
    std::string text = "Odds: 1 of " + std::to_string(size) + " treasures, " + percentText(100.f / static_cast<float>(size)) + " each";
    // Remembers the identities already handled, so an item listed several times is named once.
    // With 8 entries the text says 12.5% each, and an item listed twice adds its name with 25.0%.
    std::vector<EquipmentsID> counted;
    for (const EquipmentsID id : list->second) {
        if (std::find(counted.begin(), counted.end(), id) != counted.end()) continue;
        counted.push_back(id);
        const auto entries = static_cast<int>(std::count(list->second.begin(), list->second.end(), id));
        // Single entries are already covered by the "each" figure.
        if (entries < 2) continue;
        const EquipmentInstance* item = Equipment::findEquipment(id);
        // An identity the catalog does not hold is shown by its text id.
        const std::string name = item ? item->getThisName() : std::string(toTextId(id));
        text += ", " + name + " " + percentText(100.f * static_cast<float>(entries) / static_cast<float>(size));
    }
    return text + "\nplus a magic point 50.0% or a skill point 50.0%";
}

// ---- BehaviorOfInventory ------------------------------------------------------------------------

InventroyTargetPageItemRange EquipmentControler::BehaviorOfInventory::getPageRange(std::int32_t p, std::int32_t n) {
    if (n < 1) return {};
    InventroyTargetPageItemRange range;
    range.min = kSlotsPerPage * p;
    // When n is an exact multiple of the page size, the final page has remainder 0 and max ends up
    // one below min, so a loop from min to max does not run.
    range.max = range.min + kSlotsPerPage <= n ? range.min + kSlotsPerPage - 1 : range.min + n % kSlotsPerPage - 1;
    return range;
}

// There is at least one page, even for an empty inventory or a negative count. With 10 slots per
// page, 9 items would give 1 page and 10 items 2.
std::int32_t EquipmentControler::BehaviorOfInventory::getTotalPage(std::int32_t totalNum) {
    return std::max(totalNum, 0) / kSlotsPerPage + 1;
}

// Counts from a fresh read of the store, not from the total kept by the last draw.
std::int32_t EquipmentControler::BehaviorOfInventory::getTotalPage() {
    return getTotalPage(static_cast<std::int32_t>(Action::inventory_getInventoryItems().size()));
}

// The page index starts at 0 and is shown from 1. The total is the one set by the last draw, so
// the page has to be drawn first.
std::string EquipmentControler::BehaviorOfInventory::getPageInfo() {
    return std::to_string(nowInventoryPage + 1) + "/" + std::to_string(totalInventroyPage);
}

// Moves on one page and wraps from the last to the first. It draws nothing: the shown items are
// empty afterwards until the caller draws the new page.
void EquipmentControler::BehaviorOfInventory::nextPage() {
    const std::int32_t next = nowInventoryPage + 1;
    nowInventoryPage = next < getTotalPage() ? next : 0;
    nowPageEquipmentInstances.clear();
    nowSelectedSlotIndex = -1;
}

// Reads the inventory, corrects the page number, then redraws the slots and rebuilds the list of
// shown items. Without a live page the list is still rebuilt and only the drawing is skipped.
void EquipmentControler::BehaviorOfInventory::showThisPageImageAndUpdateInstanceData() {
    const std::vector<EquipmentsID> items = Action::inventory_getInventoryItems();
    const auto count = static_cast<std::int32_t>(items.size());
    totalInventroyPage = getTotalPage(count);
    // The page is kept for the run, so a smaller inventory (a reset, a damaged text) can leave it
    // behind the last page.
    if (nowInventoryPage < 0 || nowInventoryPage >= totalInventroyPage) {
        reportBadInput("inventory page", "page " + std::to_string(nowInventoryPage + 1) + " of " +
                                             std::to_string(totalInventroyPage) + " does not exist; page 1 is shown");
        nowInventoryPage = 0;
    }
    // The page number has been brought into range above, as getPageRange requires.
    const InventroyTargetPageItemRange range = getPageRange(nowInventoryPage, count);
    if (me) {
        // All slots are emptied first, because a page with fewer items would otherwise keep
        // pictures of the previous one in its remaining slots.
        for (Image* slot : me->equipmentSlotInInventory) paint(slot, "emptySlot", kBlack);
        for (Image* border : me->inventorySlotBorder) tint(border, kSlotColor);
        me->showSelectionFrame(-1);
    }
    nowPageEquipmentInstances.clear();
    // For an empty inventory getPageRange returns a default range that is not meant to be walked.
    if (count == 0) return;
    for (std::int32_t i = range.min; i <= range.max; ++i) {
        const EquipmentInstance* item = Equipment::findEquipment(items[static_cast<std::size_t>(i)]);
        if (!item) continue;
        nowPageEquipmentInstances.push_back(*item);
        // Turns the inventory index into a slot index: with range.min at 20, item 20 goes to slot
        // 0. Items beyond the scene's slot list are not painted.
        if (me) paint(at(me->equipmentSlotInInventory, i - range.min), loadSpriteFromResources(*item), kSlotColor);
    }
}

// Turns on the one frame whose index matches and turns off the others, so -1 hides them all.
void EquipmentControler::showSelectionFrame(std::int32_t slotIndex) {
    for (std::size_t i = 0; i < inventorySlotSelected.size(); ++i)
        show(inventorySlotSelected[i], static_cast<std::int32_t>(i) == slotIndex);
}

// Moves the highlight and remembers the picked item. A slot without an item can be highlighted
// too, but it clears the remembered item, which callers take as nothing picked.
void EquipmentControler::BehaviorOfInventory::setSelectedSlot(std::int32_t slotIndex) {
    const auto shown = static_cast<std::int32_t>(nowPageEquipmentInstances.size());
    // The old slot is restored before the new one is highlighted, so picking the same slot twice
    // leaves it highlighted. With 3 items shown, slot 2 returns to the item colour and slot 3 to
    // the black of an empty slot.
    if (me && nowSelectedSlotIndex != -1) {
        tint(at(me->inventorySlotBorder, nowSelectedSlotIndex), kSlotColor);
        tint(at(me->equipmentSlotInInventory, nowSelectedSlotIndex), nowSelectedSlotIndex > shown - 1 ? kBlack : kSlotColor);
    }
    if (me) {
        tint(at(me->inventorySlotBorder, slotIndex), kClear);
        tint(at(me->equipmentSlotInInventory, slotIndex), kWhite);
        me->showSelectionFrame(slotIndex);
    }
    nowSelectedSlotIndex = slotIndex;
    // The highest valid index is shown - 1; with no items shown that is -1, so no slot passes.
    if (slotIndex < 0 || slotIndex > shown - 1) nowSlectedEQuipmentInstance.reset();
    else nowSlectedEQuipmentInstance = nowPageEquipmentInstances[static_cast<std::size_t>(slotIndex)];
}

// ---- the page -----------------------------------------------------------------------------------

void EquipmentControler::describe(Fields& f) {
    // Each name repeats its member's spelling exactly, odd ones such as haedBackImg included;
    // treat them as keys, not as labels to tidy up.
    f.field("eqPageObj", eqPageObj);
    f.field("skillPageObjKnight", skillPageObjKnight);
    f.field("skillPageObjWarrier", skillPageObjWarrier);
    f.field("head", head);
    f.field("haedBackImg", haedBackImg);
    f.field("body", body);
    f.field("bodyBackImg", bodyBackImg);
    f.field("boot", boot);
    f.field("bootBackImg", bootBackImg);
    f.field("groovy", groovy);
    f.field("groovyBackImg", groovyBackImg);
    f.field("ring", ring);
    f.field("ringBackImg", ringBackImg);
    f.field("otherHand", otherHand);
    f.field("otherHandBackImg", otherHandBackImg);
    f.field("weapon", weapon);
    f.field("weaponBackImg", weaponBackImg);
    f.field("equipmentSlotInInventory", equipmentSlotInInventory);
    f.field("inventorySlotBorder", inventorySlotBorder);
    f.field("inventorySlotSelected", inventorySlotSelected);
    f.field("info_eqName", info_eqName);
    f.field("info_story", info_story);
    f.field("info_attrInfo", info_attrInfo);
    f.field("info_eqImg", info_eqImg);
    f.field("info_dropOdds", info_dropOdds);
    f.field("infoPageObj", infoPageObj);
    f.field("showNowPageTxt", showNowPageTxt);
    f.field("useMagicGemUIPlate", useMagicGemUIPlate);
    f.field("gemConfirmPage", gemConfirmPage);
    f.field("usingMagicGemCirclePlate", usingMagicGemCirclePlate);
    f.field("magicGemCircleImg", magicGemCircleImg);
    f.field("magicGemResultPlate", magicGemResultPlate);
    f.field("hammerAnim", hammerAnim);
    f.field("finalImg", finalImg);
    f.field("finalTxt", finalTxt);
    f.field("finalValueTxt", finalValueTxt);
    f.field("totalHeroPower", totalHeroPower);
    f.field("totalMagicPoint", totalMagicPoint);
    f.field("audioSoundPlayer", audioSoundPlayer);
}

void EquipmentControler::awake() {
    me = this;
    // The confirm page is switched on while its plate is hidden, because opening the plate does
    // not switch it on.
    show(gemConfirmPage, true);
    show(infoPageObj, false);
    show(useMagicGemUIPlate, false);
    show(usingMagicGemCirclePlate, false);
    show(magicGemResultPlate, false);
    write(totalMagicPoint, std::to_string(shownCount("magicpoint", IO::getNowTotalMagicPoint())));
}

void EquipmentControler::start() {
    // Needs a catalog that has already awoken; otherwise this points at the shared empty map for
    // the life of the page.
    totalEquipments = &Equipment::getTotalEquipmentList();
    // The page is drawn before the indicator is written, so the indicator shows this visit's count.
    Action::inventory_showThisPageInventoryItemImage();
    setNowPageToTxt();
    // Loads the stored worn items into the page's map and paints them. Until then the map does not
    // reflect the store.
    Action::wear_wearEquipmentFromDisc();
    write(totalMagicPoint, std::to_string(shownCount("magicpoint", IO::getNowTotalMagicPoint())));
    // Shown from the start, not only once a slot is picked: the scene's own text knows no number.
    write(totalHeroPower, "+" + std::to_string(shownCount("heropower", IO::getTotalHeroPower())));
    // Hidden last, after its contents are filled in; pushOpenEqPageBtn shows it again.
    show(eqPageObj, false);
}

void EquipmentControler::update() { gemCircleImgAction_InUpdate(); }

// Leaves me alone when a newer page has already taken over.
void EquipmentControler::onDestroy() {
    if (me == this) me = nullptr;
}

// The saved job decides which skill page gives way to the equipment page. Without a job neither
// page changes, though the music still switches.
void EquipmentControler::pushOpenEqPageBtn() {
    switch (DataController::getSaveHeroJob()) {
    case HeroJob::Knight:
        show(skillPageObjKnight, false);
        show(eqPageObj, true);
        break;
    case HeroJob::Fighter:
        show(skillPageObjWarrier, false);
        show(eqPageObj, true);
        break;
    case HeroJob::None: break;
    }
    AttrSMusicController::playMusic(PageName::equipment);
}

void EquipmentControler::pushBackToSkillPageBtn() {
    switch (DataController::getSaveHeroJob()) {
    case HeroJob::Knight:
        show(skillPageObjKnight, true);
        show(eqPageObj, false);
        break;
    case HeroJob::Fighter:
        show(skillPageObjWarrier, true);
        show(eqPageObj, false);
        break;
    case HeroJob::None: break;
    }
    AttrSMusicController::playMusic(PageName::skill);
}

void EquipmentControler::selectTargetSlotEquipment(int slotIndex) {
    write(totalHeroPower, "+" + std::to_string(shownCount("heropower", IO::getTotalHeroPower())));
    // The selection has to be updated before it is read below, since this call sets or clears the
    // remembered item.
    BehaviorOfInventory::setSelectedSlot(slotIndex);
    const auto& selected = BehaviorOfInventory::nowSlectedEQuipmentInstance;
    if (selected) {
        show(infoPageObj, true);
        write(info_eqName, selected->getThisName());
        paint(info_eqImg, loadSpriteFromResources(*selected), kWhite);
        write(info_story, selected->getStory());
        write(info_attrInfo, selected->getAttrIndoString());
        write(info_dropOdds, Action::odds_itemText(selected->getIdEnum()));
    } else {
        // An empty slot closes the details, so they never describe an item picked earlier.
        show(infoPageObj, false);
    }
    playOnce("selectd");
}

void EquipmentControler::nextPage() {
    // With a single page there is nothing to turn to, so the button leaves page, selection and
    // details alone and makes no sound.
    if (BehaviorOfInventory::getTotalPage() == 1) return;
    show(infoPageObj, false);
    // The three steps depend on their order: the page number changes, drawing uses it and sets the
    // total, and the indicator shows both.
    BehaviorOfInventory::nextPage();
    Action::inventory_showThisPageInventoryItemImage();
    setNowPageToTxt();
    playOnce("selectd");
}

void EquipmentControler::pushWaerEquipmentBtn() {
    const auto& selected = BehaviorOfInventory::nowSlectedEQuipmentInstance;
    if (!selected) return;
    // Passes the identity, so what is worn is the catalog's item and not the copy held by the
    // selection.
    Action::wear_wearTargetEquipment(selected->getIdEnum());
    playWearEqSound(selected->getThisType());
}

void EquipmentControler::setNowPageToTxt() { write(showNowPageTxt, BehaviorOfInventory::getPageInfo()); }

// Replaces the whole map, so worn items that were not stored are dropped. The check for unknown
// items compares against this new map and has to follow it.
void EquipmentControler::wearEquipmentFromDisc() {
    wearedEquipments = IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc();
    reportUnknownWornItems();
    wearEquipment();
}

// A stored slot text the catalog does not know stays in the store untouched (wearing writes only
// the slots it holds), so a later version that knows the item finds it again.
void EquipmentControler::reportUnknownWornItems() {
    for (const WornKey& key : kWornKeys) {
        const std::string stored = key.read();
        // An empty text means nothing is stored for the slot, which is normal and not reported.
        if (stored.empty()) continue;
        // Looks for the stored text among all worn items, whatever their slot, so the rows of
        // kWornKeys need not follow the order of kWornSlots.
        const bool known = std::any_of(wearedEquipments.begin(), wearedEquipments.end(),
                                       [&](const auto& worn) { return worn.second.getId() == stored; });
        if (!known) reportBadInput(key.name, "unknown worn item \"" + stored + "\"; the slot shows as empty");
    }
}

void EquipmentControler::wearEquipment() {
    for (const WornSlotView& view : kWornSlots) {
        const auto worn = wearedEquipments.find(view.slot);
        // A slot without a worn item is skipped, not cleared, so it keeps the look it already has.
        if (worn == wearedEquipments.end()) continue;
        // The scene may keep an empty slot's picture clear.
        paint(this->*view.picture, loadSpriteFromResources(worn->second), kWhite);
        tint(this->*view.background, kBlack);
    }
}

// Each type holds one item, so wearing a second weapon replaces the first. Only memory changes
// here; the caller writes the store and redraws.
void EquipmentControler::setEquipmentToWearedCollection(EquipmentType type, const EquipmentInstance& instance) {
    wearedEquipments.insert_or_assign(type, instance);
}

// Builds the sprite path from the item's image name; nothing is loaded here.
std::string EquipmentControler::loadSpriteFromResources(const EquipmentInstance& instance) {
    return "equipment/" + instance.getImageName();
}

void EquipmentControler::playWearEqSound(EquipmentType type) {
    for (const WornSlotView& view : kWornSlots)
        if (view.slot == type) playOnce(view.sound);
}

// ---- forging ------------------------------------------------------------------------------------

void EquipmentControler::pushOpenUseMagicGemPlateBtn() {
    if (IO::getNowTotalMagicPoint() <= 0) {
        Debug::log("forging: no magic point, the plate stays closed");
        playOnce("nogem");
        return;
    }
    playOnce("openMenuPlate");
    show(useMagicGemUIPlate, true);
}

void EquipmentControler::pushCancelAndCloseMagicGemPlateBtn() {
    playOnce("openMenuPlate");
    show(useMagicGemUIPlate, false);
}

void EquipmentControler::pushOKToUseMagicGemBtn() {
    // A second press while the hammer falls would only restart the animation of the same attempt.
    if (isInCircleImageStep) return;
    playOnce("openMenuPlate");
    show(gemConfirmPage, false);
    show(usingMagicGemCirclePlate, true);
    // From here gemCircleImgAction_InUpdate takes over each frame. The draw and the spending of
    // the point wait until the countdown has run out.
    isInCircleImageStep = true;
    if (hammerAnim) hammerAnim->play("Hammer1");
}

// Runs one frame of the forging wait. circleTimer repeats the sound at its own interval, while
// countdownTimer fills the circle and decides when the attempt ends.
void EquipmentControler::gemCircleImgAction_InUpdate() {
    if (!isInCircleImageStep) return;
    circleTimer.ifTimerOkDoLoop([this] { playUseGemSound(); });
    // The end is noticed on the frame after the limit is passed, so the full circle is drawn
    // before outAction empties it. Were the limit 2 s with frames of 0.5 s, the count would reach
    // 2.5 on the fifth frame and the sixth would finish.
    if (countdownTimer <= countdownTimerMax) {
        countdownTimer += Time::deltaTime();
        // The last step usually overshoots the limit, so the fill is capped at 1.
        if (magicGemCircleImg) magicGemCircleImg->fillAmount = std::min(countdownTimer / countdownTimerMax, 1.f);
    } else {
        if (magicGemCircleImg) magicGemCircleImg->fillAmount = 1.f;
        outAction();
    }
}

// Ends the wait and puts the flag, both timers and the circle back to their starting state, so the
// next attempt gets a full countdown. The result is drawn and settled after that.
void EquipmentControler::outAction() {
    isInCircleImageStep = false;
    circleTimer.resetThis();
    if (magicGemCircleImg) magicGemCircleImg->fillAmount = 0.f;
    countdownTimer = 0.f;
    show(usingMagicGemCirclePlate, false);
    show(magicGemResultPlate, true);
    showFinalResult(useMagicGem());
}

// Only decides the outcome: a draw of 5 succeeds and a draw of 6 fails. The stored counts are
// changed by showFinalResult.
bool EquipmentControler::useMagicGem() {
    const int draw = Random::range(0, 10);
    Debug::log("forging draw: " + std::to_string(draw));
    return draw < 6;
}

// Shows the outcome and also settles it in the store, so it must run once per attempt. Success and
// failure use different store calls, and the counters are written afterwards so that they show the
// new values.
void EquipmentControler::showFinalResult(bool isSuccess) {
    if (isSuccess) {
        paint(finalImg, "successimg", Color{0.f, 1.f, 0.f, 1.f});
        write(finalTxt, kSuccessText);
        write(finalValueTxt, "+1");
        playOnce("gemsuccess");
        IO::consumeOneMagicPointToIncreaseHeroPower();
        showCounters();
        // Hero power is rewritten only here, because the failure branch makes no call that raises
        // it.
        write(totalHeroPower, "+" + std::to_string(shownCount("heropower", IO::getTotalHeroPower())));
    } else {
        paint(finalImg, "failimg", kWhite);
        write(finalTxt, kFailText);
        write(finalValueTxt, "+0");
        playOnce("gemfail");
        IO::minusMagicPoint();
        showCounters();
    }
}

void EquipmentControler::showCounters() {
    write(totalMagicPoint, std::to_string(shownCount("magicpoint", IO::getNowTotalMagicPoint())));
}

// Brings back the confirm page that the OK button hid, so another attempt can start at once. The
// plate stays open while points remain and closes through the cancel button's method, with its
// sound.
void EquipmentControler::pushTheResultConfirmBtn() {
    show(gemConfirmPage, true);
    show(magicGemResultPlate, false);
    if (IO::getNowTotalMagicPoint() <= 0) {
        Debug::log("forging: the last magic point is spent, the plate closes");
        pushCancelAndCloseMagicGemPlateBtn();
    }
}

void EquipmentControler::playUseGemSound() { playOnce("useMagicGem"); }

void EquipmentControler::playOnce(const char* clip) {
    if (audioSoundPlayer) audioSoundPlayer->playOneShot(clip);
}

// Warns once per name until resetStatics, so a bad value met on every redraw does not flood the
// log. The detail is not part of the key: a second problem under the same name stays silent even
// if its text differs.
void EquipmentControler::reportBadInput(const std::string& name, const std::string& detail) {
    if (!reportedBadInput_.insert(name).second) return;
    Debug::logWarning("equipment page: " + name + ": " + detail);
}

// Returns the static state to its starting values, including the record of warnings already given.
// A static added to the page, to Action or to BehaviorOfInventory needs its reset here, or its
// value carries over.
void EquipmentControler::resetStatics() {
    me = nullptr;
    Action::inventory = IoController_EquipmentInventory{};
    BehaviorOfInventory::nowSelectedSlotIndex = -1;
    BehaviorOfInventory::nowSlectedEQuipmentInstance.reset();
    BehaviorOfInventory::nowInventoryPage = 0;
    BehaviorOfInventory::totalInventroyPage = 1;
    BehaviorOfInventory::nowPageEquipmentInstances.clear();
    reportedBadInput_.clear();
}

} // namespace orvo
