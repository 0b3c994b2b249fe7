/*
 * Runs the sponsor panel: a clip is drawn at random, a clock runs for its length plus a few
 * seconds, then the panel closes and a skill point is granted. Playback goes from the static
 * playADVideo through the live instance to play, and update finishes it. The sponsor addresses
 * live apart from any instance and should be set before start, which hides the buttons without a
 * usable address and then tightens the layout, once. Each button press checks its address again
 * before the browser is asked to open it.
 */
#include "game/flow/CustomVideo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/CompactLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/persistence/DataController.h"

namespace orvo {
namespace {
constexpr float kCloseUpMargin = 20.f;  // room kept under the last button left

// Built on first use, so it is ready however early setSponsorPages is called. It outlives every
// CustomVideo; resetStatics is what empties it.
SponsorPages& pages() {
    static SponsorPages p;
    return p;
}

bool isSecurePage(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f;
    });
}

// Draws other than 2 and 3 fall to the first clip, so a number out of range still gives a name.
const char* clipName(int draw) {
    switch (draw) {
    case 2: return "Beacons2";
    case 3: return "Beacons3";
    default: return "Beacons";
    }
}

// A page button the release gives no address for (or one that would be refused) would do
// nothing when pressed, so it is not shown.
void hidePageButtonsWithNowhereToGo(const Scene& scene) {
    // Pairs the method name stored in a button's binding with the address it opens. The match is
    // by text, so renaming one of these methods means changing its entry here too, or its button
    // is no longer hidden.
    const std::pair<const char*, const std::string*> pageOf[] = {
        {"openMainPage", &pages().mainPage}, {"openExchange", &pages().exchange}, {"openBlog", &pages().blog},
        {"corvaneKB", &pages().helpDesk},    {"openBeaconAppDownload", &pages().appDownload}};
    for (Button* button : scene.findObjectsOfType<Button>())
        for (const Event::Binding& binding : button->onClick.bindings())
            for (const auto& [method, url] : pageOf)
                if (binding.method == method && !isSecurePage(*url)) button->gameObject().setActive(false);
}

// With page buttons hidden the panel would keep their empty rows: the buttons left close up under
// the first one and the plate ends under the last, its top edge where it was.
void closeUpPanel(GameObject& panel) {
    // Every button row is recorded, hidden or not, but only active buttons go into shown. They
    // keep child order while rows is sorted from the top, so children listed top to bottom stay in
    // order.
    std::vector<RectTransform*> shown;
    std::vector<float> rows;
    for (const auto& child : panel.children()) {
        if (!child->getComponent<Button>()) continue;
        auto* rect = child->getComponent<RectTransform>();
        if (!rect) continue;
        rows.push_back(rect->anchoredPosition.y);
        if (child->activeSelf()) shown.push_back(rect);
    }
    const int hidden = static_cast<int>(rows.size() - shown.size());
    auto* plate = panel.getComponent<RectTransform>();
    if (hidden == 0 || !plate || rows.size() < 2) return;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const float rowStep = rows[0] - rows[1];
    // With rows at 100, 60, 20 and -20 and one button hidden, the step is 40 and the shrink 40 -
    // 20 = 20. Each button left moves to its new row less 10, and the plate's centre rises by 10,
    // which cancels out on screen. Rows are taken to be evenly spaced, as only the first two are
    // measured.
    const float shrink = rowStep * static_cast<float>(hidden) - kCloseUpMargin;
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->anchoredPosition.y = rows[i] - shrink / 2.f;
    // Both the plate's own height and its small-screen one lose the rows, the top edge kept.
    auto* compact = panel.getComponent<CompactLayout>();
    const bool applied = compact && compact->isApplied();
    // The small-screen fit comes off before the plate is changed and goes back on afterwards, so
    // the edit reaches the plate's own values and the fit then uses the reduced ones.
    if (applied) compact->fit(false);
    plate->sizeDelta.y -= shrink;
    plate->anchoredPosition.y += shrink / 2.f;
    if (compact) {
        if (!std::isnan(compact->sizeDelta.y)) compact->sizeDelta.y -= shrink;
        if (!std::isnan(compact->anchoredPosition.y)) compact->anchoredPosition.y += shrink / 2.f;
        if (applied) compact->fit(true);
    }
}

} // namespace

void CustomVideo::describe(Fields& f) {
    f.field("videoPlayer", videoPlayer);
    f.field("canvasVideoPlat", canvasVideoPlat);
}

// Hiding comes before closing up because closeUpPanel counts the inactive buttons. Until this has
// run, me is not set and playADVideo does nothing.
void CustomVideo::start() {
    me = this;
    showPanel(false);
    if (const Scene* scene = gameObject().scene()) hidePageButtonsWithNowhereToGo(*scene);
    closeUpPanel(gameObject());
}

void CustomVideo::onDestroy() {
    // Clears the pointer only if it is still this object's, so a newer instance stays reachable.
    if (me == this) me = nullptr;
}

void CustomVideo::playADVideo() {
    if (me) me->play();
}

void CustomVideo::play() {
    showPanel(true);
    const char* name = clipName(Random::range(1, 4));
    if (!videoPlayer) {
        Debug::logError("CustomVideo: no video player to play " + std::string(name));
        return;
    }
    videoPlayer->setClip(name);
    // Without the clip there is nothing to watch, so nothing to reward.
    if (!videoPlayer->clip()) {
        Debug::logError("CustomVideo: sponsor clip " + std::string(name) + " is missing");
        showPanel(false);
        return;
    }
    videoPlayer->play();
    // A 30 s clip gives 33 s. The wait is counted by update, not taken from the player's state.
    videoPlayTime = videoPlayer->length() + kExtraSeconds;
    isPlaying = true;
}

void CustomVideo::update() {
    if (isPlaying) {
        timer += Time::deltaTime();
        if (timer >= videoPlayTime) {
            isPlayEnd = true;
            isPlaying = false;
            timer = 0.f;
        }
    }
    // Lowering the flag before granting keeps it to one point per finished clip. The test stands
    // outside the first block, so the panel closes in the same frame the time runs out.
    if (isPlayEnd) {
        isPlayEnd = false;
        showPanel(false);
        DataController::plusOneTotalSkillPoint();
    }
}

void CustomVideo::showPanel(bool shown) const {
    if (canvasVideoPlat) canvasVideoPlat->setActive(shown);
}

// The empty case is tested first so that the log tells an address never given from one refused.
// The page name is used only in these messages.
void CustomVideo::openSponsorPage(const std::string& url, const char* page) {
    if (url.empty()) {
        Debug::logWarning(std::string("CustomVideo: the release has no address for ") + page);
        return;
    }
    if (!isSecurePage(url)) {
        Debug::logWarning(std::string("CustomVideo: refused to open ") + page + " '" + url +
                          "', not an https:// address");
        return;
    }
    Application::openURL(url);
}

void CustomVideo::openMainPage() { openSponsorPage(pages().mainPage, "mainPage"); }
void CustomVideo::openExchange() { openSponsorPage(pages().exchange, "exchange"); }
void CustomVideo::openBlog() { openSponsorPage(pages().blog, "blog"); }
void CustomVideo::corvaneKB() { openSponsorPage(pages().helpDesk, "helpDesk"); }
void CustomVideo::openBeaconAppDownload() { openSponsorPage(pages().appDownload, "appDownload"); }

// Replaces the whole set. Buttons already hidden by start are not looked at again.
void CustomVideo::setSponsorPages(const SponsorPages& p) { pages() = p; }
const SponsorPages& CustomVideo::sponsorPages() { return pages(); }

void CustomVideo::resetStatics() {
    me = nullptr;
    pages() = SponsorPages{};
}

} // namespace orvo
