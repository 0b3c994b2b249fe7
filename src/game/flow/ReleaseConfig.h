#pragma once
#include <optional>
#include <string>

#include "engine/net/Release.h"

namespace orvo {

// The release the game runs with: the package endpoints, the ad ids and the sponsor's pages.
// The program installs it at start; a release that could not be read leaves only its error.
class ReleaseConfig {
public:
    static void install(Release release);
    static void installFailure(std::string error);
    // Null when no release was installed or it could not be read.
    static const Release* current();
    // Why there is no release ("" when one is installed or none was asked for).
    static const std::string& error();
    static void reset();
};

} // namespace orvo
