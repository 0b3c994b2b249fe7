/*
 * Turns tagged text into runs of one style. parseRichText() walks the text once, collecting plain
 * characters in a pending string; readTag() recognises a tag and parseColor() reads its colour.
 * Each accepted tag first flushes the pending text in the style in force, then changes that style.
 * Whatever is not accepted falls back into the pending text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <utility>

namespace orvo {
namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

struct Named {
    const char* name;
    unsigned rgb;
};
// Colours are packed as 0xRRGGBB; parseColor() unpacks them by shifts, so orange 0xffa500 becomes
// 255, 165, 0 with no alpha given.
constexpr Named kNamed[] = {
    {"red", 0xff0000},    {"green", 0x008000},  {"blue", 0x0000ff},  {"white", 0xffffff},  {"black", 0x000000},
    {"yellow", 0xffff00}, {"cyan", 0x00ffff},   {"aqua", 0x00ffff},  {"magenta", 0xff00ff}, {"grey", 0x808080},
    {"gray", 0x808080},   {"orange", 0xffa500}, {"purple", 0x800080}, {"brown", 0xa52a2a}, {"lime", 0x00ff00},
    {"silver", 0xc0c0c0}, {"navy", 0x000080},   {"olive", 0x808000}, {"teal", 0x008080},   {"maroon", 0x800000},
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Style {
    Color color;
    bool bold;
};

// Reads one tag starting at text[at] == '<'. Returns its length, or 0 when it is not understood.
enum class Tag { None, OpenColor, CloseColor, OpenBold, CloseBold };
std::size_t readTag(std::string_view text, std::size_t at, Tag& tag, Color& color) {
    // Takes the first '>' after the '<'. In "a < b <b>" the first '<' yields " b <b", which is no
    // tag, so 0 is returned; the caller emits that one '<' and still finds the real tag further
    // on.
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) return 0;
    const std::string_view inside = text.substr(at + 1, close - at - 1);
    const std::size_t length = close - at + 1;
    if (equalsIgnoreCase(inside, "/color")) {
        tag = Tag::CloseColor;
        return length;
    }
    if (equalsIgnoreCase(inside, "b")) {
        tag = Tag::OpenBold;
        return length;
    }
    if (equalsIgnoreCase(inside, "/b")) {
        tag = Tag::CloseBold;
        return length;
    }
    if (inside.size() > 6 && equalsIgnoreCase(inside.substr(0, 6), "color=")) {
        std::string_view value = inside.substr(6);
        // Quotes round the value are optional, but the closing one has to match the opening one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (parseColor(value, color)) {
            tag = Tag::OpenColor;
            return length;
        }
    }
    return 0;
}

} // namespace

bool parseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        if (text.size() != 7 && text.size() != 9) return false;
        // Alpha starts at 255, so the six-digit form is opaque.
        int bytes[4] = {0, 0, 0, 255};
        // Each pass reads two digits: three passes for "#rrggbb", four with alpha. "80" gives 8 *
        // 16 + 0 = 128. A bad digit returns before out is written.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            bytes[i] = hi * 16 + lo;
        }
        out = Color::rgba(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    for (const Named& n : kNamed)
        if (equalsIgnoreCase(text, n.name)) {
            out = Color::rgba((n.rgb >> 16) & 0xff, (n.rgb >> 8) & 0xff, n.rgb & 0xff);
            return true;
        }
    return false;
}

std::vector<TextRun> parseRichText(std::string_view text, Color base, bool bold) {
    // Colours are a stack and bold is a counter, kept apart, so tags of the two kinds may close in
    // either order: "<b><color=red>x</b>y</color>" leaves y red and not bold.
    std::vector<TextRun> runs;
    std::vector<Color> colors;  // open colour tags, innermost last
    int boldDepth = 0;
    std::string pending;
    auto current = [&]() -> Style {
        Color c = colors.empty() ? base : colors.back();
        // The innermost colour replaces the outer ones, while the base alpha still multiplies in:
        // a base alpha of 0.5 makes an opaque tag colour half transparent.
        if (!colors.empty()) c.a *= base.a;
        return {c, bold || boldDepth > 0};
    };
    auto flush = [&] {
        if (pending.empty()) return;
        const Style s = current();
        // Joins text whose style did not really change, so "a<b></b>b" gives one run "ab" and
        // neighbouring runs always differ in style.
        if (!runs.empty() && runs.back().color == s.color && runs.back().bold == s.bold)
            runs.back().text += pending;
        else
            runs.push_back({std::move(pending), s.color, s.bold});
        pending.clear();
    };

    for (std::size_t i = 0; i < text.size();) {
        Tag tag = Tag::None;
        Color color;
        const std::size_t length = text[i] == '<' ? readTag(text, i, tag, color) : 0;
        // A closing tag with nothing open is plain text; accepting it would pop an empty stack or
        // take the depth below zero.
        const bool unmatched = (tag == Tag::CloseColor && colors.empty()) || (tag == Tag::CloseBold && boldDepth == 0);
        if (length == 0 || unmatched) {
            pending += text[i++];
            continue;
        }
        // Has to come before the style changes, since current() reads the stack and the depth as
        // they stand.
        flush();
        if (tag == Tag::OpenColor) colors.push_back(color);
        else if (tag == Tag::CloseColor) colors.pop_back();
        else if (tag == Tag::OpenBold) ++boldDepth;
        else if (tag == Tag::CloseBold) --boldDepth;
        i += length;
    }
    // Emits the text after the last tag, including that of tags left open.
    flush();
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    // Going through the parser keeps both in agreement on what is a tag; the colours are ignored.
    for (const TextRun& r : parseRichText(text, {})) out += r.text;
    return out;
}

} // namespace orvo
