// The real landing scene in the headless engine, fetching five small packages from a real HTTP
// server on 127.0.0.1, with a scripted ad service; pressed through the event system as a finger would.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/PackageDownloader.h"
#include "engine/net/Release.h"
#include "engine/net/ScenePackage.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/flow/IntroduceController.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/ReleaseConfig.h"
#include "support/ActiveSceneLookup.h"
#include "support/PackageServer.h"
#include "support/TestSupport.h"

namespace orvo::testing {

inline const std::vector<std::string> kPackageNames = {"main", "play", "attr", "select", "kingdom"};
inline const std::vector<std::string> kSceneNames = {"main", "battle", "learning", "herochoice", "kingdom"};

class LandingStage : public ::testing::Test, protected test::ActiveSceneLookup {
protected:
    // A power of two, so that 32 frames are exactly one second of game time.
    static constexpr float kDelta = 1.f / 32.f;
    static constexpr int kFramesPerSecond = 32;

    test::TempFolder cacheFolder{"orvo-landing-cache"};
    test::PackageServer server;
    Release release;
    ScriptedAdService* ads = nullptr;
    bool releaseReadable = true;  // false: the test has installed a release that failed to read

    void SetUp() override {
        Input::setScreenSize({1920.f, 1080.f});
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        for (std::size_t i = 0; i < kPackageNames.size(); ++i) {
            const std::string& name = kPackageNames[i];
            std::string error;
            // Each scene names itself in an object, so the test can tell which one is up; an even
            // size makes half a package exactly half.
            std::string sceneText = R"({"format": 1, "objects": [{"name": "from-)" + name + R"("}]})";
            auto bytes = ScenePackage::write({{kSceneNames[i], sceneText}}, error);
            while (bytes && bytes->size() % 2 != 0) bytes = ScenePackage::write({{kSceneNames[i], sceneText += " "}}, error);
            ASSERT_TRUE(bytes) << error;
            server.files[name] = *bytes;
            std::string hash = "5a1e0000000000000000000000000000";
            hash[31] = static_cast<char>('0' + i);
            release.packages.push_back({name, server.url("/" + name + ".opk"), hash, crc32Of(*bytes)});
        }
        installDownloader();
        auto scripted = std::make_unique<ScriptedAdService>();
        ads = scripted.get();
        AdService::install(std::move(scripted));
        // The introduction has its own tests; here it has been seen.
        SettingsStore::current().setString(IntroduceController::kSeenKey, "1");
    }
    void TearDown() override {
        SceneManager::unloadAll();
        SceneManager::removeSource("content");
        PackageDownloader::install(nullptr);
    }

    void installDownloader(std::chrono::milliseconds stallTimeout = std::chrono::seconds(10)) {
        PackageDownloader::install(
            std::make_unique<PackageDownloader>(PackageDownloader::Settings{cacheFolder.path(), stallTimeout, 5}));
    }
    PackageEndpoint& endpoint(const std::string& name) {
        for (auto& e : release.packages)
            if (e.name == name) return e;
        throw std::runtime_error("no package " + name);
    }

    // Opens the landing scene as the game does and runs its first frame.
    void openLanding() {
        if (releaseReadable) ReleaseConfig::install(release);
        SceneManager::loadScene("landing");
        step();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    // Steps frames until `done` holds, giving the network up to 20 s of wall time.
    template <class Done> bool stepUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    static LandingPageController& landing() { return at<LandingPageController>("landing"); }

    // A finger down and up on the middle of the object, on two frames.
    void tap(const std::string& path) {
        UiNode node;
        if (!UiLayout::locate(object(path), node)) throw std::runtime_error(path + " is not on a canvas");
        const Vec2 point = Letterbox::fit(Input::screenSize()).toScreen(node.toCanvas.apply(node.rect.center()));
        Input::queuePointer({PointerEvent::Kind::Down, point, 0});
        step();
        Input::queuePointer({PointerEvent::Kind::Up, point, 0});
        step();
    }

    // Past the countdown, then the start button.
    void pressStartWhenUsable() {
        step(7 * kFramesPerSecond);
        tap("hud/adGate/startBtn");
    }

    // Every file of the cache folder with its bytes.
    std::map<std::string, std::string> cacheListing() const {
        std::map<std::string, std::string> out;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(cacheFolder.path(), ec), end; !ec && it != end; it.increment(ec))
            out[it->path().filename().string()] = test::readBytes(it->path());
        return out;
    }
};

} // namespace orvo::testing
