/*
 * Produces the picture and video resources from the art folder. Loading gathers the palette and a
 * table of named sources, either hand-drawn files or family members that pair a template with
 * variables; no SVG is expanded yet. Building then expands each source, writes it and adds it to
 * the manifest, followed by copied PNGs and the video frames. Pictures may include one another by
 * name, so expansion is recursive, with finished results cached and inclusion cycles reported.
 */
#include "Pictures.h"

#include <cmath>
#include <regex>

#include "Expr.h"
#include "Files.h"
#include "Template.h"

namespace orvo::resgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Takes the first <svg up to the next '>', so an XML header before it does no harm.
std::string openingTag(const std::string& svg, const std::string& name) {
    std::size_t b = svg.find("<svg");
    if (b == std::string::npos) throw Error(name + ": no <svg> element");
    std::size_t e = svg.find('>', b);
    if (e == std::string::npos) throw Error(name + ": the <svg> element is not closed");
    return svg.substr(b, e - b + 1);
}

} // namespace

std::pair<double, double> svgSize(const std::string& svg, const std::string& name) {
    std::string tag = openingTag(svg, name);
    auto attr = [&](const char* key) {
        std::smatch m;
        // The leading whitespace keeps "stroke-width" from matching as "width". The value must be
        // a bare number in double quotes: "256" passes, "256px" does not.
        std::regex re(std::string("\\s") + key + "=\"([0-9.]+)\"");
        if (!std::regex_search(tag, m, re)) throw Error(name + ": the <svg> element needs a numeric " + key);
        return std::stod(m[1].str());
    };
    return {attr("width"), attr("height")};
}

std::string svgBody(const std::string& svg, const std::string& name) {
    std::string tag = openingTag(svg, name);
    std::size_t b = svg.find(tag) + tag.size();
    // Searching from the end finds the outermost closing tag, so nested <svg> elements stay inside
    // the body.
    std::size_t e = svg.rfind("</svg>");
    if (e == std::string::npos || e < b) throw Error(name + ": no closing </svg>");
    return svg.substr(b, e - b);
}

// The hand-drawn files must be loaded before the families, because the SVG and PNG name checks
// assume that order.
Pictures::Pictures(fs::path artDir) : artDir_(std::move(artDir)) {
    loadPalette();
    loadHandDrawn();
    loadFamilies();
}

void Pictures::loadPalette() {
    json p = readJson(artDir_ / "palette.json");
    for (const auto& [k, v] : p.at("colours").items()) {
        std::string hex = v.get<std::string>();
        if (!std::regex_match(hex, std::regex("#[0-9a-f]{6}")))
            throw Error("palette.json: colour '" + k + "' must be #rrggbb in lower case");
        palette_[k] = hex;
    }
}

// Each name may have one source across SVG and PNG alike; a second one is an error rather than a
// replacement.
void Pictures::addSource(const std::string& name, Source source) {
    if (sources_.count(name) || pngs_.count(name))
        throw Error("'" + name + "' is made by both " + source.origin + " and another source");
    sources_[name] = std::move(source);
}

void Pictures::loadHandDrawn() {
    const fs::path root = artDir_ / "pictures";
    for (const auto& file : listFiles(root, ".svg")) {
        std::string rel = fs::relative(file, artDir_).generic_string();
        // A hand-drawn file is its own template without variables. Giving the same path as origin
        // and template keeps svgOf's error prefix short.
        addSource(nameOf(root, file), Source{rel, rel, {}});
    }
    for (const auto& file : listFiles(root, ".png")) {
        std::string name = nameOf(root, file);
        if (sources_.count(name)) throw Error("'" + name + "' exists as both .svg and .png");
        pngs_[name] = file;
    }
}

void Pictures::loadFamilies() {
    for (const auto& file : listFiles(artDir_ / "families", ".json")) {
        json families = readJson(file);
        std::string rel = fs::relative(file, artDir_).generic_string();
        for (const auto& [key, definition] : families.items()) {
            // Searching backwards from position 0 can match only there, so this is a "starts with"
            // test.
            if (key.rfind("//", 0) == 0) continue; // a comment entry
            try {
                for (auto& item : expandFamily(key, definition))
                    addSource(item.name, Source{rel, item.templatePath, std::move(item.vars)});
            } catch (const json::exception& e) {
                throw Error(rel + ": family '" + key + "': " + e.what());
            }
        }
    }
}

// Members of a family share a template, so its text is read from disk once and served from the
// cache afterwards.
const std::string& Pictures::templateText(const std::string& path) {
    auto it = templates_.find(path);
    if (it == templates_.end()) it = templates_.emplace(path, readText(artDir_ / path)).first;
    return it->second;
}

std::string Pictures::expand(const std::string& templatePath, const Vars& vars, const std::string& origin) {
    TemplateContext context;
    context.lookup = [&](std::string_view key) -> std::optional<std::string> {
        std::string k(key);
        if (auto it = vars.find(k); it != vars.end()) return it->second;
        return std::nullopt;
    };
    context.palette = [&](std::string_view key) -> std::optional<std::string> {
        if (auto it = palette_.find(std::string(key)); it != palette_.end()) return it->second;
        return std::nullopt;
    };
    // An included picture is fully expanded first and loses its outer <svg> tag, so that its
    // content can sit inside the including one. It is expanded with its own variables, not with
    // those of the picture that includes it.
    context.partial = [&](std::string_view other) { return svgBody(svgOf(std::string(other)), std::string(other)); };
    try {
        return expandTemplate(templateText(templatePath), context);
    } catch (const Error& e) {
        // Each level of inclusion adds its own origin, so an error in a nested picture shows the
        // chain from the outer source inwards.
        throw Error(origin + ": " + e.what());
    }
}

std::string Pictures::svgOf(const std::string& name) {
    if (auto it = finished_.find(name); it != finished_.end()) return it->second;
    auto src = sources_.find(name);
    if (src == sources_.end()) throw Error("no picture named '" + name + "'");
    // A name stays in this set while it is being expanded. Meeting it again means a cycle, such as
    // A including B and B including A, which would otherwise recurse without end.
    if (!expanding_.insert(name).second) throw Error("'" + name + "' includes itself");
    std::string origin = src->second.origin == src->second.templatePath
                             ? src->second.origin
                             : src->second.origin + " (" + name + ", " + src->second.templatePath + ")";
    std::string svg = expand(src->second.templatePath, src->second.vars, origin);
    expanding_.erase(name);
    if (svg.find("{{") != std::string::npos) throw Error(origin + ": '{{' left after expansion");
    // Called for its check alone: a picture without a numeric width and height is rejected before
    // it is cached.
    svgSize(svg, origin);
    return finished_[name] = svg;
}

void Pictures::build(const fs::path& outDir, Manifest& manifest) {
    for (const auto& [name, src] : sources_) {
        std::string svg = svgOf(name);
        auto [w, h] = svgSize(svg, name);
        // A name may contain folders, as in "equipment/Sword_8", and these become folders in the
        // output.
        std::string file = name + ".svg";
        writeText(outDir / file, svg);
        manifest.add(name, "picture", file, {{"width", std::lround(w)}, {"height", std::lround(h)}});
    }
    for (const auto& [name, path] : pngs_) {
        std::string file = name + ".png";
        // copy_file does not create missing folders, and the output may still hold the copy of an
        // earlier run, hence the overwrite option.
        fs::create_directories((outDir / file).parent_path());
        fs::copy_file(path, outDir / file, fs::copy_options::overwrite_existing);
        manifest.add(name, "picture", file);
    }
    buildVideos(outDir, manifest);
}

// A video is a folder of frames and video.json: {"frameRate": 8, "length": 12, "frames": ["f000", ...]},
// frames named relative to the folder; the list runs the whole length, repeating the drawn cycle.
// Frames are drawn from one template that sees f (frame number), p (0 … 1 along the cycle) and s (seconds).
void Pictures::buildVideos(const fs::path& outDir, Manifest& manifest) {
    for (const auto& file : listFiles(artDir_ / "videos", ".json")) {
        json videos = readJson(file);
        std::string rel = fs::relative(file, artDir_).generic_string();
        for (const auto& [name, v] : videos.items()) {
            if (name.rfind("//", 0) == 0) continue;
            const double fps = v.at("frameRate").get<double>();
            const double length = v.at("length").get<double>();
            const int cycle = v.at("cycleFrames").get<int>();
            const int total = static_cast<int>(std::lround(fps * length));
            // Must come before the loops, which divide by the cycle length and the frame rate and
            // take remainders by the cycle length.
            if (fps <= 0 || length <= 0 || cycle <= 0) throw Error(rel + ": " + name + ": frameRate, length, cycleFrames > 0");
            json frames = json::array();
            for (int f = 0; f < cycle; ++f) {
                Vars vars;
                if (v.contains("vars"))
                    for (const auto& [k, x] : v.at("vars").items()) vars[k] = scalarText(x);
                // Set after the video's own variables, so f, p and s always describe the frame
                // even if the JSON defines the same names.
                vars["f"] = std::to_string(f);
                // The divisor is the cycle length, so with 8 frames p runs from 0 to 0.875 and
                // stops short of 1; the next frame is frame 0 again, and the cycle joins without a
                // doubled picture.
                vars["p"] = formatNumber(static_cast<double>(f) / cycle);
                vars["s"] = formatNumber(f / fps);
                std::string frameName = name + "/" + familyName("f{i0:03}", f);
                std::string svg = expand(v.at("template").get<std::string>(), vars, rel + " (" + frameName + ")");
                auto [w, h] = svgSize(svg, frameName);
                writeText(outDir / (frameName + ".svg"), svg);
                // Each drawn frame is a manifest entry of its own, which also keeps
                // Manifest::write from deleting it as stale.
                manifest.add(frameName, "picture", frameName + ".svg",
                             {{"width", std::lround(w)}, {"height", std::lround(h)}});
            }
            // Only names repeat, not files: 8 frames a second for 12 s list 96 names, and a cycle
            // of 8 goes round twelve times.
            for (int f = 0; f < total; ++f) frames.push_back(familyName("f{i0:03}", f % cycle));
            json clip = {{"frameRate", fps}, {"length", length}, {"frames", frames}};
            writeText(outDir / name / "video.json", clip.dump(1) + "\n");
            manifest.add(name, "video", name + "/video.json", {{"frameRate", fps}, {"length", length}, {"frames", total}});
        }
    }
}

} // namespace orvo::resgen
