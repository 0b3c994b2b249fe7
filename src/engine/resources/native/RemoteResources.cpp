/*
 * Answers without touching the disk: no file is listed, and bring leaves `error` alone.
 */
#include "engine/resources/RemoteResources.h"

namespace orvo::RemoteResources {

bool listed(const std::filesystem::path&) { return false; }

bool bring(const std::filesystem::path&, std::string&) { return true; }

} // namespace orvo::RemoteResources
