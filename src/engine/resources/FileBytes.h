#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace orvo {

// Reads a whole file of at most maxBytes. A larger file, a device or a pipe that never ends is
// refused after maxBytes + 1 bytes, so nothing is ever read without bound. On failure returns false
// and sets `error` to a message naming the file.
bool readFileBytes(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error);

} // namespace orvo
