/*
 * Reads a whole file into memory in 64 KiB chunks and gives up once it exceeds a limit.
 */
#include "engine/net/LimitedFile.h"

#include <fstream>

namespace orvo {

bool readLimitedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                     std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    bytes.clear();
    char chunk[1 << 16];
    while (in) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so at most one chunk beyond the limit is held; a file of
        // exactly maxBytes is accepted.
        if (bytes.size() > maxBytes) {
            bytes.clear();
            error = file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    // Reaching the end also stops the loop, so bad() is what marks a read error.
    if (in.bad()) {
        bytes.clear();
        error = file.string() + ": cannot be read";
        return false;
    }
    return true;
}

} // namespace orvo
