// The cloud drifting over the landing's story pages stays in the sky: it never covers the upper
// part (head and face) of a figure drawn on any page.
#include "game/flow/LandingStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/ui/UiLayout.h"

namespace orvo::testing {
namespace {

// The story pages are pictures of 1280x720; the figures stand in them as their family places them.
constexpr float kPageWidth = 1280.f, kPageHeight = 720.f;
// The share of a figure's box from its top that holds its head and face.
constexpr float kHeadShare = 0.45f;

struct Box {
    float left, top, right, bottom;  // page pixels, y down
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A built picture's own width and height, from its svg element.
bool pictureSize(const std::string& name, float& w, float& h) {
    const std::string svg = readFile(std::string(ORVO_RESOURCE_DIR) + "/" + name + ".svg");
    std::smatch m;
    if (!std::regex_search(svg, m, std::regex(R"re(<svg[^>]*width="([0-9.]+)"[^>]*height="([0-9.]+)")re"))) return false;
    w = std::stof(m[1]);
    h = std::stof(m[2]);
    return true;
}

struct Head {
    std::string page, figure;
    Box box;
};

// The heads of every figure on every story page, from the family that draws the pages.
std::vector<Head> storyHeads() {
    const auto family = nlohmann::json::parse(readFile(std::string(ORVO_CONTENT_DIR) + "/art/families/story.json"));
    const auto& pages = family.at("story pages");
    std::vector<Head> heads;
    const auto& options = pages.at("axes").at(0).at("options");
    for (std::size_t i = 0; i < options.size(); ++i) {
        const auto& o = options[i];
        for (const std::string slot : {"a", "b", "c"}) {
            if (!o.contains(slot)) continue;
            const std::string figure = o.at(slot);
            float w = 0.f, h = 0.f;
            EXPECT_TRUE(pictureSize(figure, w, h)) << figure;
            const float x = o.at(slot + "x"), y = o.at(slot + "y"), s = o.at(slot + "s");
            heads.push_back({pages.at("names").at(i), figure, {x, y, x + w * s, y + h * s * kHeadShare}});
        }
    }
    return heads;
}

class LandingStoryCloud : public LandingStage {
protected:
    // An object's rectangle on the canvas, in reference units (y up).
    static Rect onCanvas(const std::string& path) {
        UiNode n;
        EXPECT_TRUE(UiLayout::locate(object(path), n)) << path;
        const Vec2 a = n.toCanvas.apply({n.rect.x, n.rect.y});
        const Vec2 b = n.toCanvas.apply({n.rect.x + n.rect.w, n.rect.y + n.rect.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // The cloud's rectangle in the page picture's pixels.
    static Box cloudOnPage() {
        const Rect page = onCanvas("hud/story/page"), cloud = onCanvas("hud/story/page/cloud");
        const float sx = kPageWidth / page.w, sy = kPageHeight / page.h;
        const float pageTop = page.y + page.h;
        return {(cloud.x - page.x) * sx, (pageTop - (cloud.y + cloud.h)) * sy, (cloud.x + cloud.w - page.x) * sx,
                (pageTop - cloud.y) * sy};
    }
};

TEST_F(LandingStoryCloud, TheDriftingCloudNeverCoversAFiguresHead) {
    const std::vector<Head> heads = storyHeads();
    ASSERT_GE(heads.size(), 4u);
    openLanding();
    // Two whole drifts, left and back: 12 s.
    Box swept = cloudOnPage();
    for (int f = 0; f < 12 * kFramesPerSecond; ++f) {
        step();
        const Box b = cloudOnPage();
        swept = {std::min(swept.left, b.left), std::min(swept.top, b.top), std::max(swept.right, b.right),
                 std::max(swept.bottom, b.bottom)};
    }
    EXPECT_GT(swept.right - swept.left, 100.f);  // the cloud is there to be seen
    for (const Head& h : heads)
        EXPECT_FALSE(swept.overlaps(h.box)) << h.figure << " on " << h.page << ": head " << h.box.left << ","
                                            << h.box.top << " to " << h.box.right << "," << h.box.bottom
                                            << "; cloud " << swept.left << "," << swept.top << " to " << swept.right
                                            << "," << swept.bottom;
}

} // namespace
} // namespace orvo::testing
