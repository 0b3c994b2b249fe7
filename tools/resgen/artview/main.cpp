// orvo-artview: draws resources into a PNG contact sheet with SDL2_image, the loader the game uses,
// so what the sheet shows is what the game will show.
//   orvo-artview --res build/resources --out sheet.png [--cell 160] [--cols 8] [--bg 808080] prefix...
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// `cell` is the side in pixels of the square given to one picture, and `bg` is read as hexadecimal
// rrggbb. With `prefixes` empty, every picture in the manifest is drawn.
struct Options {
    std::string res, out, bg = "8a8a9a";
    int cell = 160, cols = 8;
    std::vector<std::string> prefixes;
};

// Only an SVG is rendered at w by h; other formats come back at their own size, so the caller must
// place the result by the surface's dimensions. Returns null on failure, and the caller frees the
// surface.
SDL_Surface* loadPicture(const std::string& path, int w, int h) {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".svg") {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        // The SVG loader leaves the stream open, so it is closed here whether or not loading
        // succeeded.
        SDL_RWclose(rw);
        return s;
    }
    return IMG_Load(path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` past the value, so the loop does not take it for a prefix. A flag at the end
        // of the line gets an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--res") o.res = next();
        else if (a == "--out") o.out = next();
        else if (a == "--cell") o.cell = std::stoi(next());
        else if (a == "--cols") o.cols = std::stoi(next());
        else if (a == "--bg") o.bg = next();
        else o.prefixes.push_back(a);
    }
    if (o.res.empty() || o.out.empty()) {
        std::fprintf(stderr, "usage: orvo-artview --res DIR --out FILE.png [--cell N] [--cols N] [--bg rrggbb] prefix...\n");
        return 2;
    }
    std::ifstream in(o.res + "/manifest.json");
    std::stringstream text;
    text << in.rdbuf();
    auto manifest = nlohmann::json::parse(text.str());
    struct Item {
        std::string name, file;
        double w, h;
    };
    std::vector<Item> items;
    for (const auto& e : manifest.at("resources")) {
        if (e.at("kind") != "picture") continue;
        std::string name = e.at("name");
        bool match = o.prefixes.empty();
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a starts-with test.
        for (const auto& p : o.prefixes) match = match || name.rfind(p, 0) == 0;
        if (match) items.push_back({name, e.at("file"), e.value("width", 100.0), e.value("height", 100.0)});
    }
    if (items.empty()) {
        std::fprintf(stderr, "no pictures match\n");
        return 1;
    }
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11);
    const int cols = std::min<int>(o.cols, static_cast<int>(items.size()));
    // Rounds up so that a partly filled last row still gets its space: 10 pictures in 8 columns
    // give (10 + 7) / 8 = 2 rows. The column count is capped above, so 3 pictures make a sheet 3
    // cells wide.
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    const int label = 16;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * o.cell, rows * (o.cell + label), 32, SDL_PIXELFORMAT_RGBA32);
    unsigned bg = std::stoul(o.bg, nullptr, 16);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, (bg >> 16) & 255, (bg >> 8) & 255, bg & 255, 255));
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        // The smaller ratio keeps the proportions, and the 8 pixels leave a margin of 4 on each
        // side. In a cell of 160, a 200 by 100 picture gets scale 0.76 and becomes 152 by 76; the
        // floor of 1 below keeps a very thin one from vanishing.
        const double scale = std::min((o.cell - 8) / it.w, (o.cell - 8) / it.h);
        const int w = std::max(1, static_cast<int>(it.w * scale)), h = std::max(1, static_cast<int>(it.h * scale));
        SDL_Surface* pic = loadPicture(o.res + "/" + it.file, w, h);
        const int cx = static_cast<int>(k % static_cast<std::size_t>(cols)) * o.cell;
        const int cy = static_cast<int>(k / static_cast<std::size_t>(cols)) * (o.cell + label);
        if (pic) {
            SDL_Rect dst{cx + (o.cell - pic->w) / 2, cy + (o.cell - pic->h) / 2, pic->w, pic->h};
            SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(pic, nullptr, sheet, &dst);
            SDL_FreeSurface(pic);
        } else {
            // A picture that fails to load leaves its square empty but still gets its label, and
            // the rest of the sheet is drawn.
            std::fprintf(stderr, "cannot load %s: %s\n", it.name.c_str(), IMG_GetError());
        }
        // Without the font the sheet is still made, just unlabelled. The name goes into the
        // 16-pixel strip below the square.
        if (font) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, it.name.c_str(), SDL_Color{255, 255, 255, 255});
            if (t) {
                SDL_Rect dst{cx + 2, cy + o.cell, t->w, t->h};
                SDL_BlitSurface(t, nullptr, sheet, &dst);
                SDL_FreeSurface(t);
            }
        }
    }
    IMG_SavePNG(sheet, o.out.c_str());
    std::printf("%zu pictures -> %s\n", items.size(), o.out.c_str());
    return 0;
}
