/*
 * Finds pictures, sounds and videos by name under the root folder and keeps each result in a map,
 * one map per kind. A request goes through fetch(), which answers from the map or locates the file
 * with fileOf() and runs that kind's loader. A sound whose file has still to come is stored as a
 * pending clip; bring() asks for the file and settle() later turns that same object into a
 * playable or a failed one. Root and maps live in one Store, and objects dropped from the maps
 * move to its retired list instead of being destroyed.
 */
#include "engine/resources/Resources.h"

#include <map>
#include <memory>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/resources/Picture.h"
#include "engine/resources/RemoteResources.h"
#include "engine/video/VideoClip.h"

#ifndef ORVO_RESOURCE_DIR
// Without a definition from the build, the folder is looked for relative to the working directory.
#define ORVO_RESOURCE_DIR "resources"
#endif

namespace orvo {
namespace {

// A key with a null value is a remembered miss, so finding a key does not mean an object was
// loaded.
template <class T> using Cache = std::map<std::string, std::unique_ptr<T>, std::less<>>;

struct Store {
    std::filesystem::path root = ORVO_RESOURCE_DIR;
    Cache<Picture> pictures;
    Cache<AudioClip> clips;
    Cache<VideoClip> videos;
    // Objects of earlier roots: callers may still hold them.
    std::vector<std::shared_ptr<void>> retired;
};

Store& store() {
    static Store s;
    return s;
}

const char* kindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Picture: return "picture";
    case ResourceKind::Sound: return "sound";
    case ResourceKind::Video: return "video";
    }
    return "resource";
}

// A name must stay inside the root: no absolute paths, no "..", no empty parts.
bool validName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // Only whole parts are judged: "a/../b" and "a//b" are refused, while "..a/b" passes.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // On Windows a backslash separates folders too, and the loop above would take "a\..\b" for a
    // single part.
    return name.find('\\') == std::string::npos;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

void report(ResourceKind kind, const std::string& name, const std::string& problem) {
    Debug::logError(std::string(kindName(kind)) + " '" + name + "' " + problem);
}

template <class T, class Load> T* fetch(Cache<T>& cache, ResourceKind kind, const std::string& name, Load load) {
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    const std::filesystem::path file = Resources::fileOf(name, kind);
    std::unique_ptr<T> made;
    // An empty path stands for a malformed name as well as for an absent file; both are logged as
    // missing.
    if (file.empty()) {
        report(kind, name, "is missing from " + store().root.string());
    } else {
        std::string error;
        made = load(file, error);
        if (!made) report(kind, name, "cannot be read: " + error);
    }
    // A miss is remembered too: a renderer asks for the same name every frame.
    T* raw = made.get();
    cache[name] = std::move(made);
    return raw;
}

// A pending clip's file has come (`error` empty) or cannot be had. Told once per fetch; a clip
// asked for again while pending hears of the same fetch more than once.
void settle(AudioClip& clip, const std::string& error) {
    if (!clip.isPending()) return;
    std::string problem = error;
    if (problem.empty()) {
        if (auto loaded = AudioClip::load(clip.name(), clip.file(), problem)) {
            // The loaded sound moves into the existing object, because callers already hold its
            // address.
            clip.arrive(std::move(*loaded));
            return;
        }
        // What came is no sound (a host's error page sent as a success): it goes, so a later fetch
        // may bring the real file.
        std::error_code ec;
        std::filesystem::remove(clip.file(), ec);
    }
    // The time noted here starts the wait that fetchAgain() enforces.
    clip.fail(Time::time());
    report(ResourceKind::Sound, clip.name(), "cannot be read: " + problem);
}

// Makes sure a pending clip's file is on its way and the clip hears when it comes.
void bring(AudioClip& clip, RemoteResources::Urgency urgency) {
    // The arrival may come many frames later. The raw pointer still holds then, because emptying
    // the cache retires clips and does not destroy them.
    AudioClip* told = &clip;
    if (!RemoteResources::fetch(clip.file(), urgency, [told](const std::string& error) { settle(*told, error); }))
        settle(clip, {});  // here after all, or no longer served from elsewhere
}

AudioClip* soundClip(const std::string& name, RemoteResources::Urgency urgency) {
    auto load = [&](const std::filesystem::path& file, std::string& error) {
        if (RemoteResources::needsFetch(file)) return AudioClip::pending(name, file);
        return AudioClip::load(name, file, error);
    };
    AudioClip* clip = fetch(store().clips, ResourceKind::Sound, name, load);
    // This runs for a clip found in the cache too, so a request for now moves forward a file that
    // prefetch() queued.
    if (clip && clip->isPending()) bring(*clip, urgency);
    return clip;
}

// Remembered misses are null and are skipped. Each object becomes a shared_ptr of its own type
// first, so the right destructor still runs after it is stored as shared_ptr<void>.
template <class T> void retire(Cache<T>& cache) {
    for (auto& [name, owned] : cache)
        if (owned) store().retired.push_back(std::shared_ptr<T>(std::move(owned)));
    cache.clear();
}

} // namespace

void Resources::setRoot(const std::filesystem::path& root) {
    clearCache();
    store().root = root;
}

const std::filesystem::path& Resources::root() { return store().root; }

std::filesystem::path Resources::fileOf(const std::string& name, ResourceKind kind) {
    if (!validName(name)) return {};
    const std::filesystem::path base = store().root / name;
    switch (kind) {
    case ResourceKind::Picture:
        for (const char* ext : {".svg", ".png"}) {
            std::filesystem::path p = base;
            // The extension is appended, not replaced, so a name with a dot such as "Sword_1.5"
            // keeps all of it.
            p += ext;
            if (isFile(p)) return p;
        }
        return {};
    case ResourceKind::Sound:
        // Disk and remote list are checked together per extension: a listed .ogg wins over a .wav
        // on disk.
        for (const char* ext : {".ogg", ".wav"}) {
            std::filesystem::path p = base;
            p += ext;
            if (isFile(p) || RemoteResources::listed(p)) return p;
        }
        return {};
    case ResourceKind::Video:
        return isFile(base / "video.json") ? base : std::filesystem::path{};
    }
    return {};
}

const Picture* Resources::picture(const std::string& name) {
    return fetch(store().pictures, ResourceKind::Picture, name,
                 [&](const std::filesystem::path& file, std::string&) { return std::make_unique<Picture>(name, file); });
}

AudioClip* Resources::audioClip(const std::string& name) { return soundClip(name, RemoteResources::Urgency::Now); }

void Resources::prefetch(const std::string& soundName) {
    const std::filesystem::path file = fileOf(soundName, ResourceKind::Sound);
    if (file.empty() || !RemoteResources::needsFetch(file)) return;
    // soundClip() leaves a cached clip that has failed as it is; fetchAgain() is what gives that
    // one another try.
    if (AudioClip* clip = soundClip(soundName, RemoteResources::Urgency::Ahead)) fetchAgain(*clip);
}

// With a wait of 15 seconds, a clip that failed at 40 s of game time is refused at 54 s and asked
// for again from 55 s on.
bool Resources::fetchAgain(AudioClip& clip) {
    if (clip.presence() != AudioClip::Presence::Failed || Time::time() - clip.failedAt() < kRefetchAfterSeconds ||
        !RemoteResources::needsFetch(clip.file()))
        return false;
    // This has to precede bring(), since settle() ignores a clip that is not pending.
    clip.awaitAgain();
    bring(clip, RemoteResources::Urgency::Now);
    // bring() may have settled the clip at once, so its state is read again here.
    return clip.isPending();
}

VideoClip* Resources::videoClip(const std::string& name) {
    return fetch(store().videos, ResourceKind::Video, name, [&](const std::filesystem::path& folder, std::string& error) {
        return VideoClip::loadFolder(name, folder, error);
    });
}

bool Resources::exists(const std::string& name, ResourceKind kind) { return !fileOf(name, kind).empty(); }

bool Resources::exists(const std::string& name) {
    return exists(name, ResourceKind::Picture) || exists(name, ResourceKind::Sound) ||
           exists(name, ResourceKind::Video);
}

std::vector<std::string> Resources::missing(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (auto& n : names)
        if (!exists(n)) out.push_back(n);
    return out;
}

void Resources::clearCache() {
    Store& s = store();
    retire(s.pictures);
    retire(s.clips);
    retire(s.videos);
}

} // namespace orvo
