#include "engine/resources/RemoteResources.h"

#include "engine/net/PackageTransport.h"

namespace orvo::RemoteResources {

// The files beside the page come through the browser's fetch, as the scene packages do: its
// answers arrive between frames and are handed on at the next frame's start.
std::unique_ptr<PackageTransport> platformTransport() { return PackageTransport::create(); }

} // namespace orvo::RemoteResources
