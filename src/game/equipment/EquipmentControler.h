#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/combat/VsTimer.h"
#include "game/equipment/BossTreasure.h"
#include "game/equipment/EquipmentInstance.h"
#include "game/equipment/EquipmentsTotalData.h"
#include "game/persistence/IoController_EquipmentInventory.h"
#include "game/persistence/IoController_WearedEquipment.h"

namespace orvo {

class Animator;
class AudioSource;
class EquipmentLab;
class GameObject;
class Image;
class Text;

// The first and last inventory index of a page, inclusive. On an empty page max is below min.
struct InventroyTargetPageItemRange {
    std::int32_t min = 0;
    std::int32_t max = 0;
};

// The chance that one opening of a box gives an item: its entries in the box's list over the
// list's length.
struct TreasureOdds {
    BossTreasure box = BossTreasure::box1;
    int entries = 0;
    int listSize = 0;
    float percent() const { return listSize > 0 ? 100.f * static_cast<float>(entries) / static_cast<float>(listSize) : 0.f; }
};

// The equipment page of the learning scene: the owned items 18 to a page, the selected item's
// panel, wearing one item per slot and the hero-power forging plate. Its inventory and wearing
// logic sits in the nested static Action, which the loot manager uses as well.
class EquipmentControler : public Component {
public:
    static constexpr int kSlotsPerPage = 18;
    // Above the engine's full value on purpose: drawn as the brightest tint.
    static constexpr Color kSlotColor{55.f, 55.f, 55.f, 140.f};
    static constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};
    static constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr Color kClear{0.f, 0.f, 0.f, 0.f};

    class Action {
    public:
        static inline IoController_EquipmentInventory inventory;

        static void inventory_setEquipmentToInventory(EquipmentsID id);
        // Reloads the stored inventory and returns its items in order of first acquisition.
        static std::vector<EquipmentsID> inventory_getInventoryItems();
        static void inventory_cleanInventoryAllItemsFromDisc();
        static void inventory_showThisPageInventoryItemImage();

        // Wears the catalog item in its own slot, replacing what was there, and writes every worn
        // slot at once. An identity without a catalog item is refused with a log line.
        static void wear_wearTargetEquipment(EquipmentsID id);
        static void wear_wearEquipmentFromDisc();
        static WornEquipmentMap wear_getWearedEquipmentInstance();
        // The plain sum of the bonuses of everything worn, read from the store (not from the
        // page's own map), so it always reflects what was last written. Nothing is capped.
        static EquipmentsTotalData wear_getTotalAttributeFromEquipment();

        // Every box whose list holds the item, in box order, read from the treasure lists.
        static std::vector<TreasureOdds> odds_boxesGiving(EquipmentsID id);
        // What the item panel says about where the item drops.
        static std::string odds_itemText(EquipmentsID id);
        // What the chest panel says about one opening of the box.
        static std::string odds_boxText(BossTreasure box);
    };

    class BehaviorOfInventory {
    public:
        static inline std::int32_t nowSelectedSlotIndex = -1;
        static inline std::optional<EquipmentInstance> nowSlectedEQuipmentInstance;
        static inline std::int32_t nowInventoryPage = 0;
        static inline std::int32_t totalInventroyPage = 1;
        static inline std::vector<EquipmentInstance> nowPageEquipmentInstances;

        static void showThisPageImageAndUpdateInstanceData();
        static InventroyTargetPageItemRange getPageRange(std::int32_t nowpage_index, std::int32_t totalItemsNum);
        static std::int32_t getTotalPage(std::int32_t totalNum);
        static std::int32_t getTotalPage();
        static std::string getPageInfo();
        static void nextPage();
        static void setSelectedSlot(std::int32_t slotIndex);
        static const std::optional<EquipmentInstance>& getNowSelectedEquipmentInstance() {
            return nowSlectedEQuipmentInstance;
        }
        static std::int32_t getNowPage() { return nowInventoryPage; }
        static const std::vector<EquipmentInstance>& getNowPageEquipmentInstances() { return nowPageEquipmentInstances; }
        static void resetToPage1() { nowInventoryPage = 0; }
    };

    // The live page; null when none lives.
    static inline EquipmentControler* me = nullptr;

    GameObject* eqPageObj = nullptr;
    GameObject* skillPageObjKnight = nullptr;
    GameObject* skillPageObjWarrier = nullptr;
    Image* head = nullptr;
    Image* haedBackImg = nullptr;
    Image* body = nullptr;
    Image* bodyBackImg = nullptr;
    Image* boot = nullptr;
    Image* bootBackImg = nullptr;
    Image* groovy = nullptr;
    Image* groovyBackImg = nullptr;
    Image* ring = nullptr;
    Image* ringBackImg = nullptr;
    Image* otherHand = nullptr;
    Image* otherHandBackImg = nullptr;
    Image* weapon = nullptr;
    Image* weaponBackImg = nullptr;
    std::vector<Image*> equipmentSlotInInventory;
    std::vector<Image*> inventorySlotBorder;
    // One frame per inventory slot, shown around the selected slot only: the slot's own border
    // goes clear when it is selected, and without this the selected cell would lose its frame.
    std::vector<GameObject*> inventorySlotSelected;
    Text* info_eqName = nullptr;
    Text* info_story = nullptr;
    Text* info_attrInfo = nullptr;
    Image* info_eqImg = nullptr;
    // Which boss's chest gives the selected item, and how likely.
    Text* info_dropOdds = nullptr;
    GameObject* infoPageObj = nullptr;
    Text* showNowPageTxt = nullptr;
    GameObject* useMagicGemUIPlate = nullptr;
    GameObject* gemConfirmPage = nullptr;
    GameObject* usingMagicGemCirclePlate = nullptr;
    Image* magicGemCircleImg = nullptr;
    GameObject* magicGemResultPlate = nullptr;
    Animator* hammerAnim = nullptr;
    Image* finalImg = nullptr;
    Text* finalTxt = nullptr;
    Text* finalValueTxt = nullptr;
    Text* totalHeroPower = nullptr;
    Text* totalMagicPoint = nullptr;
    AudioSource* audioSoundPlayer = nullptr;

    // Runtime
    bool isInCircleImageStep = false;
    VsTimer circleTimer{1.1f};
    float countdownTimer = 0.f;
    float countdownTimerMax = 9.f;
    const EquipmentLab* totalEquipments = nullptr;
    WornEquipmentMap wearedEquipments;

    static constexpr const char* kSuccessText = "You feel a power entering your body...";
    static constexpr const char* kFailText = "sorry...something error....";

    void describe(Fields& f) override;

    void pushOpenEqPageBtn();
    void pushBackToSkillPageBtn();
    void selectTargetSlotEquipment(int slotIndex);
    void nextPage();
    void pushWaerEquipmentBtn();
    void setNowPageToTxt();
    void wearEquipmentFromDisc();
    void wearEquipment();
    void setEquipmentToWearedCollection(EquipmentType type, const EquipmentInstance& instance);
    static std::string loadSpriteFromResources(const EquipmentInstance& instance);
    void playWearEqSound(EquipmentType type);

    void pushOpenUseMagicGemPlateBtn();
    void pushCancelAndCloseMagicGemPlateBtn();
    void pushOKToUseMagicGemBtn();
    void pushTheResultConfirmBtn();
    void gemCircleImgAction_InUpdate();
    void outAction();
    bool useMagicGem();
    void showFinalResult(bool isSuccess);
    void playUseGemSound();

    // Logs a damaged or out-of-range stored value once per run under its name.
    static void reportBadInput(const std::string& name, const std::string& detail);

    // Back to a run that has shown no page; for tests.
    static void resetStatics();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    static inline std::set<std::string> reportedBadInput_;

    void playOnce(const char* clip);
    // The selection frame around slot `slotIndex` only (none for -1).
    void showSelectionFrame(std::int32_t slotIndex);
    void showCounters();
    void reportUnknownWornItems();
};

} // namespace orvo
