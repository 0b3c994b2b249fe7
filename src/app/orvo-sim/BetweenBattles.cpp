/*
 * Plays the town visit between two simulated battles by pressing the real page buttons of the
 * learning and kingdom scenes and stepping frames, then reports what was done and the first thing
 * that went wrong. visitTown() resets the run statics, swaps in an advertisement service when ads
 * are asked for, and lets a Town object own the log sink and scene source for the visit. Buttons
 * give no result here, so the code reads the stored state before and after a press and records a
 * fault when nothing moved. The item and skill choices come from two plain functions, itemWorth()
 * and nextSkillBySplit(), which depend on their arguments alone.
 */
#include "app/orvo-sim/BetweenBattles.h"

#include <exception>
#include <map>
#include <memory>

#include "app/orvo-sim/RunStatics.h"
#include "app/orvo-sim/Simulator.h"
#include "engine/ads/AdService.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/FolderSceneSource.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentControler.h"
#include "game/flow/LearningScene.h"
#include "game/flow/PharmancyController.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo::sim {
namespace {

// Town pages wait on timers only (the forge's nine seconds, the advertisement's end): ten frames
// a second are enough and keep a visit cheap.
constexpr float kTownDelta = 0.1f;
// At kTownDelta this is 1000 * 0.1 = 100 seconds of game time for one wait, well above the forge's
// nine.
constexpr int kMaxFramesPerStep = 1000;
constexpr const char* kSource = "sim-town";

// Every rewarded advertisement is ready and is watched to its end, reported on the next frame as
// a service would.
class WatchedAdService final : public AdService {
public:
    void initialize(const std::string&, bool) override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    bool isReady(const std::string&) const override { return true; }
    // Holds one request: a second show() before the next frame() replaces the first, and an empty
    // id counts as nothing pending.
    void show(const std::string& placementId) override { pending_ = placementId; }
    void setBannerPosition(BannerPosition) override {}
    void showBanner(const std::string&) override {}
    void hideBanner() override {}
    void frame() override {
        if (pending_.empty()) return;
        // Cleared before the notification, so a show() made from inside the finish callback is
        // kept for the next frame instead of being wiped.
        const std::string placement = std::exchange(pending_, {});
        notifyFinished(placement, ShowResult::Finished);
    }

private:
    bool initialized_ = false;
    std::string pending_;
};

std::string wornTextId(EquipmentType slot) {
    using IO = EquipmentDataIoController;
    switch (slot) {
    case EquipmentType::head: return IO::getHeadItemName();
    case EquipmentType::body: return IO::getBodyItemName();
    case EquipmentType::ring: return IO::getDecorationsItemName();
    case EquipmentType::weapon: return IO::getWeaponItemName();
    case EquipmentType::boot: return IO::getBootItemName();
    case EquipmentType::glove: return IO::getGloveItemName();
    case EquipmentType::otherHand: return IO::getOtherHandItemName();
    }
    return "";
}

class Town {
public:
    Town(const CampaignSettings& settings, const std::string& sceneFolder) : settings_(settings) {
        // The sink captures this object, which is why Town cannot be copied and must give the old
        // sink back before it dies. While it is installed, an error line becomes the visit's fault
        // if there is none yet, and other lines are dropped.
        previousSink_ = Debug::setSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error && visit_.fault.empty()) visit_.fault = "engine error: " + std::string(line);
        });
        SceneManager::addSource(kSource, folderSceneSource(sceneFolder.empty() ? defaultSceneFolder() : sceneFolder));
    }
    ~Town() {
        // Scenes go before the source they came from, and the sink goes last because unloading may
        // still log.
        SceneManager::unloadAll();
        SceneManager::removeSource(kSource);
        Debug::setSink(std::move(previousSink_));
    }
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    TownVisit visit(std::int32_t ads, std::uint32_t seed);

private:
    Scene* load(const char* name);
    // Steps frames until `done` holds; false (and a fault) when it never does.
    template <class Done> bool stepUntil(Done done, const char* what);
    void wearBest(EquipmentControler& page);
    void forgeAll(EquipmentControler& page);
    void spendPoints(LearningScene& learning);
    void watchAds(std::int32_t ads);
    // The first fault wins, since later ones are often just its consequences.
    void fault(const std::string& what) {
        if (visit_.fault.empty()) visit_.fault = what;
    }

    // A reference: the caller's settings must outlive the Town.
    const CampaignSettings& settings_;
    TownVisit visit_;
    Debug::Sink previousSink_;
};

// Returns null once the fault is recorded, so callers simply stop. An exception thrown by the
// first frame counts as a failed load too.
Scene* Town::load(const char* name) {
    try {
        Scene& scene = SceneManager::loadScene(name);
        FrameLoop::step(kTownDelta);  // the first frame: the pages read the store
        return &scene;
    } catch (const std::exception& e) {
        fault(std::string("the ") + name + " scene does not load: " + e.what());
        return nullptr;
    }
}

// The condition is tested before each step, so one that already holds costs no frame. The text in
// what completes the sentence, as in "the town never finishes forging".
template <class Done> bool Town::stepUntil(Done done, const char* what) {
    for (int i = 0; i < kMaxFramesPerStep; ++i) {
        if (done()) return true;
        FrameLoop::step(kTownDelta);
    }
    fault(std::string("the town never ") + what);
    return false;
}

// Through the page as a player would: turn to the item's page, select its slot, press wear.
void Town::wearBest(EquipmentControler& page) {
    const std::vector<EquipmentsID> owned = EquipmentControler::Action::inventory_getInventoryItems();
    const EquipmentLab& catalog = Equipment::getTotalEquipmentList();
    // Read once, so every comparison in this visit uses the same power even after worn items
    // change.
    const std::int32_t heroPower = EquipmentDataIoController::getTotalHeroPower();
    // For each slot, the highest worth seen and the item's index in owned. That index also locates
    // the item on the page, so it must follow the inventory's order.
    std::map<EquipmentType, std::pair<double, std::size_t>> best;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        const EquipmentInstance* item = catalog.find(owned[i]);
        // Ids the catalog does not know are left out here, which lets the second loop dereference
        // find() without a test.
        if (!item) continue;
        const double worth = itemWorth(*item, heroPower);
        const auto [slot, fresh] = best.try_emplace(item->getThisType(), worth, i);
        // Only a strictly higher worth replaces the entry, so of two equal items the earlier one
        // stays.
        if (!fresh && worth > slot->second.first) slot->second = {worth, i};
    }
    page.pushOpenEqPageBtn();
    for (const auto& [slot, choice] : best) {
        const std::string worn = wornTextId(slot);
        const EquipmentInstance* wornItem = catalog.find(worn);
        const EquipmentInstance& item = *catalog.find(owned[choice.second]);
        if (item.getId() == worn) continue;
        // An empty slot counts as worth 0, so a tie keeps the worn item and an item worth nothing
        // is not put on.
        if ((wornItem ? itemWorth(*wornItem, heroPower) : 0.0) >= choice.first) continue;
        const auto index = static_cast<std::int32_t>(choice.second);
        const std::int32_t itemPage = index / EquipmentControler::kSlotsPerPage;
        // Pages count from 0: if a page held 6 slots, index 8 would be page 1, slot 2. Turns go
        // forward only, so an earlier page is reached only if nextPage() comes round again; the
        // bound ends the search otherwise.
        for (int turns = 0; EquipmentControler::BehaviorOfInventory::getNowPage() != itemPage; ++turns) {
            if (turns > EquipmentControler::BehaviorOfInventory::getTotalPage()) {
                fault("the equipment page never shows page " + std::to_string(itemPage + 1));
                return;
            }
            page.nextPage();
        }
        page.selectTargetSlotEquipment(index % EquipmentControler::kSlotsPerPage);
        page.pushWaerEquipmentBtn();
        if (wornTextId(slot) != item.getId()) {
            fault("wearing " + item.getId() + " left the slot holding '" + wornTextId(slot) + "'");
            return;
        }
        ++visit_.itemsPutOn;
    }
}

void Town::forgeAll(EquipmentControler& page) {
    using IO = EquipmentDataIoController;
    if (IO::getMagicPoint() <= 0) return;
    page.pushOpenUseMagicGemPlateBtn();
    while (IO::getMagicPoint() > 0) {
        const std::int32_t before = IO::getMagicPoint();
        page.pushOKToUseMagicGemBtn();
        if (!stepUntil([&] { return !page.isInCircleImageStep; }, "finishes forging")) return;
        page.pushTheResultConfirmBtn();
        // The loop runs until the points are gone, so a round that takes none must stop it or it
        // would go on forever.
        if (IO::getMagicPoint() >= before) {
            fault("forging took no magic point");
            return;
        }
        ++visit_.forged;
    }
}

void Town::spendPoints(LearningScene& learning) {
    // Entry i, points[i] and the share at i all belong to skill i + 1; the three orders must stay
    // in step.
    void (LearningScene::*const add[6])() = {&LearningScene::addSkill01, &LearningScene::addSkill02,
                                               &LearningScene::addSkill03, &LearningScene::addSkill04,
                                               &LearningScene::addSkill05, &LearningScene::addSkill06};
    while (DataController::getTotalUnUsedSkillPoint() > 0) {
        const std::array<std::int32_t, 6> points{
            DataController::getSkill01PointNum(), DataController::getSkill02PointNum(),
            DataController::getSkill03PointNum(), DataController::getSkill04PointNum(),
            DataController::getSkill05PointNum(), DataController::getSkill06PointNum()};
        const int skill = nextSkillBySplit(points, settings_.spend);
        // No skill has a positive share: the points stay unspent, and that is no fault.
        if (skill < 0) return;
        const std::int32_t before = DataController::getTotalUnUsedSkillPoint();
        (learning.*add[skill])();
        if (DataController::getTotalUnUsedSkillPoint() >= before) {
            fault("the add button of skill " + std::to_string(skill + 1) + " took no point");
            return;
        }
        ++visit_.pointsSpent;
    }
}

void Town::watchAds(std::int32_t ads) {
    Scene* kingdom = load("kingdom");
    if (!kingdom) return;
    PharmancyController* pharmacy = kingdom->findObjectOfType<PharmancyController>();
    if (!pharmacy) {
        fault("the kingdom scene has no pharmacy");
        return;
    }
    pharmacy->startThis(false);
    for (std::int32_t a = 0; a < ads; ++a) {
        pharmacy->adsBtn();
        // One frame passes before the wait, because stepUntil() tests first and a state still idle
        // from before the press would pass for a finished advertisement.
        FrameLoop::step(kTownDelta);
        if (!stepUntil([&] { return pharmacy->nowADSituation == AdProcess::idle; }, "ends an advertisement")) return;
        ++visit_.adsWatched;
    }
    pharmacy->leaveBtn(false);
}

TownVisit Town::visit(std::int32_t ads, std::uint32_t seed) {
    Random::seedRun(seed);
    if (settings_.between == BetweenPolicy::greedy) {
        Scene* learning = load("learning");
        EquipmentControler* page = learning ? learning->findObjectOfType<EquipmentControler>() : nullptr;
        LearningScene* skills = learning ? learning->findObjectOfType<LearningScene>() : nullptr;
        if (learning && (!page || !skills)) fault("the learning scene lacks its equipment page or its add buttons");
        if (page && skills) {
            // Items are chosen before forging, so whatever forging changes in the inventory is not
            // weighed in this visit.
            wearBest(*page);
            forgeAll(*page);
            page->pushBackToSkillPageBtn();
            spendPoints(*skills);
        }
        SceneManager::unloadAll();
    }
    // Advertisements are watched under either policy, and also after a fault in the learning
    // scene.
    if (ads > 0) watchAds(ads);
    return visit_;
}

} // namespace

// Weighted sum of the item's bonuses, each grown with hero power, plus its skill points unscaled.
// At power 100 an item with only 10 attack and 15 defence is worth 10 * (100/100 + 1) + 15 *
// (100/150 + 1) = 20 + 25 = 45.
double itemWorth(const EquipmentInstance& e, std::int32_t heroPower) {
    // As the equipment totals after hero power scale each bonus (the miss cap left out).
    const double p = heroPower;
    auto grown = [p](double bonus, double divisor) { return bonus * (p / divisor + 1.0); };
    const double skillPoints = e.getSkillPoint_1() + e.getSkillPoint_2() + e.getSkillPoint_3() +
                               e.getSkillPoint_4() + e.getSkillPoint_5() + e.getSkillPoint_6();
    return grown(e.getATK(), 100) + grown(e.getDef(), 150) + grown(e.getAdditionalDamage(), 80) +
           grown(e.getAdditionalDef(), 150) + 0.1 * grown(e.getMaxLifeValue(), 80) +
           0.2 * grown(e.getMaxEnergyValue(), 250) +
           0.5 * (grown(e.getCriticalProbability(), 100) + grown(e.getAddMissRate(), 100) +
                  grown(e.getLifeGenerationRate(), 150)) +
           0.1 * grown(e.getAtkSpeed(), 50) + skillPoints;
}

// Picks the skill furthest behind its share, the lower index on a tie, or -1 when no share is
// positive. With shares 2/1/0/0/0/0 and no points yet, successive picks are 0, 1, 0, 0, 1, 0,
// which leaves 4 and 2 points.
int nextSkillBySplit(const std::array<std::int32_t, 6>& points, const std::array<std::int32_t, 6>& shares) {
    int pick = -1;
    for (int i = 0; i < 6; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // Skipping these also keeps both shares positive in the comparison below, which
        // cross-multiplying needs; it is done in 64 bits because the product of two 32-bit values
        // can overflow.
        if (shares[s] <= 0) continue;
        if (pick < 0) {
            pick = i;
            continue;
        }
        const auto p = static_cast<std::size_t>(pick);
        // points[i] / shares[i] < points[pick] / shares[pick], without division.
        if (static_cast<std::int64_t>(points[s]) * shares[p] < static_cast<std::int64_t>(points[p]) * shares[s]) pick = i;
    }
    return pick;
}

TownVisit visitTown(const CampaignSettings& settings, std::int32_t ads, std::uint32_t seed,
                    const std::string& sceneFolder) {
    resetRunStatics(seed, true);
    std::unique_ptr<AdService> previous;
    if (ads > 0) previous = AdService::install(std::make_unique<WatchedAdService>());
    TownVisit visit;
    {
        // The inner block ends the Town, and with it the scenes and the sink, before the
        // advertisement service is removed and the statics are reset.
        Town town(settings, sceneFolder);
        visit = town.visit(ads, seed);
    }
    if (ads > 0) AdService::install(nullptr);
    resetRunStatics(0, true);
    return visit;
}

const char* betweenName(BetweenPolicy p) { return p == BetweenPolicy::greedy ? "greedy" : "none"; }

// Gives "none", or the policy with its split, such as "greedy 2/1/0/0/0/0".
std::string betweenText(const CampaignSettings& c) {
    if (c.between != BetweenPolicy::greedy) return betweenName(c.between);
    std::string t = "greedy ";
    for (std::size_t i = 0; i < c.spend.size(); ++i) t += (i ? "/" : "") + std::to_string(c.spend[i]);
    return t;
}

} // namespace orvo::sim
