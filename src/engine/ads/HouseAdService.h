#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace orvo {

class HouseAdPlayer;
class HouseBanner;

// What the house service offers; a release may set other values before installing it.
struct HouseAdSettings {
    bool videoReady = true;     // placement "video"
    bool rewardedReady = true;  // placement "rewardedVideo"
    bool bannerReady = true;    // placement "Android_Banner"
    // Full-screen advertisements per calendar day on this device; 0 offers none.
    std::int32_t dailyLimit = 20;
    // Seconds of a clip before its close button appears.
    float closeDelaySeconds = 5.f;
    // Video resources shown in turn, one per advertisement.
    std::vector<std::string> clips = {"Beacons", "Beacons2", "Beacons3"};
};

// The advertising service that ships with the game: no network, no tracking. A full-screen
// advertisement is one of the game's own clips over the active scene, with a progress bar and a
// close button that appears after closeDelaySeconds. Watched to the end it reports Finished,
// closed early Skipped, and a clip that cannot be loaded Failed. Every report is held until the
// service's next frame, so it never arrives inside the call that caused it.
//
// The day's count lives in the settings store ("houseAdDay", "houseAdShownToday"), so the daily
// limit holds across restarts.
class HouseAdService : public AdService {
public:
    static constexpr const char* kDayKey = "houseAdDay";
    static constexpr const char* kShownTodayKey = "houseAdShownToday";
    // Drawn above every canvas of a scene.
    static constexpr int kCanvasOrder = 30000;

    // today: the calendar day as a running number; by default the device's local date.
    explicit HouseAdService(HouseAdSettings settings = {}, std::function<std::int32_t()> today = {});
    ~HouseAdService() override;
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;
    void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void showBanner(const std::string& placementId) override;
    void hideBanner() override;
    void frame() override;

    const HouseAdSettings& settings() const { return settings_; }
    // Full-screen advertisements shown today.
    std::int32_t shownToday() const;
    // The advertisement on screen now, or null.
    HouseAdPlayer* playing() const { return player_; }
    HouseBanner* banner() const { return banner_; }

    // From the overlays: the advertisement ended, or its object went away.
    void advertisementEnded(HouseAdPlayer& player, ShowResult result);
    void bannerGone(HouseBanner& banner);

private:
    struct Report {
        enum class Kind { Ready, Error, Started, Finished } kind;
        std::string text;  // placement, or the error's message
        ShowResult result = ShowResult::Failed;
    };

    static bool isFullScreen(const std::string& placementId);
    bool offered(const std::string& placementId) const;
    std::string nextClip() const;
    void countShown();
    void fail(const std::string& placementId, const std::string& message);
    void report(Report::Kind kind, std::string text, ShowResult result = ShowResult::Failed);

    HouseAdSettings settings_;
    std::function<std::int32_t()> today_;
    bool initialized_ = false;
    bool testMode_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    HouseAdPlayer* player_ = nullptr;
    HouseBanner* banner_ = nullptr;
    std::vector<Report> pending_;
};

} // namespace orvo
