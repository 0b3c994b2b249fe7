#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace orvo {

// Reads a whole file of at most maxBytes; a larger one (or a device that never ends) is refused
// after maxBytes + 1 bytes. On failure returns false and sets `error`, naming the file.
bool readLimitedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error);

} // namespace orvo
