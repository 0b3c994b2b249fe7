#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orvo {

class AudioClip;
class Picture;
class VideoClip;

enum class ResourceKind { Picture, Sound, Video };

// Pictures, sound clips and videos by name, from the resource folder.
//
// A name is a slash path without extension: "equipment/Sword_8" is `<root>/equipment/Sword_8.svg`
// (or .png), a sound is `<root>/<name>.ogg` (or .wav), a video is the folder `<root>/<name>/` with its
// video.json. What is loaded stays cached. A name that is not there is reported once, by name,
// in the log and gives nullptr.
//
// A sound served from elsewhere (RemoteResources: the browser's music) comes back at once as a clip
// that is pending while its file is fetched in the background; it turns into a playable clip, or
// a failed one (reported once), at the start of a later frame.
//
// Returned pointers stay valid for the whole run: changing the root or clearing the cache only
// stops handing the old objects out.
class Resources {
public:
    // How long a failed fetch of a clip is left alone before a play may ask for it again.
    static constexpr double kRefetchAfterSeconds = 15.0;

    // The default root is the build's resource folder.
    static void setRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();

    static const Picture* picture(const std::string& name);
    static AudioClip* audioClip(const std::string& name);
    static VideoClip* videoClip(const std::string& name);

    // Starts fetching the sound of this name in the background, behind the fetches wanted now, when
    // it is served from elsewhere and not here yet. It plays nothing; a sound here is left alone.
    static void prefetch(const std::string& soundName);
    // Asks again for a clip whose fetch failed at least kRefetchAfterSeconds of game time ago; true
    // when it is pending again.
    static bool fetchAgain(AudioClip& clip);

    // True when a resource of any kind has this name. Does not log.
    static bool exists(const std::string& name);
    static bool exists(const std::string& name, ResourceKind kind);
    // The names of the list that have no resource of any kind, in list order. Does not log.
    static std::vector<std::string> missing(const std::vector<std::string>& names);

    // Where a resource of this name and kind would be; empty when there is none.
    static std::filesystem::path fileOf(const std::string& name, ResourceKind kind);

    // Forgets what was loaded and what was found missing, so the next request reads the disk again.
    static void clearCache();
};

} // namespace orvo
