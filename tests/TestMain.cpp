// Test entry point: every test starts from a fresh run's state; the engine log is kept quiet unless
// ORVO_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/GameComponents.h"
#include "support/RunState.h"

namespace {

class FreshRunForEveryTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { orvo::test::resetRunState(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orvo::registerGameComponents();
    if (!std::getenv("ORVO_TEST_LOG")) orvo::Debug::setSink([](orvo::LogLevel, std::string_view) {});
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunForEveryTest);
    const int status = RUN_ALL_TESTS();
    // A scene a test left loaded takes leave of the services while those still exist.
    orvo::SceneManager::unloadAll();
    return status;
}
