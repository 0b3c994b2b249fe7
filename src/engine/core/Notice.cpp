/*
 * Keeps one list shared by the whole process, with at most one entry per source, in the order the
 * sources first posted. post() and of() look entries up by source, while lines() hands out copies
 * of the texts.
 */
#include "engine/core/Notice.h"

#include <algorithm>
#include <utility>

namespace orvo {
namespace {
struct Posted {
    std::string source;
    std::string text;
};
std::vector<Posted>& posted() {
    static std::vector<Posted> list;
    return list;
}
auto find(const std::string& source) {
    return std::find_if(posted().begin(), posted().end(), [&](const Posted& p) { return p.source == source; });
}
} // namespace

void Notice::post(const std::string& source, const std::string& text) {
    // Overwriting in place keeps the source's position: after posts from a, b and a again, the
    // order is still a, b.
    if (auto it = find(source); it != posted().end()) it->text = text;
    else posted().push_back({source, text});
}

void Notice::withdraw(const std::string& source) {
    std::erase_if(posted(), [&](const Posted& p) { return p.source == source; });
}

std::vector<std::string> Notice::lines() {
    std::vector<std::string> out;
    for (const Posted& p : posted()) out.push_back(p.text);
    return out;
}

std::string Notice::of(const std::string& source) {
    auto it = find(source);
    return it == posted().end() ? std::string{} : it->text;
}

void Notice::reset() { posted().clear(); }

} // namespace orvo
