// libFuzzer entry for one target, chosen at build time by ORVO_FUZZ_TARGET (a function of
// targets/FuzzTargets.h). A problem the target reports stops the run like a crash, so libFuzzer
// keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/store/MemorySettingsStore.h"
#include "game/GameComponents.h"
#include "targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        orvo::registerGameComponents();
        orvo::Debug::setSink([](orvo::LogLevel, std::string_view) {});
        orvo::SettingsStore::install(std::make_unique<orvo::MemorySettingsStore>());
        return true;
    }();
    (void)ready;
    const std::string problem = orvo::fuzz::ORVO_FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz target found a fault: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
