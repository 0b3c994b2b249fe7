#pragma once
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"

namespace orvo {

class GameObject;
class HouseAdService;
class Image;
class ProgressBar;
class Scene;
class Text;
class VideoClip;

// A full-screen house advertisement: the clip's frames over everything, a progress bar along
// the bottom and a close button in the top-right corner that appears after the close delay;
// until the clip's end it reads "Skip (no reward)", as closing then skips.
// It plays on the unscaled clock, so a paused game does not hold it.
class HouseAdPlayer : public Component {
public:
    // Builds the overlay as a canvas of its own at the top of the scene.
    static HouseAdPlayer& create(Scene& scene, HouseAdService& service, std::string placementId, VideoClip& clip,
                                 float closeDelaySeconds, bool testMode);

    const std::string& placementId() const { return placementId_; }
    float elapsed() const { return elapsed_; }
    float length() const;
    bool closeShown() const;
    GameObject* closeButton() const { return close_; }
    ProgressBar* progress() const { return progress_; }

    // The close button's action; ignored until the button shows.
    void close();
    // The service went away first: nothing is reported any more.
    void detach() { service_ = nullptr; }

protected:
    void update() override;
    void onDestroy() override;

private:
    void end(ShowResult result);
    std::string waitText() const;

    HouseAdService* service_ = nullptr;
    std::string placementId_;
    VideoClip* clip_ = nullptr;
    float closeDelay_ = 0.f;
    float elapsed_ = 0.f;
    bool ended_ = false;
    Image* screen_ = nullptr;
    ProgressBar* progress_ = nullptr;
    GameObject* close_ = nullptr;
    Text* countdown_ = nullptr;
};

// The house banner: a small strip at one edge or the centre of the screen. It takes no taps.
class HouseBanner : public Component {
public:
    static HouseBanner& create(Scene& scene, HouseAdService& service, BannerPosition position);

    BannerPosition position() const { return position_; }
    // Takes the banner off the screen without telling the service.
    void remove();

protected:
    void onDestroy() override;

private:
    HouseAdService* service_ = nullptr;
    BannerPosition position_ = BannerPosition::BottomCenter;
};

} // namespace orvo
