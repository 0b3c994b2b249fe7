/*
 * Finds, reads and writes the tool's files, turning the failures it checks for into Error with the
 * path in the text. The JSON reader goes through the text reader, and the text writer through the
 * byte writer, so both kinds of output share one replace-by-rename step.
 */
#include "Files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace orvo::resgen {

namespace fs = std::filesystem;

nlohmann::json readJson(const fs::path& path) {
    try {
        // A failed read already throws an Error naming the path, which is not a JSON exception and
        // so passes this handler unchanged.
        return nlohmann::json::parse(readText(path));
    } catch (const nlohmann::json::exception& e) {
        throw Error(path.string() + ": " + e.what());
    }
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

void writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::create_directories(path.parent_path());
    // Written beside and renamed, so a reader never sees half a file.
    fs::path tmp = path;
    tmp += ".part";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw Error("cannot write " + tmp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw Error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

std::vector<fs::path> listFiles(const fs::path& root, const std::string& ext) {
    std::vector<fs::path> files;
    if (!fs::is_directory(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // ext includes the dot and must match exactly, so ".svg" does not find "A.SVG".
        if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string nameOf(const fs::path& root, const fs::path& file) {
    fs::path rel = fs::relative(file, root);
    // Drops just the last extension: "a/b.c.svg" becomes "a/b.c".
    rel.replace_extension();
    return rel.generic_string();
}

} // namespace orvo::resgen
