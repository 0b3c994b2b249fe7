// Test entry point: the engine log is kept quiet unless ORVO_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Debug.h"
#include "game/GameComponents.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orvo::registerGameComponents();
    if (!std::getenv("ORVO_TEST_LOG")) orvo::Debug::setSink([](orvo::LogLevel, std::string_view) {});
    return RUN_ALL_TESTS();
}
