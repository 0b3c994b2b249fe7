#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdProcess.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class AsyncOperation;
class Button;
class GameObject;
class Image;
class PackageRequest;
class ScenePackage;
class Text;

// One scene package to fetch, and how its fetch stands.
struct BundleInfo {
    std::string name;  // the package's name in the release ("main", "play", ...)
    std::string url;
    std::string hash;  // 32 hex digits: the version, and the cache key
    std::uint32_t crc = 0;
    std::shared_ptr<PackageRequest> uwr;  // the running request, once started
    bool isDownloadOk = false;            // the request has finished, whatever its outcome
};

using SceneBundle = std::shared_ptr<const ScenePackage>;

// The first scene: keeps the screen awake, holds the player at the ad gate, fetches the five scene
// packages and loads the main menu out of the main one. The packages stay for the whole run and
// every later scene change loads from them.
class LandingPageController : public Component {
public:
    static constexpr const char* kDisconnectedText = "Download Disconnected !! check network and restart ORVO";

    static inline BundleInfo maininfo, playinfo, attrinfo, selectinfo, kingdominfo;
    static inline SceneBundle mainBundle, playBundle, attrBundle, selectBundle, kingdomBundle;
    static inline std::shared_ptr<AsyncOperation> asyncOperation;
    static inline LandingPageController* me = nullptr;

    // Ad gate
    Button* startADSBtn = nullptr;
    Text* loadADSCountdownTextObjTxt = nullptr;
    GameObject* uiForAD = nullptr;
    bool isGoogleMode = false;
    // Loading
    Text* txt = nullptr;
    Text* downLoadPRogress = nullptr;
    Image* downLoadProgressImg = nullptr;
    Text* info = nullptr;

    // Runtime
    int countNum = 5;
    VsTimer adsLoadTimer{1.f};
    bool isReadyTOLoadADSTimer = false;
    AdProcess isNeedToShowAD = AdProcess::idle;
    bool isReadyToStart = false;
    int wordNum = 0;
    VsTimer wordChangeTimer{0.5f};
    VsTimer startTimer{1.f};
    bool isOKToLoad = false;
    VsTimer checkProgressTimer{0.1f};

    void describe(Fields& f) override;

    // The start button: asks for the ad gate once.
    void showAD();
    // The gate's end, whatever the advertisement did: the downloads may start.
    void startGame();

    static std::shared_ptr<AsyncOperation> loadFirstScene();
    static std::shared_ptr<AsyncOperation> loadPlayScene();
    static std::shared_ptr<AsyncOperation> loadAttrScene();
    static std::shared_ptr<AsyncOperation> loadSelectScene();
    static std::shared_ptr<AsyncOperation> loadKingdomScene();
    // Loads the scene in place of the current one, activated as soon as it is ready.
    static std::shared_ptr<AsyncOperation> loadScene(const std::string& scenePath);
    // The first scene path the package lists; "" for a missing or empty package.
    static std::string getPathFromBundle(const SceneBundle& bundle);
    static void loadMainScene();
    // Loads the package's first scene and closes the introduction; when that cannot start, the
    // landing stays and says the download failed.
    static void loadSceneBundle(const SceneBundle& bundle);

    // Makes the five records from the installed release, in the order main, play, attr, select, kingdom.
    static void createBundleInfos();
    // Puts a fetched package in its static field and makes its scenes loadable.
    static void setBundle(const std::string& packageName, SceneBundle bundle);
    static void resetStatics();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void adsLoad_Update();
    void adsLoadTimerAction();
    void ad_update();
    void isReadyToStart_Update();
    void downloadBundleAssetFromWeb(BundleInfo& record);
    void loadSceneStart();
    void changeLoadingWord();
    void startAction();
    void progressAction_update();
    void takeBundles();
    void checkProgress();
    void setInfo(const std::string& text);

    bool downloading_ = false;  // the five fetches have been started
};

} // namespace orvo
