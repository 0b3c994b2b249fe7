#include "engine/render/PixelOps.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvo {
namespace {

// The pitch is the byte distance between rows and can exceed the width times four, so rows are
// found through it.
const std::uint8_t* bytesAt(const SDL_Surface* s, int y) {
    return static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
}

// Weights of source samples for each target sample along one side.
struct Taps {
    // Target i reads count[i] neighbouring source samples starting at first[i].
    std::vector<int> first, count;
    std::vector<std::size_t> offset;  // where target i's count[i] weights start
    std::vector<float> weights;
};

// Shrinking 4 samples to 2 gives ratio 2 and radius 2. Target 0 has its centre at 1, so samples 0
// to 3 get 0.75, 0.75, 0.25 and 0, which become about 0.43, 0.43, 0.14 and 0 after division by
// their sum.
Taps taps(int from, int to) {
    Taps t;
    const double ratio = static_cast<double>(from) / to;
    const double radius = std::max(1.0, ratio);  // a tent over one pixel of the coarser grid
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * ratio;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - radius)));
        const int hi = std::min(from - 1, static_cast<int>(std::ceil(centre + radius)));
        double sum = 0.0;
        const std::size_t start = t.weights.size();
        t.offset.push_back(start);
        for (int j = lo; j <= hi; ++j) {
            const double w = std::max(0.0, 1.0 - std::fabs(j + 0.5 - centre) / radius);
            t.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        if (sum <= 0.0) {  // the centre sits outside every tent: take the nearest pixel
            t.weights.resize(start);
            t.weights.push_back(1.f);
            t.first.push_back(std::clamp(static_cast<int>(centre), 0, from - 1));
            t.count.push_back(1);
            continue;
        }
        // Weights are made to add up to 1, so brightness holds at the borders, where part of the
        // tent is cut off.
        for (std::size_t k = start; k < t.weights.size(); ++k) t.weights[k] = static_cast<float>(t.weights[k] / sum);
        t.first.push_back(lo);
        t.count.push_back(hi - lo + 1);
    }
    return t;
}

// Each channel of n pixels times the tint's over 255, rounded down as SDL's modulation does.
void tintRow(std::uint32_t* p, int n, const std::uint8_t tint[4]) {
    // The bitwise and is 255 just when each of the four bytes is 255, a tint that changes nothing.
    if ((tint[0] & tint[1] & tint[2] & tint[3]) == 255) return;
    int i = 0;
#if defined(__SSE2__)
    // Two pixels at a time in 16-bit lanes; the tint bytes follow the pixels' memory order.
    const __m128i t = _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    for (; i + 4 <= n; i += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // The largest product, 255 times 255, is 65025 and fits the low 16 bits. Adding 1 and 254
        // in the division gives 65280, which still fits an unsigned lane.
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), t);
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), t);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);  // x / 255
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Takes the pixels left over from the groups of four, or the whole row without SSE2. The
    // formula is the same, so both ways agree: 200 times 128 is 25600, and (25600 + 1 + 100) >> 8
    // is 100.
    for (; i < n; ++i) {
        std::uint8_t c[4];
        std::memcpy(c, p + i, 4);
        for (int k = 0; k < 4; ++k) {
            const unsigned x = c[k] * tint[k];
            c[k] = static_cast<std::uint8_t>((x + 1 + (x >> 8)) >> 8);
        }
        std::memcpy(p + i, c, 4);
    }
}

// Does no bounds check: callers have to pass a position inside the picture.
std::uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, bytesAt(s, y) + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return p;
}

// Narrows [lo, hi) to the x where low <= s0 + ds x < high.
void narrow(double& lo, double& hi, double s0, double ds, double low, double high) {
    // The position is constant along the row, so the interval either stays as it is or becomes
    // empty.
    if (ds == 0.0) {
        if (s0 < low || s0 >= high) hi = lo;
        return;
    }
    double a = (low - s0) / ds, b = (high - s0) / ds;
    // With a falling position the high limit is met first: from 10 in steps of -2, the range 0 to
    // 6 gives 5 and 2, swapped to 2 and 5.
    if (ds < 0.0) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

} // namespace

bool allOpaque(const SDL_Surface* s) {
    const Uint32 alpha = s->format->Amask;
    if (!alpha) return true;
    // The loop below reads four bytes per pixel, so other formats with alpha are reported as not
    // opaque, whatever they hold.
    if (s->format->BytesPerPixel != 4) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(bytesAt(s, y));
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & alpha) != alpha) return false;
    }
    return true;
}

bool Coverage::opaque() const { return width > 0 && core.w == width && core.h == height; }

Coverage coverageOf(const SDL_Surface* s) {
    Coverage c;
    c.width = s->w;
    c.height = s->h;
    const Uint32 mask = s->format->Amask;
    if (!mask || allOpaque(s)) {
        c.visible = c.core = SDL_Rect{0, 0, s->w, s->h};
        return c;
    }
    if (s->format->BytesPerPixel != 4) {
        c.visible = SDL_Rect{0, 0, s->w, s->h};
        return c;
    }
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    // The largest opaque rectangle: row by row, each column's run of opaque pixels ending at the
    // row, and for each run the widest span of columns whose runs reach as high (a stack of them).
    std::vector<int> run(static_cast<std::size_t>(s->w) + 1, 0);  // the last column stays 0
    std::vector<int> open;
    open.reserve(run.size());
    std::int64_t best = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(bytesAt(s, y));
        for (int x = 0; x < s->w; ++x) {
            const Uint32 a = row[x] & mask;
            if (a != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
            run[static_cast<std::size_t>(x)] = a == mask ? run[static_cast<std::size_t>(x)] + 1 : 0;
        }
        open.clear();
        for (int x = 0; x <= s->w; ++x) {
            while (!open.empty() && run[static_cast<std::size_t>(open.back())] >= run[static_cast<std::size_t>(x)]) {
                const int height = run[static_cast<std::size_t>(open.back())];
                open.pop_back();
                const int left = open.empty() ? 0 : open.back() + 1;
                const std::int64_t area = static_cast<std::int64_t>(height) * (x - left);
                if (area > best) {
                    best = area;
                    c.core = SDL_Rect{left, y - height + 1, x - left, height};
                }
            }
            open.push_back(x);
        }
    }
    if (x1 >= 0) c.visible = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return c;
}

SDL_Surface* resampled(const SDL_Surface* src, int w, int h) {
    if (w <= 0 || h <= 0 || src->w <= 0 || src->h <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const Taps across = taps(src->w, w), down = taps(src->h, h);

    // Each source row resampled across into premultiplied floats w wide, made when first needed
    // and kept in a ring as long as the rows below still use it: a tall picture never holds all
    // of its rows at once (a full-screen one held 30 MB).
    int ring = 1;
    for (int y = 0; y < h; ++y) ring = std::max(ring, down.count[y]);
    std::vector<float> rows(static_cast<std::size_t>(w) * ring * 4);
    std::vector<int> rowIn(static_cast<std::size_t>(ring), -1);
    auto acrossRow = [&](int y) -> const float* {
        float* o = &rows[static_cast<std::size_t>(y % ring) * w * 4];
        if (rowIn[y % ring] == y) return o;
        rowIn[y % ring] = y;
        const std::uint8_t* in = bytesAt(src, y);
        float* to = o;
        for (int x = 0; x < w; ++x, to += 4) {
            float acc[4] = {0.f, 0.f, 0.f, 0.f};
            const float* weight = &across.weights[across.offset[x]];
            for (int n = 0; n < across.count[x]; ++n) {
                const std::uint8_t* p = in + (across.first[x] + n) * 4;
                const float a = p[3] * weight[n];
                acc[0] += p[0] * a;
                acc[1] += p[1] * a;
                acc[2] += p[2] * a;
                acc[3] += a;
            }
            std::copy(acc, acc + 4, to);
        }
        return o;
    };
    // Then down the columns, back to straight alpha.
    std::vector<const float*> taken;
    for (int y = 0; y < h; ++y) {
        auto* o = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        const float* weight = &down.weights[down.offset[y]];
        taken.clear();
        for (int n = 0; n < down.count[y]; ++n) taken.push_back(acrossRow(down.first[y] + n));
        for (int x = 0; x < w; ++x, o += 4) {
            float acc[4] = {0.f, 0.f, 0.f, 0.f};
            for (int n = 0; n < down.count[y]; ++n) {
                const float* p = taken[n] + static_cast<std::size_t>(x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * weight[n];
            }
            const float a = acc[3];
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(a > 0.f ? std::clamp(std::lround(acc[c] / a), 0L, 255L) : 0L);
            o[3] = static_cast<std::uint8_t>(std::clamp(std::lround(a), 0L, 255L));
        }
    }
    return out;
}

// The source needs at least one pixel each way, because the lookups clamp to its last column and
// row.
void stretchTinted(const SDL_Surface* src, int w, int h, const std::uint8_t tint[4], std::vector<std::uint32_t>& out) {
    out.resize(static_cast<std::size_t>(w) * h);
    static thread_local std::vector<int> columns;  // kept, as this runs for many pictures a frame
    columns.resize(static_cast<std::size_t>(w));
    // Each target pixel's centre picks its source column in whole numbers: from 4 columns to 2,
    // the picks are 1 and 3.
    for (int x = 0; x < w; ++x)
        columns[x] = std::min(src->w - 1, static_cast<int>((static_cast<std::int64_t>(2 * x + 1) * src->w) / (2 * w)));
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(src->h - 1, static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * src->h) / (2 * h)));
        std::uint32_t* o = &out[static_cast<std::size_t>(y) * w];
        for (int x = 0; x < w; ++x) o[x] = pixelAt(src, columns[x], sy);
        tintRow(o, w, tint);
    }
}

namespace {

// An upright map: each column and each row of the box looks up one column or row of the picture.
void mapUpright(const SDL_Surface* src, double left, double top, double right, double bottom, const Affine2& m, int x0,
                int y0, int w, int h, std::vector<int>& columns, std::vector<std::uint32_t>& out) {
    columns.resize(static_cast<std::size_t>(w));
    // Starts as an empty run, so when no column hits the part the row loops below copy nothing.
    int from = w, to = 0;
    for (int x = 0; x < w; ++x) {
        const double u = m.a * (x0 + x + 0.5) + m.tx;
        // The left limit is at least 0, so the cast rounds down. Columns outside the part are
        // marked -1.
        columns[x] = u >= left && u < right ? static_cast<int>(u) : -1;
        if (columns[x] >= 0) from = std::min(from, x), to = x + 1;
    }
    for (int y = 0; y < h; ++y) {
        const double v = m.d * (y0 + y + 0.5) + m.ty;
        // Skipped rows keep the zeros the caller filled in, which are transparent.
        if (v < top || v >= bottom) continue;
        const auto* in = reinterpret_cast<const std::uint32_t*>(bytesAt(src, static_cast<int>(v)));
        std::uint32_t* o = &out[static_cast<std::size_t>(y) * w];
        for (int x = from; x < to; ++x)
            if (columns[x] >= 0) o[x] = in[columns[x]];
    }
}

} // namespace

void mapTinted(const SDL_Surface* src, const Rect& within, const Affine2& m, int x0, int y0, int w, int h,
               const std::uint8_t tint[4], std::vector<std::uint32_t>& out) {
    out.assign(static_cast<std::size_t>(w) * h, 0u);
    // Cutting the part down to the picture's bounds is what keeps the later unchecked pixel reads
    // inside it.
    const double left = std::max(0.0, static_cast<double>(within.x)), top = std::max(0.0, static_cast<double>(within.y));
    const double right = std::min<double>(src->w, within.x + within.w), bottom = std::min<double>(src->h, within.y + within.h);
    if (right <= left || bottom <= top) return;
    // Without cross terms, source x depends on the column alone and source y on the row alone, so
    // one column table serves the whole box.
    if (m.b == 0.f && m.c == 0.f) {
        static thread_local std::vector<int> columns;  // kept, as this runs for every particle
        mapUpright(src, left, top, right, bottom, m, x0, y0, w, h, columns, out);
        for (int y = 0; y < h; ++y) tintRow(&out[static_cast<std::size_t>(y) * w], w, tint);
        return;
    }
    // Positions in the picture as fixed point with 32 fraction bits, stepped along each row.
    constexpr double kOne = 4294967296.0;
    // The value 1.5 becomes 6442450944, and shifting that right by 32 gives back 1.
    auto fixed = [&](double v) { return static_cast<std::int64_t>(std::floor(v * kOne)); };
    const std::int64_t l = fixed(left), t = fixed(top), r = fixed(right), b = fixed(bottom);
    // One target pixel to the right moves a across and b down in the picture.
    const std::int64_t du = fixed(m.a), dv = fixed(m.b);
    for (int y = 0; y < h; ++y) {
        const double cx = x0 + 0.5, cy = y0 + y + 0.5;
        const double u0 = m.a * cx + m.c * cy + m.tx, v0 = m.b * cx + m.d * cy + m.ty;
        double lo = 0.0, hi = w;
        // Each call cuts the row's interval by one picture axis, so what remains satisfies both.
        narrow(lo, hi, u0, m.a, left, right);
        narrow(lo, hi, v0, m.b, top, bottom);
        if (hi <= lo) continue;
        // The run of the row that falls on the part, found roughly and then pixel by pixel: it is
        // one unbroken run, so the pixels inside need no checks.
        int from = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        int to = std::min(w, static_cast<int>(std::ceil(hi)) + 1);
        // Each row starts afresh from the exact map, so rounding in the steps does not build up
        // from row to row.
        const std::int64_t u = fixed(u0 + m.a * from), v = fixed(v0 + m.b * from);
        const int start = from;
        auto inside = [&](int x) {
            // Whole-number arithmetic makes this product equal to the repeated additions in the
            // copy loop, so a pixel tested here is read at the same position there.
            const std::int64_t ux = u + du * (x - start), vx = v + dv * (x - start);
            return ux >= l && vx >= t && ux < r && vx < b;
        };
        while (from < to && !inside(from)) ++from;
        while (to > from && !inside(to - 1)) --to;
        std::uint32_t* o = &out[static_cast<std::size_t>(y) * w];
        std::int64_t ux = u + du * (from - start), vx = v + dv * (from - start);
        for (int x = from; x < to; ++x, ux += du, vx += dv)
            o[x] = pixelAt(src, static_cast<int>(ux >> 32), static_cast<int>(vx >> 32));
        tintRow(o + from, to - from, tint);
    }
}

} // namespace orvo
