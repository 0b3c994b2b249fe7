/*
 * Runs the game's own clips as full-screen advertisements and puts up a house banner, with at most
 * one of each at a time. show() checks readiness, picks a clip, counts it and creates a player
 * over the active scene; advertisementEnded() later frees that slot. Outcomes are queued by
 * report() and handed to the listeners by frame(), so listeners hear nothing until frame() runs.
 * The day's count in the settings store drives both the daily limit and the choice of clip.
 */
#include "engine/ads/HouseAdService.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "engine/ads/HouseAdOverlay.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/store/SettingsStore.h"
#include "engine/video/VideoClip.h"

namespace orvo {
namespace {

// A running number that changes once a day at local midnight.
std::int32_t localDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday runs from 0 to 365, so the factor 400 keeps years apart: 31 December 2024 gives 124
    // * 400 + 365 = 49965 and the next day 125 * 400 + 0 = 50000. The gap does no harm, as days
    // are compared for equality only.
    return local.tm_year * 400 + local.tm_yday;
}

} // namespace

HouseAdService::HouseAdService(HouseAdSettings settings, std::function<std::int32_t()> today)
    : settings_(std::move(settings)), today_(today ? std::move(today) : localDay) {}

HouseAdService::~HouseAdService() {
    // The overlays were created with a reference to this service, so they are let go before it
    // disappears.
    if (player_) player_->detach();
    if (banner_) banner_->remove();
}

void HouseAdService::initialize(const std::string& gameId, bool testMode) {
    testMode_ = testMode;
    // A repeated call changes just the test mode, which applies to players created afterwards; the
    // Ready reports are not queued again.
    if (initialized_) return;
    initialized_ = true;
    Debug::log("house advertisements ready for game '" + gameId + "'" + (testMode ? " (test mode)" : ""));
    for (const char* placement : {kVideoPlacement, kRewardedPlacement, kBannerPlacement})
        if (isReady(placement)) report(Report::Kind::Ready, placement);
}

bool HouseAdService::isFullScreen(const std::string& placementId) {
    return placementId == kVideoPlacement || placementId == kRewardedPlacement;
}

bool HouseAdService::offered(const std::string& placementId) const {
    if (placementId == kVideoPlacement) return settings_.videoReady;
    if (placementId == kRewardedPlacement) return settings_.rewardedReady;
    if (placementId == kBannerPlacement) return settings_.bannerReady;
    return false;
}

bool HouseAdService::isReady(const std::string& placementId) const {
    if (!initialized_ || !offered(placementId)) return false;
    if (!isFullScreen(placementId)) return true;
    // Both full-screen placements share the one player slot, the daily count and the clips. With a
    // limit of 20, a count of 19 still allows one more.
    return !player_ && shownToday() < settings_.dailyLimit && !nextClip().empty();
}

std::int32_t HouseAdService::shownToday() const {
    const SettingsStore& store = SettingsStore::current();
    // A count stored under another day reads as 0, so nothing has to be reset at midnight.
    return store.getInt(kDayKey) == today_() ? store.getInt(kShownTodayKey) : 0;
}

void HouseAdService::countShown() {
    // Read before the day key changes: a count of 7 left from yesterday gives 0 here and 1 is
    // stored. With the new day written first, the old 7 would pass for today's.
    const std::int32_t shown = shownToday();
    SettingsStore& store = SettingsStore::current();
    store.setInt(kDayKey, today_());
    store.setInt(kShownTodayKey, shown + 1);
}

// The clips take turns; one that is not among the resources is passed over.
std::string HouseAdService::nextClip() const {
    const std::size_t n = settings_.clips.size();
    // A negative stored count is raised to 0, since the cast would turn it into a huge index. With
    // three clips and 4 shown, the search starts at 4 % 3 = 1, the second clip, then tries the
    // third and the first. An empty list skips the loop, and with it the division by zero.
    const std::size_t first = static_cast<std::size_t>(std::max<std::int32_t>(0, shownToday()));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& clip = settings_.clips[(first + i) % n];
        if (Resources::exists(clip, ResourceKind::Video)) return clip;
    }
    return {};
}

void HouseAdService::show(const std::string& placementId) {
    if (!isFullScreen(placementId)) return fail(placementId, "'" + placementId + "' is not a full-screen placement");
    if (!isReady(placementId)) return fail(placementId, "placement '" + placementId + "' is not ready");
    Scene* scene = SceneManager::activeScene();
    if (!scene) return fail(placementId, "no scene to show the advertisement over");
    const std::string name = nextClip();
    VideoClip* clip = Resources::videoClip(name);
    if (!clip || clip->frames().empty() || clip->length() <= 0.f)
        return fail(placementId, "the advertisement clip '" + name + "' could not be loaded");
    // Counted once the clip is known to be playable, so a failed load does not use up the day's
    // allowance. The name was picked earlier because the new count moves nextClip() on.
    countShown();
    player_ = &HouseAdPlayer::create(*scene, *this, placementId, *clip, settings_.closeDelaySeconds, testMode_);
    report(Report::Kind::Started, placementId);
}

void HouseAdService::showBanner(const std::string& placementId) {
    if (placementId != kBannerPlacement || !isReady(placementId)) {
        report(Report::Kind::Error, "banner placement '" + placementId + "' is not ready");
        return;
    }
    Scene* scene = SceneManager::activeScene();
    if (!scene) return;
    // The old banner goes first, so two never overlap. The position is read at creation, so a
    // changed one takes effect at the next showBanner().
    hideBanner();
    banner_ = &HouseBanner::create(*scene, *this, bannerPosition_);
}

void HouseAdService::hideBanner() {
    if (!banner_) return;
    banner_->remove();
    banner_ = nullptr;
}

void HouseAdService::advertisementEnded(HouseAdPlayer& player, ShowResult result) {
    // Compared first, so that a late call from an earlier player cannot clear its successor.
    if (player_ == &player) player_ = nullptr;
    report(Report::Kind::Finished, player.placementId(), result);
}

void HouseAdService::bannerGone(HouseBanner& banner) {
    if (banner_ == &banner) banner_ = nullptr;
}

// Queues the Error and then a Finished with Failed, so a caller waiting for the end of its show()
// gets one even when nothing was played.
void HouseAdService::fail(const std::string& placementId, const std::string& message) {
    Debug::logWarning("advertisement: " + message);
    report(Report::Kind::Error, message);
    report(Report::Kind::Finished, placementId, ShowResult::Failed);
}

void HouseAdService::report(Report::Kind kind, std::string text, ShowResult result) {
    pending_.push_back({kind, std::move(text), result});
}

void HouseAdService::frame() {
    std::vector<Report> due;
    due.swap(pending_);  // reports made while these are told wait for the next frame
    for (const Report& r : due) {
        switch (r.kind) {
        case Report::Kind::Ready: notifyReady(r.text); break;
        case Report::Kind::Error: notifyError(r.text); break;
        case Report::Kind::Started: notifyStarted(r.text); break;
        case Report::Kind::Finished: notifyFinished(r.text, r.result); break;
        }
    }
}

} // namespace orvo
