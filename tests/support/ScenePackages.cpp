/*
 * Reads the release and its packages through a downloader polled on the calling thread, and keeps
 * the outcome, errors included, in a function-local static. Each install then hands the same
 * finished requests to newly created landing records, so a test that follows a reset gets its
 * scenes back without another read. If the read failed, each test that asks gets a test failure
 * and nothing is installed.
 */
#include "support/ScenePackages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/PackageDownloader.h"
#include "engine/net/Release.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/ReleaseConfig.h"

#ifndef ORVO_DEFAULT_RELEASE
#error "ORVO_DEFAULT_RELEASE names the build's release.json"
#endif

namespace orvo::test {

namespace {

struct Built {
    std::optional<Release> release;
    std::vector<std::shared_ptr<PackageRequest>> requests;  // main, play, attr, select, kingdom
    std::string error;
};

Built fetchBuilt() {
    Built built;
    built.release = Release::load(ORVO_DEFAULT_RELEASE, built.error);
    if (!built.release) return built;
    // The default release reads its packages in place (file://), so the cache stays untouched.
    PackageDownloader downloader({std::filesystem::temp_directory_path() / "orvo-test-unused-cache"});
    // Requests are later paired with the landing records by index, so this order must match the
    // records array: attr is index 2 in both.
    for (const char* name : {"main", "play", "attr", "select", "kingdom"}) {
        const PackageEndpoint* endpoint = built.release->package(name);
        if (!endpoint) {
            built.error = std::string(ORVO_DEFAULT_RELEASE) + ": no package '" + name + "'";
            return built;
        }
        built.requests.push_back(downloader.fetch(*endpoint));
    }
    // The wait has a limit so that a stuck read cannot hang the test run; requests still open at
    // the deadline are reported below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (downloader.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        downloader.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each problem overwrites the one before, so the error tells of the last request that went
    // wrong.
    for (const auto& request : built.requests) {
        if (!request->isDone()) built.error = request->endpoint().name + ": still not read after 20 s";
        else if (request->failed()) built.error = request->error();
    }
    return built;
}

} // namespace

void installBuiltPackages() {
    static const Built built = fetchBuilt();
    if (!built.error.empty()) {
        ADD_FAILURE() << "the build's packages: " << built.error;
        return;
    }
    ReleaseConfig::install(*built.release);
    // Comes before the loop, which fills these records and takes each record's name as the key of
    // its bundle.
    LandingPageController::createBundleInfos();
    BundleInfo* records[] = {&LandingPageController::maininfo, &LandingPageController::playinfo,
                             &LandingPageController::attrinfo, &LandingPageController::selectinfo,
                             &LandingPageController::kingdominfo};
    for (std::size_t i = 0; i < built.requests.size(); ++i) {
        records[i]->uwr = built.requests[i];
        records[i]->isDownloadOk = true;
        LandingPageController::setBundle(records[i]->name, built.requests[i]->package());
    }
}

} // namespace orvo::test
