/*
 * Takes the player from a countdown through an advertisement gate to five package downloads and on
 * into the main scene. update() drives this as a chain of flags: the countdown enables the button,
 * showAD() requests the gate, startGame() releases it, the downloads begin, and isOKToLoad starts
 * the loading word and the timed scene load. Records and bundles are static, so the static loaders
 * can open the other scenes without a live page. A missing package does not stop the chain; it is
 * reported when its scene is asked for.
 */
#include "game/flow/LandingPageController.h"

#include <array>
#include <cstdio>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/net/PackageDownloader.h"
#include "engine/net/PackageSceneSource.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ADSManager.h"
#include "game/flow/IntroduceController.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/ReleaseConfig.h"

namespace orvo {

namespace {

// Ties a package name to its static record and bundle by pointer, so one loop can serve all five.
struct Slot {
    const char* name;
    BundleInfo* record;
    SceneBundle* bundle;
};

// The five packages in the order their records are made and their downloads start.
std::array<Slot, 5> slots() {
    using L = LandingPageController;
    return {{{"main", &L::maininfo, &L::mainBundle},
             {"play", &L::playinfo, &L::playBundle},
             {"attr", &L::attrinfo, &L::attrBundle},
             {"select", &L::selectinfo, &L::selectBundle},
             {"kingdom", &L::kingdominfo, &L::kingdomBundle}}};
}

const Slot* slotNamed(const std::string& name) {
    // The table can be built once because it holds pointers to statics, not their contents; the
    // returned pointer stays valid for the same reason.
    static const auto all = slots();
    for (const Slot& s : all)
        if (name == s.name) return &s;
    return nullptr;
}

std::string sourceName(const std::string& packageName) { return "package:" + packageName; }

// Why a package holds no scene to load, with the fetch's own reason when it failed.
std::string missingPackageText(const std::string& packageName, const BundleInfo& record, const SceneBundle& bundle) {
    if (bundle) return "scene package '" + packageName + "' lists no scene";
    std::string text = "scene package '" + packageName + "' is not loaded";
    if (record.uwr && record.uwr->failed()) text += ": " + record.uwr->error();
    return text;
}

std::shared_ptr<AsyncOperation> loadOutOf(const std::string& packageName) {
    // Dereferenced unchecked: packageName has to be one of the five in slots().
    const Slot& slot = *slotNamed(packageName);
    const std::string path = LandingPageController::getPathFromBundle(*slot.bundle);
    if (path.empty()) {
        std::string why = missingPackageText(packageName, *slot.record, *slot.bundle);
        Debug::logError(why);
        return SceneManager::failedLoad(packageName, std::move(why));
    }
    return LandingPageController::loadScene(path);
}

std::string percentText(float share, const char* format) {
    char text[32];
    // The share is scaled here: 0.5 with "%.3f%%" gives "50.000%".
    std::snprintf(text, sizeof text, format, static_cast<double>(share) * 100.0);
    return text;
}

// A request that cannot tell its progress yet counts as done.
float changeToCalculateValue(const BundleInfo& record) {
    // There is no request when no downloader is installed; counting it as 1 lets the total still
    // reach 1. The -1 case cannot end the downloads early, as progressAction_update() also waits
    // for isDownloadOk.
    if (!record.uwr) return 1.f;
    const float progress = record.uwr->progress();
    return progress == -1.f ? 1.f : progress;
}

} // namespace

void LandingPageController::describe(Fields& f) {
    f.field("startADSBtn", startADSBtn);
    f.field("loadADSCountdownTextObjTxt", loadADSCountdownTextObjTxt);
    f.field("uiForAD", uiForAD);
    f.field("isGoogleMode", isGoogleMode);
    f.field("txt", txt);
    f.field("downLoadPRogress", downLoadPRogress);
    f.field("downLoadProgressImg", downLoadProgressImg);
    f.field("info", info);
}

// ---- static loaders -------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> LandingPageController::loadFirstScene() { return loadOutOf("main"); }
std::shared_ptr<AsyncOperation> LandingPageController::loadPlayScene() { return loadOutOf("play"); }
std::shared_ptr<AsyncOperation> LandingPageController::loadAttrScene() { return loadOutOf("attr"); }
std::shared_ptr<AsyncOperation> LandingPageController::loadSelectScene() { return loadOutOf("select"); }
std::shared_ptr<AsyncOperation> LandingPageController::loadKingdomScene() { return loadOutOf("kingdom"); }

std::shared_ptr<AsyncOperation> LandingPageController::loadScene(const std::string& scenePath) {
    auto load = SceneManager::loadSceneAsync(scenePath);
    load->allowSceneActivation = true;
    return load;
}

std::string LandingPageController::getPathFromBundle(const SceneBundle& bundle) {
    if (!bundle || bundle->scenePaths().empty()) return {};
    return bundle->scenePaths().front();
}

void LandingPageController::loadMainScene() { loadSceneBundle(mainBundle); }

void LandingPageController::loadSceneBundle(const SceneBundle& bundle) {
    const std::string path = getPathFromBundle(bundle);
    if (path.empty()) {
        Debug::logError(bundle == mainBundle ? missingPackageText("main", maininfo, bundle)
                                             : std::string("the scene package to load holds no scene"));
        // startAction() has already started the circle, so it is stopped here. asyncOperation is
        // left alone: while it is null, checkProgress() does not write a percentage over the text
        // set below.
        LoadingCircle::stopThis();
        if (me) me->setInfo(kDisconnectedText);
        return;
    }
    asyncOperation = loadScene(path);
    // Reached only once a main scene load has been started, so a missing package does not mark the
    // introduction as seen.
    IntroduceController::closeThis();
}

void LandingPageController::createBundleInfos() {
    const Release* release = ReleaseConfig::current();
    for (const Slot& s : slots()) {
        *s.record = BundleInfo{};
        s.record->name = s.name;
        // Without a release, or for a package it does not list, only the name is filled in.
        const PackageEndpoint* endpoint = release ? release->package(s.name) : nullptr;
        if (!endpoint) continue;  // its fetch fails and says why
        s.record->url = endpoint->url;
        s.record->hash = endpoint->versionHash;
        s.record->crc = endpoint->crc;
    }
}

void LandingPageController::setBundle(const std::string& packageName, SceneBundle bundle) {
    const Slot* slot = slotNamed(packageName);
    if (!slot) return;
    *slot->bundle = bundle;
    // The slot took its copy above, so the bundle can be moved into the source. A null bundle
    // takes the package's scene source away instead.
    if (bundle) SceneManager::addSource(sourceName(packageName), packageSceneSource(std::move(bundle)));
    else SceneManager::removeSource(sourceName(packageName));
}

void LandingPageController::resetStatics() {
    for (const Slot& s : slots()) {
        *s.record = BundleInfo{};
        s.bundle->reset();
        SceneManager::removeSource(sourceName(s.name));
    }
    asyncOperation.reset();
    me = nullptr;
}

// ---- the landing itself ---------------------------------------------------------------------

void LandingPageController::awake() { me = this; }

void LandingPageController::onDestroy() {
    if (me == this) me = nullptr;
}

void LandingPageController::start() {
    Application::setKeepScreenAwake(true);
    // The records must be filled before update() can begin the downloads, which read url, hash and
    // crc from them.
    createBundleInfos();
    if (startADSBtn) startADSBtn->interactable = false;
    if (loadADSCountdownTextObjTxt) loadADSCountdownTextObjTxt->text = std::to_string(countNum);
    isReadyTOLoadADSTimer = true;
}

// The order lets a request pass ad_update() and isReadyToStart_Update() in one frame.
// loadSceneStart() comes before progressAction_update(), so it first acts on the frame after
// isOKToLoad is set.
void LandingPageController::update() {
    adsLoad_Update();
    ad_update();
    isReadyToStart_Update();
    loadSceneStart();
    progressAction_update();
    checkProgress();
}

void LandingPageController::adsLoad_Update() {
    if (isReadyTOLoadADSTimer) adsLoadTimer.ifTimerOkDoLoop([this] { adsLoadTimerAction(); });
}

void LandingPageController::adsLoadTimerAction() {
    // From 3, the ticks show 2, 1 and 0, and the fourth enables the button and ends the countdown.
    if (countNum > 0) {
        --countNum;
        if (loadADSCountdownTextObjTxt) loadADSCountdownTextObjTxt->text = std::to_string(countNum);
        return;
    }
    isReadyTOLoadADSTimer = false;
    if (startADSBtn) startADSBtn->interactable = true;
}

void LandingPageController::showAD() {
    // Nothing here goes back to idle, so further presses are ignored.
    if (isNeedToShowAD == AdProcess::idle) isNeedToShowAD = AdProcess::start;
}

void LandingPageController::ad_update() {
    if (isNeedToShowAD != AdProcess::start) return;
    // Set before the call, so the request is taken up once even while the advertisement runs over
    // many frames.
    isNeedToShowAD = AdProcess::show;
    // In Google mode no advertisement is shown at all: waiting for a ready one to go away would
    // hold the player at the gate for ever, so it starts as when none is ready. Without an adapter
    // in the scene nobody would report the advertisement's end either.
    if (ADSManager::me && ADSManager::isReadyToShowThisRewarded() && !isGoogleMode) {
        // A callback may come after this page is destroyed, so the token is checked before this is
        // used. Both callbacks are the same function, so startGame() follows whichever is called.
        auto alive = lifeToken();
        auto end = [alive, this] {
            if (!alive.expired()) startGame();
        };
        ADSManager::showRewardedVideo(end, end);
    } else {
        startGame();
    }
}

void LandingPageController::startGame() {
    isReadyToStart = true;
    if (uiForAD) uiForAD->setActive(false);
}

void LandingPageController::isReadyToStart_Update() {
    if (!isReadyToStart) return;
    isReadyToStart = false;
    if (downloading_) return;  // the gate ended twice; the packages are already on their way
    downloading_ = true;
    for (const Slot& s : slots()) downloadBundleAssetFromWeb(*s.record);
}

void LandingPageController::downloadBundleAssetFromWeb(BundleInfo& record) {
    PackageDownloader* downloader = PackageDownloader::installed();
    if (!downloader) {
        Debug::logError("scene package '" + record.name + "': no package downloader is installed");
        // Counts as finished so the chain goes on: the bundle ends up null and loadSceneBundle()
        // reports the main scene as missing.
        record.isDownloadOk = true;
        return;
    }
    record.uwr = downloader->fetch(PackageEndpoint{record.name, record.url, record.hash, record.crc});
}

void LandingPageController::loadSceneStart() {
    if (!isOKToLoad) return;
    wordChangeTimer.ifTimerOkDoLoop([this] { changeLoadingWord(); });
    startTimer.ifTimerOkDo([this] { startAction(); });
}

void LandingPageController::changeLoadingWord() {
    static constexpr const char* words[] = {"loading.", "loading..", "loading..."};
    if (wordNum < 0 || wordNum > 2) wordNum = 0;
    if (txt) txt->text = words[wordNum];
    wordNum = (wordNum + 1) % 3;
}

void LandingPageController::startAction() {
    setInfo("start loading-startAction");
    // Started before loadMainScene(), which stops the circle again on a missing package; the other
    // way round it would keep turning.
    LoadingCircle::startThis();
    loadMainScene();
}

void LandingPageController::progressAction_update() {
    // Works only between the start of the downloads and isOKToLoad, so the bundles are taken over
    // once.
    if (!downloading_ || isOKToLoad) return;
    bool allFinished = true;
    float sum = 0.f;
    for (const Slot& s : slots()) {
        BundleInfo& record = *s.record;
        if (record.uwr && record.uwr->isDone()) record.isDownloadOk = true;
        allFinished = allFinished && record.isDownloadOk;
        sum += changeToCalculateValue(record);
    }
    // Four finished packages and one at half give 4.5 / 5 = 0.9, shown as "90.000%".
    const float progress = sum / 5.f;
    if (downLoadProgressImg) downLoadProgressImg->fillAmount = progress;
    if (downLoadPRogress) downLoadPRogress->text = percentText(progress, "%.3f%%");
    // The exact comparison works because five shares of 1 add up to 5 without rounding.
    // allFinished is needed too, since a request still at -1 also adds 1.
    if (progress == 1.f && allFinished) {
        isOKToLoad = true;
        takeBundles();
    }
}

void LandingPageController::takeBundles() {
    for (const char* name : {"main", "attr", "select", "play", "kingdom"}) {
        const BundleInfo& record = *slotNamed(name)->record;
        if (record.uwr && record.uwr->failed()) Debug::logError(record.uwr->error());
        // A record without a request stores null, which also drops any source under that name.
        setBundle(name, record.uwr ? record.uwr->package() : nullptr);
    }
}

void LandingPageController::checkProgress() {
    if (!asyncOperation) return;
    checkProgressTimer.ifTimerOkDoLoop([this] {
        // A main scene that fails to build leaves the player here, as a missing package does.
        if (asyncOperation->failed()) setInfo(kDisconnectedText);
        else setInfo(percentText(asyncOperation->progress(), "%.2f%%"));
    });
}

void LandingPageController::setInfo(const std::string& text) {
    if (info) info->text = text;
}

} // namespace orvo
