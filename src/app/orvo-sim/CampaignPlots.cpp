/*
 * Draws a list of campaign battles as two SVG documents and saves them. progressSvg and figuresSvg
 * each reduce the battles to Series of equal length, hand them to panel for the axes and curves,
 * and wrap the result with document. writeCampaignPlots makes the folder, writes both texts and
 * then tries a PNG of each; only the folder and the SVG files decide its result.
 */
#include "app/orvo-sim/CampaignPlots.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

extern char** environ;

namespace orvo::sim {
namespace {

// Taken in order by line index and reused from the start when a panel has more lines than colours.
// The caption in figuresSvg names the first three as blue, orange and green, so their order
// matters.
constexpr const char* kColours[] = {"#2e6ebe", "#dc7828", "#3ca05a", "#be3c46", "#825ab4", "#8c6446",
                                    "#d25aa0", "#7f7f7f", "#b4b428", "#28b4c8", "#1e1e28", "#e6b400"};

std::string num(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f", v);
    return t;
}

// Fit for text between tags only: quotes are left as they are, so the result does not belong
// inside an attribute value.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// A rounded top for an axis: 1, 2 or 5 times a power of ten, at least `v`.
double niceTop(double v) {
    // Keeps log10 away from zero and gives panel a top it can divide by. For 340 the power is 100,
    // and 1 and 2 times that fall short, so the top is 500.
    if (v <= 0) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= v) return m * p;
    return 10 * p;
}

struct Series {
    std::string name;
    std::vector<double> y;  // one per battle, from battle 1
};

// One panel of lines over the battles, in an SVG group placed at (x, y) of size w x h.
std::string panel(double x, double y, double w, double h, const std::string& title, const std::vector<Series>& lines,
                  double top, const std::string& yUnit, bool legend) {
    // The first line sets the count for the whole panel, so the other lines must hold at least as
    // many values.
    const std::size_t n = lines.empty() ? 0 : lines.front().y.size();
    std::string s = "<g transform=\"translate(" + num(x) + "," + num(y) + ")\">\n";
    s += "<text x=\"0\" y=\"-12\" font-size=\"16\" font-weight=\"bold\">" + escaped(title) + "</text>\n";
    s += "<rect x=\"0\" y=\"0\" width=\"" + num(w) + "\" height=\"" + num(h) + "\" fill=\"#fcfcfa\" stroke=\"#1e1e28\"/>\n";
    // SVG y grows downwards, so heights are taken from h. With top 100 the five grid lines are
    // labelled 0, 25, 50, 75 and 100 from the bottom up.
    for (int g = 0; g <= 4; ++g) {
        const double gy = h - h * g / 4.0;
        s += "<line x1=\"0\" y1=\"" + num(gy) + "\" x2=\"" + num(w) + "\" y2=\"" + num(gy) +
             "\" stroke=\"#dcdee4\"/>\n<text x=\"-6\" y=\"" + num(gy + 4) +
             "\" font-size=\"12\" text-anchor=\"end\">" + num(top * g / 4.0) + yUnit + "</text>\n";
    }
    // A single battle sits in the middle, which also avoids dividing by n - 1 = 0.
    auto px = [&](std::size_t i) { return n <= 1 ? w / 2 : w * static_cast<double>(i) / static_cast<double>(n - 1); };
    // At most ten labels, with the first and last battle among them. For 100 battles the index is
    // t * 99 / 9, which labels battles 1, 12, 23 and so on up to 100.
    const std::size_t ticks = std::min<std::size_t>(n, 10);
    for (std::size_t t = 0; t < ticks; ++t) {
        const std::size_t i = ticks <= 1 ? 0 : t * (n - 1) / (ticks - 1);
        s += "<text x=\"" + num(px(i)) + "\" y=\"" + num(h + 16) + "\" font-size=\"12\" text-anchor=\"middle\">" +
             std::to_string(i + 1) + "</text>\n";
    }
    s += "<text x=\"" + num(w / 2) + "\" y=\"" + num(h + 34) + "\" font-size=\"13\" text-anchor=\"middle\">battle</text>\n";
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const char* colour = kColours[k % std::size(kColours)];
        std::string points;
        // Values outside 0 to top are drawn on the panel's edge instead of beyond it. `top` must
        // not be 0.
        for (std::size_t i = 0; i < n; ++i)
            points += num(px(i)) + "," + num(h - h * std::clamp(lines[k].y[i] / top, 0.0, 1.0)) + " ";
        s += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + std::string(colour) + "\" points=\"" + points +
             "\"/>\n";
        // The legend lies to the right of the panel, outside its width, so the caller has to leave
        // room: progressSvg ends its panel at 1030 of 1200.
        if (legend) {
            const double ly = 14.0 + 18.0 * static_cast<double>(k);
            s += "<line x1=\"" + num(w + 16) + "\" y1=\"" + num(ly - 4) + "\" x2=\"" + num(w + 40) + "\" y2=\"" +
                 num(ly - 4) + "\" stroke-width=\"3\" stroke=\"" + colour + "\"/>\n<text x=\"" + num(w + 46) +
                 "\" y=\"" + num(ly) + "\" font-size=\"13\">" + escaped(lines[k].name) + "</text>\n";
        }
    }
    return s + "</g>\n";
}

std::string document(double w, double h, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w) + "\" height=\"" + num(h) +
           "\" font-family=\"DejaVu Sans, sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" + body +
           "</svg>\n";
}

std::int32_t lengthOf(const std::vector<CampaignBattle>& battles) {
    std::int32_t n = 0;
    for (const CampaignBattle& b : battles) n = std::max(n, b.battle);
    return n;
}

// Closing before the test matters, because buffered text may fail only when it is flushed. A
// failed open leaves the stream failed too, so one test covers opening, writing and closing.
bool writeText(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (out.fail()) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

// The PNG beside the SVG when rsvg-convert is there; its absence is no failure.
void convertToPng(const std::filesystem::path& svg) {
    // Both strings must outlive the spawn, since argv only points into them. No shell is involved,
    // so a path with spaces stays one argument.
    const std::string in = svg.string();
    const std::string out = std::filesystem::path(svg).replace_extension(".png").string();
    const char* argv[] = {"rsvg-convert", "-o", out.c_str(), in.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return;
    int status = 0;
    // Waits for the child so that it does not linger as a zombie, and starts again when a signal
    // interrupts the wait. The exit status is not looked at.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::string progressSvg(const std::vector<CampaignBattle>& battles) {
    const std::int32_t n = lengthOf(battles);
    std::vector<Series> lines(kBosses + 1);
    for (int k = 0; k < kBosses; ++k) lines[static_cast<std::size_t>(k)].name = "boss " + std::to_string(k + 1);
    lines[kBosses].name = "won";
    for (Series& s : lines) s.y.assign(static_cast<std::size_t>(n), 0.0);
    // Each campaign adds one to every battle from its first felling of a boss on.
    std::map<std::int64_t, std::array<std::int32_t, kBosses + 1>> first;
    for (const CampaignBattle& b : battles) {
        auto [it, fresh] = first.try_emplace(b.campaign);
        if (fresh) it->second.fill(0);
        auto& f = it->second;
        // Felling boss 3 counts for bosses 1 and 2 as well. Only the first battle is kept and 0
        // means not yet, so each campaign's battles must come in ascending order: lastFelled 1 in
        // battle 2 and 3 in battle 5 gives 2, 5, 5.
        for (int k = 0; k < b.lastFelled; ++k)
            if (f[static_cast<std::size_t>(k)] == 0) f[static_cast<std::size_t>(k)] = b.battle;
        if (b.outcome == Outcome::won && f[kBosses] == 0) f[kBosses] = b.battle;
    }
    const double campaigns = std::max<double>(1.0, static_cast<double>(first.size()));
    // Adding from the first battle to the end means a curve never falls. With four campaigns over
    // four battles, first fellings in battles 1, 3 and 3 and one never give 25, 25, 75 and 75
    // percent.
    for (const auto& [campaign, f] : first)
        for (std::size_t k = 0; k < f.size(); ++k)
            if (f[k] > 0)
                for (std::int32_t i = f[k]; i <= n; ++i) lines[k].y[static_cast<std::size_t>(i - 1)] += 100.0 / campaigns;
    const std::string title = "campaigns past each boss by battle (" + std::to_string(first.size()) + " campaigns)";
    return document(1200, 720, panel(90, 60, 940, 580, title, lines, 100, "%", true));
}

std::string figuresSvg(const std::vector<CampaignBattle>& battles) {
    const std::int32_t n = lengthOf(battles);
    constexpr int kFigures = 5;
    const char* names[kFigures] = {"attack", "defence", "life", "hero power", "items worn"};
    // Indexed by battle - 1, then by figure; each inner vector gathers that figure from all
    // campaigns. Battle numbers must therefore start at 1.
    std::vector<std::array<std::vector<double>, kFigures>> at(static_cast<std::size_t>(n));
    for (const CampaignBattle& b : battles) {
        auto& v = at[static_cast<std::size_t>(b.battle - 1)];
        const double f[kFigures] = {b.attack, b.defence, b.life, static_cast<double>(b.heroPower),
                                    static_cast<double>(b.itemsWorn)};
        for (int k = 0; k < kFigures; ++k) v[static_cast<std::size_t>(k)].push_back(f[k]);
    }
    std::string body;
    for (int k = 0; k < kFigures; ++k) {
        Series median{names[k], {}}, low{"10%", {}}, high{"90%", {}};
        double top = 0;
        for (auto& v : at) {
            auto& values = v[static_cast<std::size_t>(k)];
            std::sort(values.begin(), values.end());
            // Nearest rank on the sorted values, so the result is a value that occurred. With
            // seven campaigns the median is rank 4, the 10% rank 1 and the 90% rank 7. A battle
            // number with no rows gives 0.
            auto q = [&](double share) {
                if (values.empty()) return 0.0;
                const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
                return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
            };
            median.y.push_back(q(0.5));
            low.y.push_back(q(0.1));
            high.y.push_back(q(0.9));
            // The 90% curve is the highest one drawn, so it alone sets the scale and a few extreme
            // campaigns do not flatten the panel.
            top = std::max(top, q(0.9));
        }
        // Two columns, with integer division giving the row: the fifth panel, k = 4, lands at x
        // 80, y 550.
        const double x = 80 + (k % 2) * 580, y = 50 + (k / 2) * 250;
        body += panel(x, y, 440, 170, names[k], {median, low, high}, niceTop(top), "", false);
    }
    body += "<text x=\"80\" y=\"790\" font-size=\"14\">the hero going into each battle: median (blue), 10% "
            "(orange) and 90% (green) of the campaigns</text>\n";
    return document(1200, 810, body);
}

bool writeCampaignPlots(const std::vector<CampaignBattle>& battles, const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder + ": cannot be made (" + ec.message() + ")";
        return false;
    }
    const std::filesystem::path dir(folder);
    // Both texts are built before the first write. If the second file fails, the first stays in
    // the folder.
    for (const auto& [name, text] : {std::pair{"progress.svg", progressSvg(battles)}, {"figures.svg", figuresSvg(battles)}}) {
        if (!writeText(dir / name, text, error)) return false;
        convertToPng(dir / name);
    }
    return true;
}

} // namespace orvo::sim
