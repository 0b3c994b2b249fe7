/*
 * Loads a clip from its folder's video.json and tells which frame shows at a given time.
 * loadFolder reads the text and passes it to fromDescription, which checks the fields through
 * Description, gathers the frame names and builds the clip. The first problem found ends the
 * loading with a null clip and a message in `error`.
 */
#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/resources/FileBytes.h"
#include "engine/scene/BoundedJson.h"

namespace orvo {

// Replaces values out of bounds instead of failing: a bad frameRate becomes 1, and a bad length,
// such as the default -1 or NaN, becomes the natural one. 24 frames at 12 per second last 2
// seconds.
VideoClip::VideoClip(std::string name, std::vector<std::string> frames, float frameRate, float length)
    : name_(std::move(name)), frames_(std::move(frames)),
      frameRate_(frameRate > 0.f && frameRate <= kMaxFrameRate ? frameRate : 1.f) {
    // Reads the members, since the frames parameter has already been moved from.
    const float natural = static_cast<float>(frames_.size()) / frameRate_;
    length_ = length >= 0.f && length <= kMaxLength ? length : natural;
}

int VideoClip::frameIndexAt(float seconds) const {
    if (frames_.empty()) return -1;
    if (!(seconds > 0.f)) return 0;  // also NaN
    // With 24 frames at 12 per second, 1.3 s gives floor(15.6) = 15 and 5 s gives 60, held to 23.
    // The limit is applied in double because a huge time would not fit an int.
    const double raw = std::floor(static_cast<double>(seconds) * frameRate_);
    const double last = static_cast<double>(frames_.size() - 1);
    return static_cast<int>(std::min(raw, last));
}

namespace {

bool isPictureFile(const std::filesystem::path& p) { return p.extension() == ".png" || p.extension() == ".svg"; }

std::vector<std::string> picturesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list, which
    // fromDescription reports as a clip without frames.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && isPictureFile(entry.path())) names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so the names are sorted. They compare as text: f10 comes
    // before f2 unless the numbers are padded with zeros.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

namespace {

// Reads video.json; every problem names the file and the field.
class Description {
public:
    explicit Description(std::filesystem::path file) : file_(std::move(file)) {}

    // Returns false so that a check can record its problem and leave in one statement.
    bool fail(const std::string& problem) {
        error = file_.string() + ": " + problem;
        return false;
    }
    bool read(const std::string& text, nlohmann::ordered_json& doc) {
        // Checked before parsing, so an oversized text costs no parsing work.
        if (text.size() > VideoClip::kMaxDescriptionBytes)
            return fail("larger than " + std::to_string(VideoClip::kMaxDescriptionBytes) + " bytes");
        std::string problem;
        if (!parseBoundedJson(text, 8, doc, problem)) return fail("not valid JSON " + problem);
        if (!doc.is_object()) return fail("expected a JSON object at the top");
        // Refusing unknown fields reports a misspelled "length" instead of ignoring it. "comment"
        // is accepted but has no effect.
        for (auto& [key, value] : doc.items())
            if (key != "frameRate" && key != "frames" && key != "length" && key != "comment")
                return fail("unknown field \"" + key + "\"");
        return true;
    }
    // A finite number within [low, high]; `low` itself only when lowAllowed.
    bool number(const nlohmann::ordered_json& j, const char* field, float low, bool lowAllowed, float high,
                float& out) {
        float v = 0.f;
        // frameRate refuses its low bound 0, as it is a divisor, while length accepts 0. On
        // failure `out` keeps its old value.
        if (!jsonToFloat(j, v) || !std::isfinite(v) || v < low || (v == low && !lowAllowed) || v > high) {
            std::ostringstream range;
            range << (lowAllowed ? "[" : "(") << low << ", " << high << "]";
            return fail(std::string("\"") + field + "\" must be a number in " + range.str() + ", not " + j.dump());
        }
        out = v;
        return true;
    }

    std::string error;

private:
    std::filesystem::path file_;
};

// A frame name must be a single path part, because it is joined to the clip's name below.
bool validFrameName(const std::string& f) {
    return !f.empty() && f != "." && f != ".." && f.find_first_of("/\\") == std::string::npos;
}

} // namespace

std::unique_ptr<VideoClip> VideoClip::loadFolder(std::string name, const std::filesystem::path& folder,
                                                 std::string& error) {
    std::string text;
    if (!readFileBytes(folder / "video.json", kMaxDescriptionBytes, text, error)) return nullptr;
    return fromDescription(std::move(name), folder, text, error);
}

std::unique_ptr<VideoClip> VideoClip::fromDescription(std::string name, const std::filesystem::path& folder,
                                                      const std::string& text, std::string& error) {
    Description d(folder / "video.json");
    nlohmann::ordered_json doc;
    // A length of -1 stands for "not given" and makes the constructor use the natural length.
    float frameRate = 0.f, length = -1.f;
    std::vector<std::string> frames;
    // Passes on the message d already holds, so it is called only after a check of d has failed;
    // refuse() records a problem first.
    auto failed = [&] {
        error = d.error;
        return nullptr;
    };
    auto refuse = [&](const std::string& problem) {
        d.fail(problem);
        return failed();
    };
    if (!d.read(text, doc)) return failed();
    const auto rate = doc.find("frameRate");
    if (rate == doc.end()) return refuse("needs a positive \"frameRate\"");
    if (!d.number(*rate, "frameRate", 0.f, false, kMaxFrameRate, frameRate)) return failed();
    if (const auto list = doc.find("frames"); list != doc.end()) {
        if (!list->is_array()) return refuse("\"frames\" must be a list of picture names");
        // Checked before any names are copied.
        if (list->size() > kMaxFrames)
            return refuse("\"frames\" lists " + std::to_string(list->size()) + " pictures; at most " +
                          std::to_string(kMaxFrames));
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto& f = (*list)[i];
            if (!f.is_string() || !validFrameName(f.get<std::string>()))
                return refuse("\"frames\"[" + std::to_string(i) + "] must be a picture name in the folder");
            frames.push_back(f.get<std::string>());
        }
    } else {
        frames = picturesIn(folder);
        if (frames.size() > kMaxFrames)
            return refuse("the folder holds " + std::to_string(frames.size()) + " pictures; at most " +
                          std::to_string(kMaxFrames) + " frames");
    }
    if (frames.empty()) return refuse("the clip has no frames");
    if (const auto len = doc.find("length"); len != doc.end())
        if (!d.number(*len, "length", 0.f, true, kMaxLength, length)) return failed();
    // Turns f000 of clip intro into intro/f000. This must come before the next statement, which
    // moves name away.
    for (auto& f : frames) f = name + "/" + f;
    return std::make_unique<VideoClip>(std::move(name), std::move(frames), frameRate, length);
}

} // namespace orvo
