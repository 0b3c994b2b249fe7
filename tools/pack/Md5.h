#pragma once
#include <string>
#include <string_view>

namespace orvo::pack {

// The 128-bit MD5 digest of the bytes as 32 lower-case hex digits. It names a package version, so
// a package whose bytes change gets a new one; it is not used for anything a forger could exploit.
std::string md5Hex(std::string_view bytes);

} // namespace orvo::pack
