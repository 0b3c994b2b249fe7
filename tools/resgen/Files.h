#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvo::resgen {

// Every problem with a source is reported through this, with the file named, and stops the step.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readText(const std::filesystem::path& path);
// Parses a JSON source; a syntax error names the file.
nlohmann::json readJson(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);
void writeBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// Files under root whose names end in ext, sorted so the output never depends on directory order.
std::vector<std::filesystem::path> listFiles(const std::filesystem::path& root, const std::string& ext);

// "a/b/c.svg" under root -> "a/b/c": the resource name of a source file.
std::string nameOf(const std::filesystem::path& root, const std::filesystem::path& file);

} // namespace orvo::resgen
