#pragma once
#include <functional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

using getRewardedAction_Success = std::function<void()>;
using getRewardedAction_Fail = std::function<void()>;

// The game's one contact with the advertising service: initialises it, tells whether the
// rewarded advertisement is ready, shows it with a reaction for a completed viewing and one for
// anything else, and can put up a banner once the service is ready.
class ADSManager : public Component, public AdListener {
public:
    // The live adapter, set when it is created; null before and after.
    static inline ADSManager* me = nullptr;

    bool isTestMode = false;
    std::string appleAppStoreId;
    std::string googlePlayStoreId;
    std::string videoAd = AdService::kVideoPlacement;
    std::string rewardAd = AdService::kRewardedPlacement;
    std::string bannerAd = AdService::kBannerPlacement;

    // Replaced by each showRewardedVideo.
    getRewardedAction_Success successAction;
    getRewardedAction_Fail failAction;

    void describe(Fields& f) override;

    // Not ready (or no adapter): logs "AD not ready" and calls neither reaction.
    static void showRewardedVideo(getRewardedAction_Success success, getRewardedAction_Fail fail);
    static bool isReadyToShowThisRewarded();
    static bool isReadyToShowThisBanner();
    static void showBannerAD(BannerPosition position);
    // The banner task with the position already set: shows the banner once the service is initialised.
    void startBannerAD();
    bool isBannerTaskRunning() const { return bannerTaskRunning_; }

    void onAdReady(const std::string& placementId) override;
    void onAdError(const std::string& message) override;
    void onAdStarted(const std::string& placementId) override;
    void onAdFinished(const std::string& placementId, ShowResult result) override;

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // ShowBannerWhenInitialized: one check; true once the banner is up.
    bool showBannerWhenInitialized();

    bool bannerTaskRunning_ = false;
    VsTimer bannerRetryTimer_{0.5f};
};

} // namespace orvo
