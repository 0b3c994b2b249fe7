/*
 * Keeps the player's progress in the settings store, one key per value, with no copy held in
 * memory. While the first-play value is 0, a starting controller resets the job, the skill points
 * and the hero-created mark; saving a job ends that state and a reset opens it again. What lives
 * in the process is the current controller, the allowance remembered from the last one, and the
 * sound hook. Spending a point on a skill takes it from the unspent count first, so a refusal
 * leaves the skill untouched.
 */
#include "game/persistence/DataController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"

namespace orvo {
namespace {

const std::string kIsAlreadyChoiceHa = "isAlreadyChoiceHa";
const std::string kHeroRoleAvata = "heroRoleAvata";
const std::string kPlayerName = "playerName";
const std::string kMusic = "music";
const std::string kRank = "rank";

// Only this exact value marks the hero as created; a reset writes 0, and other numbers also read
// as not created.
constexpr std::int32_t kHeroCreated = 99;
// The two job numbers sit in existing saves, so changing one makes an old save load as the other
// job or as None. A reset stores 0, which matches neither.
constexpr std::int32_t kStoredKnight = 1;
constexpr std::int32_t kStoredFighter = 2;
constexpr std::int32_t kAllowance60 = 60;
constexpr std::int32_t kAllowanceSmall = 5;
constexpr std::int64_t kGrantCeiling = 500;

// Both the reset and the grand total walk this list. A skill left out would keep its points
// through a reset and be missing from the sum.
constexpr SKILLPOINT kSkills[] = {SKILLPOINT::skill01Point, SKILLPOINT::skill02Point, SKILLPOINT::skill03Point,
                                  SKILLPOINT::skill04Point, SKILLPOINT::skill05Point, SKILLPOINT::skill06Point};

SettingsStore& store() { return SettingsStore::current(); }

// Sums are made in 64 bits and narrowed here, so 2147483647 + 1 is stored as 2147483647 instead of
// wrapping to a negative count.
std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Unspent plus spent, read fresh; logs the seven values it summed.
std::int64_t grandTotal() {
    const std::int64_t unspent = DataController::getTotalUnUsedSkillPoint();
    // A 64-bit total holds seven 32-bit counts without overflow, whatever the store contains.
    std::int64_t total = unspent;
    std::string line = "skill points: unspent " + std::to_string(unspent);
    for (std::size_t i = 0; i < std::size(kSkills); ++i) {
        const std::int64_t spent = DataController::getPointNumData(kSkills[i]);
        total += spent;
        line += ", skill" + std::to_string(i + 1) + " " + std::to_string(spent);
    }
    Debug::log(line + ", total " + std::to_string(total));
    return total;
}

void playAddSkillSound(bool success) {
    // Calling an empty std::function throws, hence the test before the call.
    if (DataController::addSkillAudioHook) DataController::addSkillAudioHook(success);
}

} // namespace

void DataController::describe(Fields& f) { f.field("is60Version", is60Version); }

void DataController::start() {
    // Must come before the reset, because initAllData takes the allowance from the live
    // controller.
    me = this;
    if (isFirstTimePlay()) initAllData();
}

void DataController::onDestroy() {
    // A newer controller may already have taken over in start. The older one must then neither
    // clear the pointer nor replace the remembered allowance.
    if (me != this) return;
    rememberedIs60Version_ = is60Version;
    me = nullptr;
}

void DataController::forgetRun() {
    me = nullptr;
    rememberedIs60Version_.reset();
}

bool DataController::startingAllowanceIs60() {
    // The live setting wins over the remembered one, which may come from an earlier scene with a
    // different allowance.
    if (me) return me->is60Version;
    if (rememberedIs60Version_) return *rememberedIs60Version_;
    // Scene data should have started one by now; fall back to the construction default.
    Debug::logWarning(std::string("DataController: player data reset before any DataController started; using the ") +
                      (kDefaultIs60Version ? "60" : "5") + "-point allowance");
    return kDefaultIs60Version;
}

bool DataController::isFirstTimePlay() { return store().getInt(toKey(SysStatus::isFirstPlay)) == 0; }

void DataController::setNotFirstTimePlay() { store().setInt(toKey(SysStatus::isFirstPlay), 1); }

void DataController::initAllData() {
    const bool is60 = startingAllowanceIs60();
    // Opens first play again so that setSaveNowHeroJob accepts a job. Until the flag is set, each
    // controller that starts repeats the whole reset.
    store().setInt(toKey(SysStatus::isFirstPlay), 0);
    store().setInt(toKey(SysStatus::nowHeroJob), 0);
    for (SKILLPOINT skill : kSkills) setPointNumData(skill, 0);
    setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, is60 ? kAllowance60 : kAllowanceSmall);
    initRoleSetting();
}

void DataController::rePlay() { initAllData(); }

void DataController::initRoleSetting() { store().setInt(kIsAlreadyChoiceHa, 0); }

bool DataController::isAlreadyChoiceRole() { return store().getInt(kIsAlreadyChoiceHa) == kHeroCreated; }

// Any index is kept and marks the hero created; a look outside the table reads as all-zero coefficients.
void DataController::setHeroRole(std::int32_t index) {
    store().setInt(kHeroRoleAvata, index);
    store().setInt(kIsAlreadyChoiceHa, kHeroCreated);
}

std::int32_t DataController::getHeroRoleIndex() { return store().getInt(kHeroRoleAvata); }

void DataController::setPlayerName(const std::string& name) { store().setString(kPlayerName, name); }

std::string DataController::getPlayerName() { return store().getString(kPlayerName); }

void DataController::setSaveNowHeroJob(HeroJob job) {
    // Once first play is over the call returns with nothing written, so calling it again with
    // another job is harmless to the save.
    if (!isFirstTimePlay()) return;
    if (job == HeroJob::Knight) store().setInt(toKey(SysStatus::nowHeroJob), kStoredKnight);
    else if (job == HeroJob::Fighter) store().setInt(toKey(SysStatus::nowHeroJob), kStoredFighter);
    // Written after the job, so a stop between the two writes leaves first play open and the job
    // can still be chosen.
    setNotFirstTimePlay();
}

HeroJob DataController::getSaveHeroJob() {
    switch (store().getInt(toKey(SysStatus::nowHeroJob))) {
    case kStoredKnight: return HeroJob::Knight;
    case kStoredFighter: return HeroJob::Fighter;
    default: return HeroJob::None;
    }
}

void DataController::recordOpenMusic() { store().setInt(kMusic, 0); }
void DataController::recordCloseMusic() { store().setInt(kMusic, 1); }
// The stored value is inverted: 0 means the music is on and 1 means it is off.
bool DataController::isMusicOpen() { return store().getInt(kMusic) == 0; }

void DataController::setMaxRank(std::int32_t rank) {
    if (store().getInt(kRank) < rank) store().setInt(kRank, rank);
}

std::int32_t DataController::getNowMaxRank() { return store().getInt(kRank); }

std::int32_t DataController::getPointNumData(SKILLPOINT point) {
    const std::string& key = toKey(point);
    // An empty key means the value has no entry in the key table. Reading then yields 0 and
    // writing is dropped, each with an error in the log.
    if (key.empty()) {
        Debug::logError("DataController: no skill-point key for value " + std::to_string(static_cast<int>(point)));
        return 0;
    }
    return store().getInt(key);
}

void DataController::setPointNumData(SKILLPOINT point, std::int32_t value) {
    const std::string& key = toKey(point);
    if (key.empty()) {
        Debug::logError("DataController: no skill-point key for value " + std::to_string(static_cast<int>(point)) +
                        "; nothing saved");
        return;
    }
    store().setInt(key, value);
}

std::int32_t DataController::getTotalUnUsedSkillPoint() { return getPointNumData(SKILLPOINT::totalUnUsedSkillPoint); }
std::int32_t DataController::getSkill01PointNum() { return getPointNumData(SKILLPOINT::skill01Point); }
std::int32_t DataController::getSkill02PointNum() { return getPointNumData(SKILLPOINT::skill02Point); }
std::int32_t DataController::getSkill03PointNum() { return getPointNumData(SKILLPOINT::skill03Point); }
std::int32_t DataController::getSkill04PointNum() { return getPointNumData(SKILLPOINT::skill04Point); }
std::int32_t DataController::getSkill05PointNum() { return getPointNumData(SKILLPOINT::skill05Point); }
std::int32_t DataController::getSkill06PointNum() { return getPointNumData(SKILLPOINT::skill06Point); }

std::int32_t DataController::getAllSkillPointIncludeSkillAndTotal() { return clampToInt32(grandTotal()); }

bool DataController::plusOneTotalSkillPoint() { return plusTotalSkillPoint(1); }

bool DataController::plusTotalSkillPoint(std::int32_t count) {
    if (count < 0) {
        Debug::logError("DataController: cannot grant " + std::to_string(count) + " skill points");
        return false;
    }
    // The total is tested before the grant, without count. At 500 a grant of 10 passes and makes
    // 510; the next one is refused. The test also logs the summed values.
    if (grandTotal() > kGrantCeiling) return false;
    const std::int64_t unspent = getTotalUnUsedSkillPoint();
    setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, clampToInt32(unspent + count));
    return true;
}

bool DataController::minusOneTotalSkillPoint() {
    // Widened before subtracting, so even the lowest 32-bit value cannot wrap round to a positive
    // count. With 0 unspent the result is -1 and nothing is written.
    const std::int64_t left = static_cast<std::int64_t>(getTotalUnUsedSkillPoint()) - 1;
    if (left < 0) return false;
    setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, static_cast<std::int32_t>(left));
    return true;
}

bool DataController::plusSkill(SKILLPOINT skill) {
    // The point is taken before the skill grows. With 3 unspent and the skill at 4, the store ends
    // at 2 and 5, and the grand total stays the same.
    if (!minusOneTotalSkillPoint()) {
        playAddSkillSound(false);
        return false;
    }
    setPointNumData(skill, clampToInt32(static_cast<std::int64_t>(getPointNumData(skill)) + 1));
    playAddSkillSound(true);
    return true;
}

bool DataController::plusSkill01() { return plusSkill(SKILLPOINT::skill01Point); }
bool DataController::plusSkill02() { return plusSkill(SKILLPOINT::skill02Point); }
bool DataController::plusSkill03() { return plusSkill(SKILLPOINT::skill03Point); }
bool DataController::plusSkill04() { return plusSkill(SKILLPOINT::skill04Point); }
bool DataController::plusSkill05() { return plusSkill(SKILLPOINT::skill05Point); }
bool DataController::plusSkill06() { return plusSkill(SKILLPOINT::skill06Point); }

} // namespace orvo
