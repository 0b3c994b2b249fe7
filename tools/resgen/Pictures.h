#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "Family.h"
#include "Manifest.h"

namespace orvo::resgen {

// The art sources: palette.json, hand-drawn pictures/**/*.svg|png (the path is the resource name),
// families/*.json (templates drawn many times) and videos/*.json (frame sequences).
class Pictures {
public:
    explicit Pictures(std::filesystem::path artDir);

    // Expands every picture and video and writes it under outDir.
    void build(const std::filesystem::path& outDir, Manifest& manifest);

    // The finished SVG text of one picture (templates expanded); for tests of the sources.
    std::string svgOf(const std::string& name);

private:
    struct Source {
        std::string origin; // file that defines it, for messages
        std::string templatePath;
        Vars vars;
    };

    std::filesystem::path artDir_;
    Vars palette_;
    std::map<std::string, Source> sources_;
    std::map<std::string, std::filesystem::path> pngs_;
    std::map<std::string, std::string> templates_;
    std::map<std::string, std::string> finished_;
    std::set<std::string> expanding_;

    void loadPalette();
    void loadHandDrawn();
    void loadFamilies();
    void addSource(const std::string& name, Source source);
    const std::string& templateText(const std::string& path);
    std::string expand(const std::string& templatePath, const Vars& vars, const std::string& origin);
    void buildVideos(const std::filesystem::path& outDir, Manifest& manifest);
};

// Width and height of the outer <svg> element; throws when either is missing.
std::pair<double, double> svgSize(const std::string& svg, const std::string& name);

// The drawing inside the outer <svg> element.
std::string svgBody(const std::string& svg, const std::string& name);

} // namespace orvo::resgen
