#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/net/Release.h"

namespace orvo {

class GameObject;
class VideoPlayer;

// The sponsor panel: plays one of the sponsor's three clips and grants one skill point once the
// clip's length and 3 s more have passed; its buttons open the sponsor's pages in the browser.
class CustomVideo : public Component {
public:
    static constexpr float kExtraSeconds = 3.f;

    VideoPlayer* videoPlayer = nullptr;
    GameObject* canvasVideoPlat = nullptr;
    bool isPlaying = false;
    bool isPlayEnd = false;
    float timer = 0.f;
    float videoPlayTime = 0.f;
    // Set on the first frame.
    static inline CustomVideo* me = nullptr;

    void describe(Fields& f) override;

    static void playADVideo();

    // Page buttons. Only https:// addresses are handed to the browser; a page the release leaves
    // empty opens nothing.
    static void openMainPage();
    static void openExchange();
    static void openBlog();
    static void corvaneKB();
    static void openBeaconAppDownload();

    // The release's sponsor pages; none until given.
    static void setSponsorPages(const SponsorPages& pages);
    static const SponsorPages& sponsorPages();

    static void resetStatics();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void play();
    void showPanel(bool shown) const;
    static void openSponsorPage(const std::string& url, const char* page);
};

} // namespace orvo
