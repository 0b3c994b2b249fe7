/*
 * Builds the house advertisement and the house banner as canvas objects in code, then runs them
 * until they leave the scene. The advertisement's create() wires the images, progress bar,
 * countdown and close button to a player component, whose update() advances the clip and
 * everything drawn from its clock. Reaching the clip's end, pressing the close button and losing
 * the scene object each lead to a single report to the service, with ended_ blocking a second one.
 * The banner has no clock; it tells the service when it is destroyed, unless remove() took it
 * down.
 */
#include "engine/ads/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/HouseAdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"

namespace orvo {
namespace {

constexpr float kBarHeight = 18.f;
const Color kBarBack = Color::rgba(40, 40, 40);
const Color kBarFill = Color::rgba(60, 200, 90);  // the green bar the pharmacy tells players to wait for
const Color kPanel = Color::rgba(20, 24, 40, 220);
const Color kGold = Color::rgba(255, 214, 120);
const char* const kSkipLabel = "Skip (no reward)";

// Using the anchor as the pivot too makes position an inset from that corner: anchor {1, 1} with
// position {-24, -24} puts the object's top-right corner 24 units in from the parent's right and
// top edges.
RectTransform& placed(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = o.addComponent<RectTransform>();
    rt.pivot = anchor;
    rt.place(anchor, position, size);
    return rt;
}

Image& stretchedImage(GameObject& parent, const std::string& name, Color color) {
    GameObject& o = parent.addChild(name);
    o.addComponent<RectTransform>().stretch();
    Image& image = o.addComponent<Image>();
    image.color = color;
    return image;
}

Text& label(GameObject& parent, const std::string& name, const std::string& words, int fontSize, TextAnchor alignment) {
    GameObject& o = parent.addChild(name);
    o.addComponent<RectTransform>().stretch();
    Text& text = o.addComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.richText = false;
    text.color = Color::rgba(255, 255, 255);
    return text;
}

// An event system added here sits on the overlay's own root, so it goes away with the overlay.
GameObject& overlayRoot(Scene& scene, const std::string& name, int order) {
    GameObject& root = scene.createObject(name);
    root.addComponent<Canvas>().sortingOrder = order;
    // The close button needs pointer events even in a scene that has no controls of its own.
    if (!scene.findObjectOfType<EventSystem>()) root.addComponent<EventSystem>();
    return root;
}

// Anchors are fractions of the parent: x runs from 0 at the left to 1 at the right, y from 0 at
// the bottom to 1 at the top.
Vec2 bannerAnchor(BannerPosition position) {
    switch (position) {
    case BannerPosition::TopLeft: return {0.f, 1.f};
    case BannerPosition::TopCenter: return {0.5f, 1.f};
    case BannerPosition::TopRight: return {1.f, 1.f};
    case BannerPosition::BottomLeft: return {0.f, 0.f};
    case BannerPosition::BottomCenter: return {0.5f, 0.f};
    case BannerPosition::BottomRight: return {1.f, 0.f};
    case BannerPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumeration, which falls back to the bottom centre.
    return {0.5f, 0.f};
}

} // namespace

// The clip needs at least one frame, as the first is taken without a check. Clip and service are
// kept as plain pointers, so the clip must outlive playback and a service that goes first must
// call detach().
HouseAdPlayer& HouseAdPlayer::create(Scene& scene, HouseAdService& service, std::string placementId, VideoClip& clip,
                                     float closeDelaySeconds, bool testMode) {
    GameObject& root = overlayRoot(scene, "HouseAdvertisement", HouseAdService::kCanvasOrder);
    // The backdrop takes every tap, so nothing under the advertisement is pressed by mistake.
    stretchedImage(root, "backdrop", Color::rgba(0, 0, 0));
    Image& screen = stretchedImage(root, "screen", Color::rgba(255, 255, 255));
    screen.preserveAspect = true;
    screen.raycastTarget = false;

    GameObject& bar = root.addChild("progress");
    // Along the whole bottom edge, however wide the screen.
    RectTransform& barPlace = bar.addComponent<RectTransform>();
    barPlace.anchorMin = {0.f, 0.f};
    barPlace.anchorMax = {1.f, 0.f};
    barPlace.pivot = {0.5f, 0.f};
    // The anchors already span the full width, so the width here adds nothing to it.
    barPlace.sizeDelta = {0.f, kBarHeight};
    bar.addComponent<Image>().color = kBarBack;
    Image& fill = stretchedImage(bar, "fill", kBarFill);
    fill.fillMethod = FillMethod::Horizontal;
    fill.raycastTarget = false;
    ProgressBar& progress = bar.addComponent<ProgressBar>();
    progress.fill = &fill;
    progress.setValue(0.f);

    GameObject& tag = root.addChild("tag");
    placed(tag, {0.f, 1.f}, {24.f, -24.f}, {520.f, 56.f});
    tag.addComponent<Image>().color = kPanel;
    label(tag, "text", testMode ? "Test advertisement" : "Advertisement", 30, TextAnchor::MiddleCenter).color = kGold;

    GameObject& wait = root.addChild("wait");
    placed(wait, {1.f, 1.f}, {-24.f, -24.f}, {360.f, 72.f});
    Text& countdown = label(wait, "text", "", 30, TextAnchor::MiddleRight);

    // Closing before the end is a skip and earns nothing, so the button says so.
    GameObject& close = root.addChild("close");
    // Shares the top-right corner with the countdown; update() blanks the countdown when it shows
    // the button.
    placed(close, {1.f, 1.f}, {-24.f, -24.f}, {480.f, 72.f});
    close.addComponent<Image>().color = kPanel;
    label(close, "text", kSkipLabel, 34, TextAnchor::MiddleCenter);
    Button& button = close.addComponent<Button>();
    // closeShown() reads this active flag, so close() does nothing until update() turns the button
    // on.
    close.setActive(false);

    HouseAdPlayer& player = root.addComponent<HouseAdPlayer>();
    player.service_ = &service;
    player.placementId_ = std::move(placementId);
    player.clip_ = &clip;
    player.closeDelay_ = std::max(0.f, closeDelaySeconds);
    player.screen_ = &screen;
    player.progress_ = &progress;
    player.close_ = &close;
    player.countdown_ = &countdown;
    // The button belongs to the same object tree as the player, so the captured reference is meant
    // to last as long as the button does.
    button.onClick.addListener([&player] { player.close(); });
    screen.sprite = clip.frames().front();
    // Must follow the setting of closeDelay_, which waitText() reads.
    countdown.text = player.waitText();
    return player;
}

float HouseAdPlayer::length() const { return clip_ ? clip_->length() : 0.f; }

bool HouseAdPlayer::closeShown() const { return close_ && close_->activeSelf(); }

void HouseAdPlayer::close() {
    if (closeShown()) end(ShowResult::Skipped);
}

// With a 15-second clip and a 5-second delay, an elapsed time of 6 sets the bar to 0.4, shows the
// button and empties the countdown. If the delay is longer than the clip, the clip finishes before
// the button ever shows.
void HouseAdPlayer::update() {
    if (ended_) return;
    elapsed_ += Time::unscaledDeltaTime();
    const int frame = clip_->frameIndexAt(elapsed_);
    // A negative index leaves the previous picture on screen.
    if (frame >= 0) screen_->sprite = clip_->frames()[static_cast<std::size_t>(frame)];
    progress_->setValue(elapsed_ / length());
    const bool closable = elapsed_ >= closeDelay_;
    close_->setActive(closable);
    countdown_->text = closable ? "" : waitText();
    // Comes last because end() has the scene destroy this object.
    if (elapsed_ >= length()) end(ShowResult::Finished);
}

// Rounds up, so with a 5-second delay the text reads 5 at 0.2 seconds and 1 at 4.5, and does not
// reach 0 while update() is still counting.
std::string HouseAdPlayer::waitText() const {
    return "Skip in " + std::to_string(static_cast<int>(std::ceil(closeDelay_ - elapsed_)));
}

void HouseAdPlayer::end(ShowResult result) {
    if (ended_) return;
    // Set before the service is called and the object destroyed, so that neither a nested call nor
    // onDestroy() can report a second result.
    ended_ = true;
    if (service_) service_->advertisementEnded(*this, result);
    service_ = nullptr;
    if (Scene* scene = gameObject().scene()) scene->destroy(gameObject());
}

// Taken away with its scene before the end: the viewer left early.
void HouseAdPlayer::onDestroy() {
    if (ended_) return;
    ended_ = true;
    if (service_) service_->advertisementEnded(*this, ShowResult::Skipped);
    service_ = nullptr;
}

HouseBanner& HouseBanner::create(Scene& scene, HouseAdService& service, BannerPosition position) {
    // One below the advertisement's sorting order, so a full-screen advertisement covers the
    // banner.
    GameObject& root = overlayRoot(scene, "HouseBanner", HouseAdService::kCanvasOrder - 1);
    GameObject& strip = root.addChild("strip");
    const Vec2 anchor = bannerAnchor(position);
    placed(strip, anchor, {0.f, 0.f}, {960.f, 120.f});
    Image& back = strip.addComponent<Image>();
    back.color = kPanel;
    back.raycastTarget = false;
    label(strip, "text", "ORVO - eleven bosses are waiting for you", 36, TextAnchor::MiddleCenter).color = kGold;

    HouseBanner& banner = root.addComponent<HouseBanner>();
    banner.service_ = &service;
    banner.position_ = position;
    return banner;
}

void HouseBanner::remove() {
    // Cleared before the destruction, so onDestroy() finds no service and bannerGone() is not
    // called.
    service_ = nullptr;
    if (Scene* scene = gameObject().scene()) scene->destroy(gameObject());
}

// Still has a service here only when something other than remove() destroyed the banner, such as
// its scene going away; the service then learns that its banner no longer exists.
void HouseBanner::onDestroy() {
    if (service_) service_->bannerGone(*this);
    service_ = nullptr;
}

} // namespace orvo
