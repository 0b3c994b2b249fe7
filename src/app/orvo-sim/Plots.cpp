/*
 * Draws three PNG charts from a set of simulated runs: survival across the bosses, time per boss
 * and damage by source. writePlots makes the folder and calls the three in turn, stopping at the
 * first that fails with the reason in `error`. Each one works on its own Chart, a
 * software-rendered surface, and puts down title, value axis, category names, data and legend
 * before saving. The category step hands back the x centres for the data, while yOf turns values
 * into heights and must be given the same upper end as the axis.
 */
#include "app/orvo-sim/Plots.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/orvo-sim/Report.h"
#include "engine/render/FontCache.h"

namespace orvo::sim {
namespace {

constexpr int kWidth = 1200, kHeight = 720;
// Right edge at 1150 and bottom at 610, which leaves 110 pixels below for slot names, run counts
// and the axis name.
constexpr SDL_Rect kArea{110, 140, 1040, 470};  // the plotting area inside the axes

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour kInk{30, 30, 40}, kGrid{220, 222, 228}, kPaper{252, 252, 250};
// damageBySource picks a colour by source number, so kDamageSources must not exceed the five
// entries here.
constexpr Colour kSeries[] = {{46, 110, 190}, {220, 120, 40}, {60, 160, 90}, {190, 60, 70}, {130, 90, 180}};

// `pattern` must take exactly one double; a result longer than 63 characters is cut.
std::string format(const char* pattern, double v) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, v);
    return text;
}

// A picture with axes, text and simple shapes, in pixels (y down).
class Chart {
public:
    // If either creation fails, renderer_ stays null, so callers check ready() before they draw.
    Chart() : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32)) {
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_) {
            // Without blending, the alpha given to fill() would be ignored and the boxes of
            // timePerBoss would hide the grid.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            fill({0, 0, kWidth, kHeight}, kPaper);
        }
    }
    ~Chart() {
        // The renderer draws into the surface, so it goes first.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Both pointers are owned; a copy would free them twice.
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    bool ready() const { return renderer_ != nullptr; }

    void fill(SDL_Rect r, Colour c, Uint8 alpha = 255) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, alpha);
        SDL_RenderFillRect(renderer_, &r);
    }
    void line(int x1, int y1, int x2, int y2, Colour c, int thickness = 1) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        for (int t = 0; t < thickness; ++t) {
            // Spreads the strokes around the true line: thickness 3 gives offsets -1, 0 and 1,
            // thickness 2 gives -1 and 0.
            const int o = t - thickness / 2;
            // A mostly flat line is thickened up and down, a steep one sideways; otherwise the
            // strokes would largely fall on each other.
            if (std::abs(x2 - x1) >= std::abs(y2 - y1)) SDL_RenderDrawLine(renderer_, x1, y1 + o, x2, y2 + o);
            else SDL_RenderDrawLine(renderer_, x1 + o, y1, x2 + o, y2);
        }
    }
    void dot(int x, int y, Colour c) { fill({x - 5, y - 5, 11, 11}, c); }

    // Text whose anchor is its left (align 0), centre (1) or right (2) edge, vertically centred.
    void text(const std::string& s, int x, int y, int size, int align = 0, bool bold = false, Colour c = kInk) {
        // Text is blitted straight onto the surface while SDL may still hold queued shapes.
        // Flushing first keeps earlier shapes under the text instead of painted over it later.
        SDL_RenderFlush(renderer_);
        TTF_Font* font = fonts_.font(bold, size);
        if (!font || s.empty()) return;
        SDL_Surface* t = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!t) return;
        // With align 1, a text 80 pixels wide at x = 600 starts at 560; with align 2 it starts at
        // 520.
        SDL_Rect at{x - (align == 1 ? t->w / 2 : align == 2 ? t->w : 0), y - t->h / 2, t->w, t->h};
        SDL_BlitSurface(t, nullptr, surface_, &at);
        SDL_FreeSurface(t);
    }

    void title(const std::string& main, const std::string& sub) {
        text(main, kWidth / 2, 32, 28, 1, true);
        text(sub, kWidth / 2, 62, 16, 1);
    }

    // Axes with a value grid: y from 0 to yMax in `steps` steps, labelled by `label`.
    void valueAxis(double yMax, int steps, const std::function<std::string(double)>& label, const std::string& name) {
        for (int i = 0; i <= steps; ++i) {
            // yMax is a double, so this never divides as integers: step 3 of 10 on an axis to 100
            // gives 30.
            const double v = yMax * i / steps;
            const int y = yOf(v, yMax);
            line(kArea.x, y, kArea.x + kArea.w, y, kGrid);
            text(label(v), kArea.x - 10, y, 15, 2);
        }
        // Drawn after the grid so that the dark x axis covers the grid line for zero, which has
        // the same y.
        line(kArea.x, kArea.y, kArea.x, kArea.y + kArea.h, kInk, 2);
        line(kArea.x, kArea.y + kArea.h, kArea.x + kArea.w, kArea.y + kArea.h, kInk, 2);
        text(name, 20, kArea.y - 24, 16, 0, true);
    }

    // Category names under the x axis; returns the centre of each slot.
    std::vector<int> categories(const std::vector<std::string>& names, const std::string& axisName) {
        std::vector<int> centres;
        // Ten names give slots of 104 pixels, with the first centre at 110 + 52 = 162.
        const double slot = static_cast<double>(kArea.w) / static_cast<double>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int x = kArea.x + static_cast<int>(slot * (static_cast<double>(i) + 0.5));
            centres.push_back(x);
            line(x, kArea.y + kArea.h, x, kArea.y + kArea.h + 6, kInk, 2);
            text(names[i], x, kArea.y + kArea.h + 22, 15, 1);
        }
        text(axisName, kArea.x + kArea.w / 2, kArea.y + kArea.h + 66, 17, 1, true);
        return centres;
    }

    // The legend: one row under the title, clear of the plotted data.
    void legend(const std::vector<std::pair<std::string, Colour>>& entries) {
        std::vector<int> widths;
        int total = 0;
        for (const auto& e : entries) {
            int w = 0, h = 0;
            if (TTF_Font* font = fonts_.font(false, 15)) TTF_SizeUTF8(font, e.first.c_str(), &w, &h);
            // The 44 pixels are a swatch of 26, a gap of 8 and 10 of space after the text; the
            // drawing loop below uses the same offsets.
            widths.push_back(w + 44);
            total += widths.back();
        }
        int x = (kWidth - total) / 2;
        const int y = 98;
        SDL_SetRenderDrawColor(renderer_, 170, 170, 180, 255);
        const SDL_Rect frame{x - 10, y - 14, total + 12, 28};
        SDL_RenderDrawRect(renderer_, &frame);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            fill({x, y - 7, 26, 14}, entries[i].second);
            text(entries[i].first, x + 34, y, 15);
            x += widths[i];
        }
    }

    // Pixel y grows downwards, so values are taken off the bottom edge: 50 on an axis to 100 gives
    // 610 - 235 = 375. yMax must not be zero, and a value above it lands over the plotting area.
    static int yOf(double v, double yMax) {
        return kArea.y + kArea.h - static_cast<int>(std::lround(v / yMax * kArea.h));
    }

    bool save(const std::filesystem::path& file, std::string& error) {
        // Brings drawing still queued in the renderer onto the surface before it is written out.
        SDL_RenderPresent(renderer_);
        if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
            error = file.string() + ": cannot be written (" + IMG_GetError() + ")";
            return false;
        }
        return true;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    FontCache fonts_;
};

// A round upper end for an axis at or above v.
double niceCeiling(double v) {
    // Written as a negation so that NaN is caught along with zero and negatives; the result then
    // still serves yOf as a divisor.
    if (!(v > 0)) return 1.0;
    // The power of ten at or below v. For 37 it is 10, and the steps 10, 20 and 25 are too small,
    // so the axis ends at 50.
    const double scale = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * scale >= v) return m * scale;
    // Reached only if rounding in the logarithm put the scale too low.
    return 10.0 * scale;
}

std::string subtitle(const std::vector<RunRecord>& runs, const SimSetup& s) {
    // The seed shown is that of the first run in the list, or "-" when there are no runs.
    return std::to_string(runs.size()) + " runs, " + jobName(s.job) + ", look " + std::to_string(s.look) +
           ", skills " + std::to_string(s.skills[0]) + "/" + std::to_string(s.skills[1]) + "/" +
           std::to_string(s.skills[2]) + "/" + std::to_string(s.skills[3]) + "/" + std::to_string(s.skills[4]) + "/" +
           std::to_string(s.skills[5]) + ", seeds from " + (runs.empty() ? "-" : std::to_string(runs.front().seed));
}

std::vector<std::string> bossNames() {
    std::vector<std::string> names;
    for (int b = 1; b <= kBosses; ++b) names.push_back(std::to_string(b));
    return names;
}

// Plots two shares of all runs per boss, those that reached it and those that felled it, plus a
// last "won" column.
bool survival(const std::vector<RunRecord>& runs, const SimSetup& setup, const std::filesystem::path& file,
              std::string& error) {
    Chart c;
    // The comma operator sets the message and then yields false as the return value.
    if (!c.ready()) return error = file.string() + ": no picture to draw in (" + SDL_GetError() + ")", false;
    c.title("Survival over ranks", subtitle(runs, setup));
    c.valueAxis(100.0, 10, [](double v) { return format("%.0f%%", v); }, "runs");
    std::vector<std::string> names = bossNames();
    names.push_back("won");
    const auto x = c.categories(names, "rank (boss fought)");
    // Entry i is drawn at x[i], so the summaries must follow the order of bossNames(), one for
    // each boss.
    const auto bosses = summarizeBosses(runs);
    // At least 1, so an empty list of runs plots as 0% instead of dividing zero by zero.
    const double n = std::max<double>(1.0, static_cast<double>(runs.size()));
    std::int64_t wins = 0;
    for (const RunRecord& r : runs) wins += r.outcome == Outcome::won;
    std::vector<double> alive, felled;
    for (const BossSummary& b : bosses) {
        alive.push_back(100.0 * static_cast<double>(b.reached) / n);
        felled.push_back(100.0 * static_cast<double>(b.felled) / n);
    }
    alive.push_back(100.0 * static_cast<double>(wins) / n);
    // Repeats the share of wins so that the second line also ends at the "won" column and both
    // lists keep one length.
    felled.push_back(alive.back());
    for (std::size_t i = 0; i < alive.size(); ++i) {
        const int y = Chart::yOf(alive[i], 100.0);
        if (i + 1 < alive.size()) c.line(x[i], y, x[i + 1], Chart::yOf(alive[i + 1], 100.0), kSeries[0], 3);
        c.dot(x[i], y, kSeries[0]);
        // Small shares keep a decimal, so 0.4 reads "0.4%" rather than "0%"; an exact zero stays
        // "0%".
        c.text(format(alive[i] >= 10.0 || alive[i] == 0.0 ? "%.0f%%" : "%.1f%%", alive[i]), x[i], y - 18, 14, 1);
        // The "won" column gets no second dot, as both lines meet there.
        if (i < bosses.size()) {
            const int yf = Chart::yOf(felled[i], 100.0);
            if (i + 1 < felled.size()) c.line(x[i], yf, x[i + 1], Chart::yOf(felled[i + 1], 100.0), kSeries[1], 2);
            c.dot(x[i], yf, kSeries[1]);
        }
    }
    c.legend({{"runs that reach the boss", kSeries[0]}, {"runs that fell it", kSeries[1]}});
    return c.save(file, error);
}

bool timePerBoss(const std::vector<RunRecord>& runs, const SimSetup& setup, const std::filesystem::path& file,
                 std::string& error) {
    Chart c;
    if (!c.ready()) return error = file.string() + ": no picture to draw in (" + SDL_GetError() + ")", false;
    c.title("Time per boss: 10th to 90th percentile, median", subtitle(runs, setup));
    const auto bosses = summarizeBosses(runs);
    double top = 0;
    for (const BossSummary& b : bosses)
        for (const auto& s : {b.secondsToKill, b.secondsBeforeFall})
            if (s) top = std::max(top, s->p90);
    // A tenth of headroom for the figure above the tallest box: a top of 40 becomes 44, and the
    // axis ends at 50. With no times at all it ends at 1.
    const double yMax = niceCeiling(top * 1.1);
    c.valueAxis(yMax, 10, [](double v) { return format("%g s", v); }, "game seconds");
    const auto x = c.categories(bossNames(), "boss");
    // Each boss: the time to fell it (left) and the time the hero stood before falling to it (right).
    auto box = [&](int centre, const std::optional<Spread>& s, Colour colour, std::int64_t n) {
        // A boss without times on this side gets neither a box nor a count.
        if (!s) return;
        const int y10 = Chart::yOf(s->p10, yMax), y90 = Chart::yOf(s->p90, yMax), ym = Chart::yOf(s->median, yMax);
        // y90 is the upper edge because y grows downwards; the minimum height of 2 keeps a box
        // visible when both percentiles fall together.
        c.fill({centre - 15, y90, 31, std::max(2, y10 - y90)}, colour, 130);
        c.line(centre - 18, ym, centre + 18, ym, kInk, 3);
        c.text(format("%.1f", s->median), centre, y90 - 14, 13, 1);
        c.text("n=" + std::to_string(n), centre, kArea.y + kArea.h + 42, 11, 1);
    };
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        // Boxes are 31 wide, so shifting them 18 either way leaves a narrow gap between the pair.
        box(x[i] - 18, bosses[i].secondsToKill, kSeries[0], bosses[i].felled);
        box(x[i] + 18, bosses[i].secondsBeforeFall, kSeries[3], bosses[i].deaths);
    }
    c.legend({{"to fell the boss", kSeries[0]}, {"before the hero fell to it", kSeries[3]}, {"median (line)", kInk}});
    return c.save(file, error);
}

bool damageBySource(const std::vector<RunRecord>& runs, const SimSetup& setup, const std::filesystem::path& file,
                    std::string& error) {
    Chart c;
    if (!c.ready()) return error = file.string() + ": no picture to draw in (" + SDL_GetError() + ")", false;
    c.title("Damage dealt to bosses by source", subtitle(runs, setup));
    std::array<double, kDamageSources> total{};
    double all = 0;
    for (const RunRecord& r : runs)
        for (std::size_t s = 0; s < total.size(); ++s) {
            // Sums over all runs; `per` below turns them into averages per run, or zero when there
            // are none.
            total[s] += r.damageBySource[s];
            all += r.damageBySource[s];
        }
    const double per = runs.empty() ? 0.0 : 1.0 / static_cast<double>(runs.size());
    double top = 0;
    for (double t : total) top = std::max(top, t * per);
    const double yMax = niceCeiling(top * 1.15);
    c.valueAxis(yMax, 10, [](double v) { return format("%g", v); }, "life taken per run");
    std::vector<std::string> names;
    std::vector<std::pair<std::string, Colour>> legend;
    for (int s = 0; s < kDamageSources; ++s) {
        names.emplace_back(damageSourceName(static_cast<DamageSource>(s)));
        legend.emplace_back(names.back(), kSeries[s]);
    }
    const auto x = c.categories(names, "source");
    for (std::size_t s = 0; s < total.size(); ++s) {
        const double v = total[s] * per;
        const int y = Chart::yOf(v, yMax);
        // The bar reaches from its value down to the zero line.
        c.fill({x[s] - 60, y, 120, Chart::yOf(0, yMax) - y}, kSeries[s]);
        // The percentage is this source's share of the damage from all sources, not of the axis.
        c.text(format("%.0f", v) + format(" (%.1f%%)", all > 0 ? 100.0 * total[s] / all : 0.0), x[s], y - 14, 15, 1);
    }
    c.legend(legend);
    return c.save(file, error);
}

} // namespace

bool writePlots(const std::vector<RunRecord>& runs, const SimSetup& setup, const std::string& folder,
                std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is no error here.
    if (ec) {
        error = folder + ": the folder cannot be made (" + ec.message() + ")";
        return false;
    }
    const std::filesystem::path dir(folder);
    // Charts written before a failing one stay on disk.
    return survival(runs, setup, dir / "survival.png", error) && timePerBoss(runs, setup, dir / "time_per_boss.png", error) &&
           damageBySource(runs, setup, dir / "damage_by_source.png", error);
}

} // namespace orvo::sim
