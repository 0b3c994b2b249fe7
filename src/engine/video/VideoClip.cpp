#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace orvo {

VideoClip::VideoClip(std::string name, std::vector<std::string> frames, float frameRate, float length)
    : name_(std::move(name)), frames_(std::move(frames)), frameRate_(frameRate > 0.f ? frameRate : 1.f) {
    const float natural = static_cast<float>(frames_.size()) / frameRate_;
    length_ = length >= 0.f ? length : natural;
}

int VideoClip::frameIndexAt(float seconds) const {
    if (frames_.empty()) return -1;
    const double raw = std::floor(static_cast<double>(std::max(seconds, 0.f)) * frameRate_);
    const double last = static_cast<double>(frames_.size() - 1);
    return static_cast<int>(std::min(raw, last));
}

namespace {

bool isPictureFile(const std::filesystem::path& p) { return p.extension() == ".png" || p.extension() == ".svg"; }

std::vector<std::string> picturesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && isPictureFile(entry.path())) names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::unique_ptr<VideoClip> VideoClip::loadFolder(std::string name, const std::filesystem::path& folder,
                                                 std::string& error) {
    std::ifstream in(folder / "video.json");
    if (!in) {
        error = "no video.json in " + folder.string();
        return nullptr;
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("frameRate") || !doc["frameRate"].is_number() ||
        doc["frameRate"].get<float>() <= 0.f) {
        error = "video.json needs a positive \"frameRate\"";
        return nullptr;
    }
    std::vector<std::string> frames;
    if (doc.contains("frames")) {
        if (!doc["frames"].is_array()) {
            error = "\"frames\" must be a list of picture names";
            return nullptr;
        }
        for (auto& f : doc["frames"]) {
            if (!f.is_string()) {
                error = "\"frames\" must be a list of picture names";
                return nullptr;
            }
            frames.push_back(f.get<std::string>());
        }
    } else {
        frames = picturesIn(folder);
    }
    if (frames.empty()) {
        error = "the clip has no frames";
        return nullptr;
    }
    float length = -1.f;
    if (doc.contains("length")) {
        if (!doc["length"].is_number() || doc["length"].get<float>() < 0.f) {
            error = "\"length\" must be a number of seconds";
            return nullptr;
        }
        length = doc["length"].get<float>();
    }
    for (auto& f : frames) f = name + "/" + f;
    return std::make_unique<VideoClip>(std::move(name), std::move(frames), doc["frameRate"].get<float>(), length);
}

} // namespace orvo
