#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

// A video as a run of pictures shown at a fixed rate.
//
// On disk a clip is a folder `<name>/` holding its frames (pictures) and `video.json`:
//   {"frameRate": 12, "frames": ["f000", "f001", ...], "length": 30.0}
// "frames" (picture names inside the folder, no extension) is optional: without it every picture
// of the folder is a frame, in name order. "length" (seconds) is optional: without it the length is
// frames / frameRate; with it the last frame stays up until the length is over.
class VideoClip {
public:
    VideoClip(std::string name, std::vector<std::string> frames, float frameRate, float length = -1.f);

    // Bounds of a description: a clip outside them is refused, never converted out of range.
    static constexpr float kMaxFrameRate = 1000.f;
    static constexpr std::size_t kMaxFrames = 100000;
    static constexpr float kMaxLength = 24.f * 3600.f;
    static constexpr std::size_t kMaxDescriptionBytes = 4u << 20;

    // Returns nullptr and sets `error` (naming video.json and the field) when the folder or its
    // video.json is not usable.
    static std::unique_ptr<VideoClip> loadFolder(std::string name, const std::filesystem::path& folder,
                                                 std::string& error);
    // The same from the text of a video.json that lies in `folder`.
    static std::unique_ptr<VideoClip> fromDescription(std::string name, const std::filesystem::path& folder,
                                                      const std::string& text, std::string& error);

    const std::string& name() const { return name_; }
    // Picture resource names ("<clip>/<frame>"), in order.
    const std::vector<std::string>& frames() const { return frames_; }
    float frameRate() const { return frameRate_; }
    // Seconds.
    float length() const { return length_; }

    // The frame shown at `seconds` into the clip (clamped to the clip); -1 for a clip without frames.
    int frameIndexAt(float seconds) const;

private:
    std::string name_;
    std::vector<std::string> frames_;
    float frameRate_;
    float length_;
};

} // namespace orvo
