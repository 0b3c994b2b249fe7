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
// Returned pointers stay valid for the whole run: changing the root or clearing the cache only
// stops handing the old objects out.
class Resources {
public:
    // The default root is the build's resource folder.
    static void setRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();

    static const Picture* picture(const std::string& name);
    static AudioClip* audioClip(const std::string& name);
    static VideoClip* videoClip(const std::string& name);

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
