#pragma once
#include <memory>
#include <string>
#include <vector>

namespace orvo {

// How a full-screen advertisement ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult result);

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// What an advertising service tells the game. Calls come on the game's thread, between or inside
// frames, never from inside the service call that caused them.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void onAdReady(const std::string& placementId) = 0;
    virtual void onAdError(const std::string& message) = 0;
    virtual void onAdStarted(const std::string& placementId) = 0;
    virtual void onAdFinished(const std::string& placementId, ShowResult result) = 0;
};

// An advertising service: placements by name, shown full-screen or as a banner.
// The engine runs frame() once per frame before the scene's hooks; services that do their work
// elsewhere may leave it empty.
class AdService {
public:
    static constexpr const char* kVideoPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr const char* kBannerPlacement = "Android_Banner";

    virtual ~AdService() = default;

    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // Shows a full-screen placement; the outcome arrives through onAdFinished.
    virtual void show(const std::string& placementId) = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void showBanner(const std::string& placementId) = 0;
    virtual void hideBanner() = 0;
    virtual void frame() {}

    // A listener is told everything until removed; adding it twice has no further effect.
    void addListener(AdListener* listener);
    void removeListener(AdListener* listener);
    bool hasListener(const AdListener* listener) const;

    // The service the game uses. Without one installed, the house service is used.
    static AdService& current();
    // Installs a service (null: a fresh house service) and returns the previous one.
    static std::unique_ptr<AdService> install(std::unique_ptr<AdService> service);

protected:
    // Each call reaches every listener registered at the time, even if one removes another.
    void notifyReady(const std::string& placementId);
    void notifyError(const std::string& message);
    void notifyStarted(const std::string& placementId);
    void notifyFinished(const std::string& placementId, ShowResult result);

private:
    template <class F> void notifyAll(F&& call);

    std::vector<AdListener*> listeners_;
};

} // namespace orvo
