#include "engine/resources/RemoteResources.h"

#include "engine/net/PackageTransport.h"

namespace orvo::RemoteResources {

// Every resource of the desktop build is installed with it.
std::unique_ptr<PackageTransport> platformTransport() { return nullptr; }

} // namespace orvo::RemoteResources
