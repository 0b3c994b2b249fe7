// Scene text from outside: build() either returns a scene or throws SceneLoadError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/EngineComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        orvo::registerEngineComponents();
        orvo::Debug::setSink([](orvo::LogLevel, std::string_view) {});
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto scene = orvo::SceneLoader::build("fuzz", text);
    } catch (const orvo::SceneLoadError&) {
    }
    return 0;
}
