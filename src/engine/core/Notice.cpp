/*
 * Keeps one process-wide board of short lines, at most one per source, in the order in which their
 * sources were added. The band's height is computed from the board on each call, so the area that
 * takes taps grows and shrinks with the lines. Sources tapped away are remembered apart from the
 * posted lines until reset.
 */
#include "engine/core/Notice.h"

#include <algorithm>
#include <utility>

namespace orvo {
namespace {
constexpr float kReferenceHeight = 1080.f;

struct Posted {
    std::string source;
    std::string text;
    Notice::Dismiss dismiss = Notice::Dismiss::Never;
};
struct Board {
    std::vector<Posted> posted;
    std::vector<std::string> dismissed;  // sources the player has tapped away
};
Board& board() {
    static Board b;
    return b;
}
auto find(const std::string& source) {
    auto& list = board().posted;
    return std::find_if(list.begin(), list.end(), [&](const Posted& p) { return p.source == source; });
}
bool wasDismissed(const std::string& source) {
    const auto& gone = board().dismissed;
    return std::find(gone.begin(), gone.end(), source) != gone.end();
}
} // namespace

void Notice::post(const std::string& source, const std::string& text, Dismiss dismiss) {
    // Holds back dismissable posts only: a source tapped away earlier can still show a line posted
    // as Never.
    if (dismiss == Dismiss::OnTap && wasDismissed(source)) return;
    if (auto it = find(source); it != board().posted.end()) {
        it->text = text;
        it->dismiss = dismiss;
    } else {
        board().posted.push_back({source, text, dismiss});
    }
}

void Notice::withdraw(const std::string& source) {
    std::erase_if(board().posted, [&](const Posted& p) { return p.source == source; });
}

std::vector<std::string> Notice::lines() {
    std::vector<std::string> out;
    for (const Posted& p : board().posted) out.push_back(p.text);
    return out;
}

std::string Notice::of(const std::string& source) {
    auto it = find(source);
    return it == board().posted.end() ? std::string{} : it->text;
}

float Notice::bandHeight() {
    const auto n = board().posted.size();
    // Two lines give 52 * 2 + 2 * 14 = 132 units.
    return n == 0 ? 0.f : kLineHeight * static_cast<float>(n) + 2.f * kMargin;
}

bool Notice::tapAt(Vec2 reference) {
    const float height = bandHeight();
    // y grows upwards, so the band is the top strip: one line is 80 high and takes taps from y
    // 1000 to 1080, at any x.
    if (height == 0.f || reference.y < kReferenceHeight - height || reference.y > kReferenceHeight) return false;
    bool any = false;
    // A tap removes every OnTap line, not just the one under the point. If the band holds only
    // Never lines, the result is false.
    std::erase_if(board().posted, [&](const Posted& p) {
        if (p.dismiss != Dismiss::OnTap) return false;
        board().dismissed.push_back(p.source);
        any = true;
        return true;
    });
    return any;
}

void Notice::reset() { board() = {}; }

} // namespace orvo
