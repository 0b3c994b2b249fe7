// orvo: the game. In a window by default; --headless runs frames without one.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/orvo/Options.h"
#include "engine/ads/HouseAdService.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/InputRecording.h"
#include "engine/core/LogFile.h"
#include "engine/core/Notice.h"
#include "engine/core/Random.h"
#include "engine/core/RunCapture.h"
#include "engine/core/RunLink.h"
#include "engine/core/RunWatch.h"
#include "engine/core/SceneManager.h"
#include "engine/net/PackageCache.h"
#include "engine/net/PackageDownloader.h"
#include "engine/net/Release.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/net/web/PageAddress.h"
#endif
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/platform/InstallPaths.h"
#include "engine/platform/XdgPaths.h"
#include "engine/platform/sdl/DisplayProbe.h"
#include "engine/platform/sdl/PageHooks.h"
#include "engine/platform/sdl/SdlApp.h"
#include "engine/resources/PictureDiskCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/DataFolder.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/battle/Vibration.h"
#include "game/presentation/CalmEffects.h"
#include "game/GameComponents.h"
#include "game/flow/CustomVideo.h"
#include "game/flow/SoundSettings.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/ReleaseConfig.h"
#include "game/persistence/DataController.h"
#include "game/persistence/SaveTransfer.h"

#ifndef ORVO_VERSION
#define ORVO_VERSION "dev"
#endif
#ifndef ORVO_DEFAULT_RELEASE
#define ORVO_DEFAULT_RELEASE ""
#endif

using namespace orvo;

namespace {

// The recorder of a --record run, or a replay's record of itself; the log's sink hands it lines.
std::atomic<InputRecorder*> activeRecorder{nullptr};
// A watch's record of itself, and the page's capture of the battle it plays, likewise.
std::atomic<RunWatch*> activeWatch{nullptr};
std::atomic<RunCapture*> activeCapture{nullptr};

#ifdef __EMSCRIPTEN__
// The page's side is web/share.js (window.orvoShare).
EM_JS(void, orvo_share_offer, (const char* fragment, const char* hero), {
    var share = (typeof window !== 'undefined' ? window : globalThis).orvoShare;
    if (share && share.offer) share.offer(UTF8ToString(fragment), UTF8ToString(hero));
});
EM_JS(void, orvo_share_withdraw, (), {
    var share = (typeof window !== 'undefined' ? window : globalThis).orvoShare;
    if (share && share.withdraw) share.withdraw();
});
EM_JS(void, orvo_share_watching, (const char* hero), {
    var share = (typeof window !== 'undefined' ? window : globalThis).orvoShare;
    if (share && share.watching) share.watching(UTF8ToString(hero));
});
EM_JS(void, orvo_share_watched, (int same, const char* verdict), {
    var share = (typeof window !== 'undefined' ? window : globalThis).orvoShare;
    if (share && share.watched) share.watched(same !== 0, UTF8ToString(verdict));
});
#endif

// The picture is the run's look, not part of it: what drawing it logs stays out of a recording,
// so a run recorded with or without one replays with or without one.
bool takeScreenshot(const app::Options& options) {
    if (options.screenshot.empty()) return true;
    InputRecorder* recorder = activeRecorder.load();
    if (recorder) recorder->pauseLog(true);
    Scene* scene = SceneManager::activeScene();
    const bool drawn = scene && renderSceneToPng(*scene, options.screenshot, options.width, options.height);
    if (drawn) Debug::log("screenshot " + options.screenshot);
    if (recorder) recorder->pauseLog(false);
    return drawn;
}

int runHeadless(const app::Options& options) {
    std::vector<ScriptedInput> script;
    if (!options.script.empty()) {
        std::string error;
        script = readInputScript(options.script, error);
        if (!error.empty()) {
            std::fprintf(stderr, "orvo: script %s\n", error.c_str());
            return 2;
        }
    }
    HeadlessRunner runner(options.delta);
    std::size_t next = 0;
    for (int frame = 0; frame < options.frames && !Application::isQuitRequested(); ++frame) {
        for (; next < script.size() && script[next].frame == frame; ++next) {
            const ScriptedInput& in = script[next];
            if (in.action == "down") runner.pointerDown(in.at);
            else if (in.action == "up") runner.pointerUp(in.at);
            else if (in.action == "move") runner.pointerMove(in.at);
            else if (in.action == "tap") runner.tap(in.at);
            else if (in.action == "back") runner.backKey();
        }
        runner.step();
    }
    return takeScreenshot(options) ? 0 : 1;
}

// Each frame gets the inputs and the duration it had when it was recorded.
int runReplay(const app::Options& options, const InputRecording& recording) {
    HeadlessRunner runner;
    InputReplay replay(recording);
    for (int frame = 0; frame < recording.frames && !Application::isQuitRequested(); ++frame)
        runner.step(replay.queueFrame(frame));
    return takeScreenshot(options) ? 0 : 1;
}

// The shared run's line over the game while it is watched.
constexpr const char* kWatchNotice = "watch";
std::string watchLine(const std::string& hero, bool ended) {
    return "WATCH: " + (hero.empty() ? std::string("a shared run") : hero + "'s run") + (ended ? " (the end)" : "");
}

// A running number that changes once a day at local midnight, as the advertisements count days.
std::int32_t localDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year * 400 + local.tm_yday;
}

// A replay starts as its recording did: seed, scene, folders, frames and input come from the file
// (folders given on the command line win, for a recording made on another machine).
void takeFromRecording(const InputRecording& recording, app::Options& options) {
    options.seed = recording.seed;
    options.scene = recording.scene;
    options.sceneChosen = recording.sceneChosen;
    options.frames = recording.frames;
    if (options.releaseFile.empty()) options.releaseFile = recording.releaseFile;
    if (options.contentDir.empty()) options.contentDir = recording.contentDir;
    if (options.resourceDir.empty()) options.resourceDir = recording.resourceDir;
}

void describeStart(const app::Options& options, std::int32_t day, InputRecording& recording) {
    recording.seed = *options.seed;
    recording.scene = options.scene;
    recording.sceneChosen = options.sceneChosen;
    recording.day = day;
    recording.releaseFile = options.releaseFile;
    recording.contentDir = options.contentDir;
    recording.resourceDir = options.resourceDir;
}

// Stored values a run reads beside the save document: the advertisements' daily count, the sound
// settings and a damaged inventory kept aside.
struct KeptValue {
    std::string key;
    bool text;
};
const std::vector<KeptValue>& valuesBesideTheSave() {
    static const std::vector<KeptValue> values = {
        {HouseAdService::kDayKey, false},      {HouseAdService::kShownTodayKey, false},
        {SoundSettings::kMusicKey, true},      {SoundSettings::kEffectsKey, true},
        {SoundSettings::kMuteKey, true},       {EquipmentDataIoController::kDamagedInventoryKey, true}};
    return values;
}

std::vector<RecordedValue> valuesOf(const SettingsStore& store) {
    std::vector<RecordedValue> out;
    for (const KeptValue& kept : valuesBesideTheSave()) {
        if (!store.hasKey(kept.key)) continue;
        RecordedValue v;
        v.key = kept.key;
        v.isText = kept.text;
        if (kept.text) v.text = store.getString(kept.key);
        else v.number = store.getInt(kept.key);
        out.push_back(std::move(v));
    }
    return out;
}

// Puts a recording's start values into the store; one the game does not keep, or of the other
// kind, is refused with nothing written.
bool restoreValues(const std::vector<RecordedValue>& values, const std::string& file, SettingsStore& store,
                   std::string& error) {
    for (const RecordedValue& v : values) {
        const auto& kept = valuesBesideTheSave();
        const auto known = std::find_if(kept.begin(), kept.end(), [&v](const KeptValue& k) { return k.key == v.key; });
        if (known == kept.end() || known->text != v.isText) {
            error = file + ": start-value '" + v.key + "' is not a " + (v.isText ? "text" : "number") + " the game keeps";
            return false;
        }
    }
    for (const RecordedValue& v : values) v.isText ? store.setString(v.key, v.text) : store.setInt(v.key, v.number);
    return true;
}

void describeEnd(InputRecording& run) {
    run.endSave = SaveTransfer::exportDocument(SettingsStore::current());
    run.endValues = valuesOf(SettingsStore::current());
}

// The end of a watch: whether it went as its run did, in the log, on the screen and to the page.
bool closeWatch(const std::string& file, RunWatch& watch, const std::string& hero) {
    activeWatch.store(nullptr);
    const std::string difference = watch.finish(describeEnd);
    if (difference.empty())
        Debug::log("watch " + file + " ends as recorded: " + std::to_string(watch.own().frames) + " frames, " +
                   std::to_string(watch.own().log.size()) + " log lines");
    else
        Debug::logError("watch " + file + " does not end as recorded: " + difference);
    Notice::post(kWatchNotice, watchLine(hero, true));
#ifdef __EMSCRIPTEN__
    orvo_share_watched(difference.empty() ? 1 : 0, difference.c_str());
#endif
    return difference.empty();
}

// Plays the run until its end, then holds still; in a window the player's input is left out.
int runWatch(const app::Options& options, RunWatch& watch, const std::string& hero, WindowOptions window) {
    if (options.headless) {
        HeadlessRunner runner;
        while (!watch.over() && !Application::isQuitRequested()) runner.step(watch.nextFrame());
        const bool same = closeWatch(options.watch, watch, hero);
        return takeScreenshot(options) && same ? 0 : 1;
    }
    window.watch = [&watch, file = options.watch, hero, closed = false]() mutable {
        if (watch.over() && !closed) {
            closed = true;
            closeWatch(file, watch, hero);
        }
        return watch.nextFrame();
    };
    return runWindowed(window);
}

#ifdef __EMSCRIPTEN__
// The page keeps each battle it plays in memory; at the battle's end it offers the link.
void captureStartsOnPage(InputRecording& run, std::uint32_t seed, std::int32_t day) {
    orvo_share_withdraw();
    run.seed = seed;
    run.day = day;
    run.startSave = SaveTransfer::exportDocument(SettingsStore::current());
    run.startValues = valuesOf(SettingsStore::current());
}
void offerOnPage(SharedRun& run) {
    describeEnd(run.recording);
    const std::string fragment = RunLink::encode(run);
    orvo_share_offer(fragment.c_str(), DataController::getPlayerName().c_str());
}
#endif

// The run is written beside the recording's file as it goes, and the whole recording replaces it
// at the end; a run that never gets there leaves FILE.part, which replays up to where it stopped.
// A file that cannot be written is found out before the player plays, not after.
bool openJournal(const std::string& file, std::ofstream& journal, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(file, ec)) journal.open(file + ".part", std::ios::binary | std::ios::trunc);
    if (!journal) error = "--record: " + file + " cannot be written";
    return journal.good();
}

// The end of a --record or --replay run: the recording is written, or the replay compared with it.
int closeRecording(const app::Options& options, InputRecorder& recorder, InputRecording& own,
                   const InputRecording* played, int status) {
    activeRecorder.store(nullptr);
    recorder.finish();
    own.endSave = SaveTransfer::exportDocument(SettingsStore::current());
    own.endValues = valuesOf(SettingsStore::current());
    if (!played) {
        std::string error;
        if (!writeInputRecording(options.record, own, error)) {
            Debug::logError("recording " + error);
            return status ? status : 1;
        }
        Debug::log("recording " + options.record + ": " + std::to_string(own.frames) + " frames, " +
                   std::to_string(own.inputs.size()) + " inputs, " + std::to_string(own.log.size()) + " log lines");
        return status;
    }
    const std::string difference = firstDifference(*played, own);
    if (!difference.empty()) {
        Debug::logError("replay " + options.replay + " does not " + (played->complete ? "end" : "go") +
                        " as recorded: " + difference);
        return status ? status : 1;
    }
    if (!played->complete) {
        Debug::log("replay " + options.replay + " goes as recorded as far as the recording was cut short: " +
                   std::to_string(own.frames) + " frames, " + std::to_string(played->log.size()) + " log lines");
        return status;
    }
    Debug::log("replay " + options.replay + " ends as recorded: " + std::to_string(own.frames) + " frames, " +
               std::to_string(own.log.size()) + " log lines, in scene '" + own.endScene + "' with the same saved state");
    return status;
}

// Pictures made for the window are kept in the user's cache folder, so that a later start draws its
// first frame from them instead of rasterising them again; beside them, what the graphics card's
// OpenGL turned out to be. The page's files live in its memory.
std::filesystem::path windowCacheFolder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    std::string error;
    const std::filesystem::path base = defaultPackageCacheFolder(error);
    if (base.empty()) Debug::logWarning("picture cache: " + error + "; pictures are made anew at each start");
    return base;
#endif
}

void usePictureCache(const std::filesystem::path& base) {
    if (base.empty()) return;
    PictureDiskCache::useFolder(base / "pictures");
    Debug::log("picture cache " + PictureDiskCache::folder().string());
}

WindowOptions windowOptions(const app::Options& options, const std::filesystem::path& cacheBase) {
    WindowOptions window;
    if (!cacheBase.empty()) window.rendererNote = cacheBase / "renderer";
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.renderer = options.renderer == "software"      ? RendererChoice::Software
                      : options.renderer == "accelerated" ? RendererChoice::Accelerated
                                                          : RendererChoice::Automatic;
    return window;
}

// Scenes that ship beside the game; every other scene comes out of a downloaded package.
bool isBesideTheGame(const std::string& scene) { return scene == "landing" || scene == "duel"; }

SceneSource besideTheGameSource(const std::string& folder) {
    return [inner = folderSceneSource(folder)](const std::string& scene) -> std::optional<std::string> {
        if (!isBesideTheGame(scene)) return std::nullopt;
        return inner(scene);
    };
}

// The game's data is looked for beside the program first (a build folder: resources/ and packages/
// next to orvo, the scenes in the source tree above it; an installed game: share/orvo), so either
// runs wherever it is moved; the build's own folders are the last resort.
std::string defaultReleaseFile() {
    return findBesideProgram({"packages", "../share/orvo/packages"}, "release.json",
                             std::filesystem::path(ORVO_DEFAULT_RELEASE).parent_path()) /
           "release.json";
}
std::string defaultSceneFolder() {
    return findBesideProgram({"../content/scenes", "../share/orvo/scenes"}, "landing.json",
                             std::string(ORVO_CONTENT_DIR) + "/scenes");
}
std::filesystem::path defaultResourceFolder() {
    return findBesideProgram({"resources", "../share/orvo/resources"}, "manifest.json", Resources::root());
}

// The build's own release (or a replay's) that cannot be read does not stop the game: the landing
// then says the download failed, as it does for an unreachable server, and the reason goes to the
// log. One given with --release was read with the flags, and a bad one refused there.
void installRelease(const app::Options& options) {
    const std::string file = options.releaseFile.empty() ? defaultReleaseFile() : options.releaseFile;
    std::string error;
    if (file.empty()) error = "no release configuration (--release FILE)";
    else if (auto release = Release::load(file, error)) {
#ifdef __EMSCRIPTEN__
        // The page's packages lie beside it on its server. A packaged scene opened directly reads
        // the copies inside the page's data instead: the browser runs no download before main ends.
        if (isBesideTheGame(options.scene)) servePackagesBesidePage(*release);
#endif
        ReleaseConfig::install(std::move(*release));
        Debug::log("release " + file);
        return;
    }
    std::fprintf(stderr, "orvo: %s\n", error.c_str());
    ReleaseConfig::installFailure(error);
}

// The package cache: the user's cache folder, except in a headless run without a data folder,
// which gets a fresh folder of its own so it never reads or fills the player's cache.
class CacheFolder {
public:
    explicit CacheFolder(const app::Options& options) {
        if (!(options.headless && options.dataDir.empty()) && options.watch.empty()) {
            std::string error;
            const std::filesystem::path base = defaultPackageCacheFolder(error);
            if (!base.empty()) {
                path_ = base / "packages";
                return;
            }
            Debug::logWarning("package cache: " + error + "; a temporary folder is used");
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "orvo-packages-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            temporary_ = true;
        }
    }
    ~CacheFolder() {
        std::error_code ec;
        if (temporary_) std::filesystem::remove_all(path_, ec);
    }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    bool temporary() const { return temporary_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// A packaged scene opened directly: fetch the five packages first, as the landing would, so the
// scene changes from it work.
void fetchPackagesNow() {
    PackageDownloader* downloader = PackageDownloader::installed();
    LandingPageController::createBundleInfos();
    BundleInfo* records[] = {&LandingPageController::maininfo, &LandingPageController::playinfo,
                             &LandingPageController::attrinfo, &LandingPageController::selectinfo,
                             &LandingPageController::kingdominfo};
    for (BundleInfo* r : records)
        r->uwr = downloader->fetch(PackageEndpoint{r->name, r->url, r->hash, r->crc});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (downloader->pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        downloader->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (BundleInfo* r : records) {
        r->isDownloadOk = r->uwr->isDone();
        if (r->uwr->failed()) Debug::logError(r->uwr->error());
        LandingPageController::setBundle(r->name, r->uwr->package());
    }
}

// Headless runs print the log on stdout so a run can be read and compared; a window's run on
// standard error. Both copy it into the run's log when it keeps one.
void installLogSink(bool headless, RunLog* file) {
    Debug::setSink([headless, file](LogLevel level, std::string_view line) {
        const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::FILE* out = headless && level != LogLevel::Error ? stdout : stderr;
        if (headless && level == LogLevel::Warning) tag = "";
        std::fprintf(out, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
        if (file) file->write(level, line);
        if (InputRecorder* recorder = activeRecorder.load()) recorder->heardLog(level, line);
        if (RunWatch* watch = activeWatch.load()) watch->heardLog(level, line);
        if (RunCapture* capture = activeCapture.load()) capture->heardLog(level, line);
    });
}

// A start-up error ends the run: on standard error and in the log, and for a window's run also in
// a message box, since a game started from a launcher has no terminal.
int fatal(const app::Options& options, const std::string& text) {
    Debug::logError(text);
    if (!options.headless) showFatalError("ORVO cannot start:\n\n" + text);
    return 1;
}

// --export-save and --import-save work on the player's save and end the run.
int transferSave(const app::Options& options, const std::filesystem::path& saveFile) {
    std::string error;
    const bool ok = options.exportSave.empty()
                        ? SaveTransfer::importFromFile(options.importSave, SaveTransfer::backupFileFor(saveFile), error)
                        : SaveTransfer::exportToFile(options.exportSave, error);
    if (!ok) {
        std::fprintf(stderr, "orvo: %s\n", error.c_str());
        return 1;
    }
    if (options.exportSave.empty())
        std::printf("orvo: save brought back from %s (the one before is in %s)\n", options.importSave.c_str(),
                    SaveTransfer::backupFileFor(saveFile).c_str());
    else
        std::printf("orvo: save written to %s\n", options.exportSave.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    registerGameComponents();
    std::string error;
    auto parsed = app::parseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "orvo: %s\n%s", error.c_str(), app::tryHelp());
        return 2;
    }
    app::Options options = *parsed;
    Vibration::setTurnedOffForThisRun(options.noVibration);
    CalmEffects::setOnForThisRun(options.reduceFlashing);
    if (options.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orvo %s\n", ORVO_VERSION);
        return 0;
    }

    std::ofstream journal;
    if (!options.record.empty() && !openJournal(options.record, journal, error)) {
        std::fprintf(stderr, "orvo: %s\n", error.c_str());
        return 2;
    }
    std::optional<InputRecording> played;
    if (!options.replay.empty()) {
        played = readInputRecording(options.replay, error);
        if (!played) {
            std::fprintf(stderr, "orvo: %s\n", error.c_str());
            return 2;
        }
        takeFromRecording(*played, options);
    }
    // A watched run is checked whole before anything starts; a bad link says what is wrong with it.
    std::optional<SharedRun> watched;
    if (!options.watch.empty()) {
        watched = readWatchable(options.watch, error);
        if (!watched) {
            std::fprintf(stderr, "orvo: %s\n", error.c_str());
            if (!options.headless) showOnPage("This shared run cannot be watched.\n\n" + error);
            return 2;
        }
        takeFromRecording(watched->recording, options);
    }

    // A run that may touch the player's files also keeps its log in the user's state folder; a
    // plain headless run (tests, replays) leaves it alone.
    const bool usesPlayerFiles = (!(options.headless && options.dataDir.empty()) && !watched) ||
                                 !options.exportSave.empty() || !options.importSave.empty();
    RunLog runLog;
    installLogSink(options.headless, usesPlayerFiles ? &runLog : nullptr);

    std::uint32_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
        Random::seedRun(seed);
    } else {
        seed = Random::seedFromEntropy();
        options.seed = seed;
    }
    Debug::log("seed " + std::to_string(seed));

    // Nothing is created, stored or rotated before the run is sure to go on: a window's run first
    // looks for a display, and the log file opens once the save is locked.
    const bool windowed = !played && !options.headless && options.exportSave.empty() && options.importSave.empty();
    if (std::string noDisplay; windowed && !findDisplay(noDisplay)) return fatal(options, noDisplay);

    // A headless run keeps its progress in memory unless told where to save, so the same seed and
    // script replay the same run and a test run never touches the player's save.
    std::filesystem::path saveFile;
    if (!usesPlayerFiles) {
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        Debug::log(watched ? "save file: none (a watched run keeps its save in memory)"
                           : "save file: none (headless; --data-dir DIR keeps progress)");
    } else try {
        // The save file is opened before anything can read progress; a bad one stops the game here,
        // named, instead of being replaced.
        saveFile = settingsFilePath(defaultDataDirectory(options.dataDir));
        SettingsStore::install(std::make_unique<SqliteSettingsStore>(saveFile));
        Debug::log("save file " + saveFile.string());
    } catch (const StoreError& e) {
        return fatal(options, e.what());
    }
    if (usesPlayerFiles) {
        std::string logError;
        if (runLog.open(defaultStateDirectory(), logError)) Debug::log("log file " + runLog.path().string());
        else std::fprintf(stderr, "orvo: warning: no log file: %s\n", logError.c_str());
    }
    if (!options.exportSave.empty() || !options.importSave.empty()) return transferSave(options, saveFile);

    // A recorded run starts from the saved state it found and keeps the day it started on.
    const bool recorded = !options.record.empty() || played;
    InputRecording own;
    if (played && ((!played->startSave.empty() &&
                    !SaveTransfer::importDocument(played->startSave, options.replay + ": start-save",
                                                  SettingsStore::current(), error)) ||
                   !restoreValues(played->startValues, options.replay, SettingsStore::current(), error))) {
        std::fprintf(stderr, "orvo: %s\n", error.c_str());
        return 2;
    }
    std::string watchedHero;
    if (watched && ((!watched->recording.startSave.empty() &&
                     !SaveTransfer::importDocument(watched->recording.startSave, options.watch + ": start-save",
                                                   SettingsStore::current(), error)) ||
                    !restoreValues(watched->recording.startValues, options.watch, SettingsStore::current(), error))) {
        std::fprintf(stderr, "orvo: %s\n", error.c_str());
        if (!options.headless) showOnPage("This shared run cannot be watched.\n\n" + error);
        return 2;
    }
    if (watched) watchedHero = DataController::getPlayerName();
    const std::optional<std::int32_t> recordedDay = played ? played->day : watched ? watched->recording.day : std::nullopt;
    const std::int32_t day = recordedDay ? *recordedDay : localDay();
    if (recorded) {
        describeStart(options, day, own);
        own.startSave = SaveTransfer::exportDocument(SettingsStore::current());
        own.startValues = valuesOf(SettingsStore::current());
    }

    // A development run of one scene lets a new player play it at once, as a Knight with the
    // starting points; the normal way in is the hero choice.
    if (options.sceneChosen && options.scene != "landing" && DataController::isFirstTimePlay()) {
        DataController::initAllData();
        DataController::setSaveNowHeroJob(HeroJob::Knight);
    }

    installRelease(options);
    const CacheFolder cacheFolder(options);
    PackageDownloader::install(std::make_unique<PackageDownloader>(PackageDownloader::Settings{cacheFolder.path()}));
    // A temporary folder's name is random: it stays out of the log so runs compare line by line.
    Debug::log(!cacheFolder.temporary() ? "package cache " + cacheFolder.path().string()
               : watched                ? std::string("package cache: temporary (a watched run)")
                                        : std::string("package cache: temporary (headless; --data-dir DIR uses the user's)"));
    const std::filesystem::path windowCache = windowed ? windowCacheFolder() : std::filesystem::path{};
    usePictureCache(windowCache);
    {
        const Release* release = ReleaseConfig::current();
        AdService::install(recorded || watched ? std::make_unique<HouseAdService>(HouseAdSettings{}, [day] { return day; })
                                    : std::make_unique<HouseAdService>());
        if (release) {
            AdService::current().initialize(release->ads.googlePlayStoreId, release->ads.testMode);
            CustomVideo::setSponsorPages(release->sponsorPages);
        }
    }

    SceneManager::addSource("content",
                            besideTheGameSource(options.contentDir.empty() ? defaultSceneFolder() : options.contentDir));
    Resources::setRoot(options.resourceDir.empty() ? defaultResourceFolder() : std::filesystem::path(options.resourceDir));
    std::optional<InputRecorder> recorder;
    if (recorded) {
        recorder.emplace(own);
        activeRecorder.store(&*recorder);
        if (journal.is_open())
            recorder->journalTo([&journal](const std::string& lines) {
                journal << lines;
                journal.flush();
            });
    }
    std::optional<RunWatch> watching;
    if (watched) {
        watching.emplace(std::move(*watched));
        activeWatch.store(&*watching);
        Notice::post(kWatchNotice, watchLine(watchedHero, false));
#ifdef __EMSCRIPTEN__
        orvo_share_watching(watchedHero.c_str());
#endif
    }
#ifdef __EMSCRIPTEN__
    std::optional<RunCapture> capture;
    if (!watching && !recorded) {
        capture.emplace(
            "battle", [seed, day](InputRecording& run) { captureStartsOnPage(run, seed, day); }, offerOnPage,
            [] { orvo_share_withdraw(); });
        activeCapture.store(&*capture);
    }
#endif
    if (!isBesideTheGame(options.scene)) fetchPackagesNow();
    try {
        SceneManager::loadScene(options.scene);
    } catch (const SceneLoadError& e) {
        activeRecorder.store(nullptr);
        activeWatch.store(nullptr);
        return fatal(options, e.what());
    }
    int status = played             ? runReplay(options, *played)
                 : watching         ? runWatch(options, *watching, watchedHero, windowOptions(options, windowCache))
                 : options.headless ? runHeadless(options)
                                    : runWindowed(windowOptions(options, windowCache));
    activeWatch.store(nullptr);
#ifdef __EMSCRIPTEN__
    activeCapture.store(nullptr);
#endif
    // The scene's components take leave of the services (store, ads) while those still exist.
    SceneManager::unloadAll();
    if (recorder) recorder->journalTo({});
    journal.close();
    if (recorder) status = closeRecording(options, *recorder, own, played ? &*played : nullptr, status);
    PackageDownloader::install(nullptr);
    return status;
}
