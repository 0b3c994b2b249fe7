#pragma once
#include <string>

#include "engine/net/Release.h"

namespace orvo {

// The address of a file beside the page the game runs in ("main.opk" next to
// https://host/game/orvo.html is https://host/game/main.opk); the name itself without a page.
std::string pageRelativeUrl(const std::string& fileName);

// A release packed with the page names its packages as files beside it (file:///packages/...);
// in the browser they are served beside the page instead, so they are fetched over http(s) and
// kept in the cache by their version hash like any download.
void servePackagesBesidePage(Release& release);

} // namespace orvo
