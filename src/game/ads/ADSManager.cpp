/*
 * Connects game code to the current AdService. The static calls reach the live adapter through me,
 * which awake sets and onDestroy clears. Viewings come back through onAdFinished, which runs one
 * of the two stored reactions, while a banner asked for too early is retried from update until the
 * service is initialised.
 */
#include "game/ads/ADSManager.h"

#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {

AdService& service() { return AdService::current(); }

// The adapter's placement names, or the usual ones while none is live.
std::string rewardedPlacement() { return ADSManager::me ? ADSManager::me->rewardAd : AdService::kRewardedPlacement; }
std::string bannerPlacement() { return ADSManager::me ? ADSManager::me->bannerAd : AdService::kBannerPlacement; }

} // namespace

void ADSManager::describe(Fields& f) {
    f.field("isTestMode", isTestMode);
    f.field("appleAppStoreId", appleAppStoreId);
    f.field("googlePlayStoreId", googlePlayStoreId);
    f.field("videoAd", videoAd);
    f.field("rewardAd", rewardAd);
    f.field("bannerAd", bannerAd);
}

void ADSManager::awake() { me = this; }

// Listens before initialising, so a notice sent during initialisation already reaches this
// adapter.
void ADSManager::start() {
    service().addListener(this);
    service().initialize(googlePlayStoreId, isTestMode);
}

void ADSManager::onDestroy() {
    service().removeListener(this);
    // An adapter created later may have taken over me, and its pointer must survive this one's
    // end.
    if (me == this) me = nullptr;
}

void ADSManager::showRewardedVideo(getRewardedAction_Success success, getRewardedAction_Fail fail) {
    if (!me) {
        Debug::log("AD not ready");
        return;
    }
    // Stored before the readiness check, so a refused request also replaces the earlier reactions.
    me->successAction = std::move(success);
    me->failAction = std::move(fail);
    if (!isReadyToShowThisRewarded()) {
        Debug::log("AD not ready");
        return;
    }
    service().show(me->rewardAd);
}

bool ADSManager::isReadyToShowThisRewarded() { return service().isReady(rewardedPlacement()); }

bool ADSManager::isReadyToShowThisBanner() { return service().isReady(bannerPlacement()); }

void ADSManager::showBannerAD(BannerPosition position) {
    service().setBannerPosition(position);
    if (me) me->startBannerAD();
}

void ADSManager::startBannerAD() {
    // The first check is made at once; only if it fails does the task stay on, with a full 0.5
    // wait before the next try.
    bannerRetryTimer_.resetThis();
    bannerTaskRunning_ = !showBannerWhenInitialized();
}

bool ADSManager::showBannerWhenInitialized() {
    if (!service().isInitialized()) return false;
    service().showBanner(bannerAd);
    return true;
}

void ADSManager::update() {
    if (!bannerTaskRunning_) return;
    bannerRetryTimer_.ifTimerOkDoLoop([this] { bannerTaskRunning_ = !showBannerWhenInitialized(); });
}

// The result decides, whatever the placement.
void ADSManager::onAdFinished(const std::string&, ShowResult result) {
    // Works on a copy, because a reaction that calls showRewardedVideo would otherwise overwrite
    // the function while it is running.
    const std::function<void()> reaction = result == ShowResult::Finished ? successAction : failAction;  // it may replace both
    if (reaction) reaction();
}

void ADSManager::onAdReady(const std::string&) {}
void ADSManager::onAdError(const std::string&) {}
void ADSManager::onAdStarted(const std::string&) {}

} // namespace orvo
