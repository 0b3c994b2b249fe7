// The battle goes on when the disk stops taking the save file's writes in mid-fight.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>

#include "engine/core/Notice.h"
#include "engine/store/ChildProcess.h"
#include "engine/store/SqliteSettingsStore.h"
#include "support/TestSupport.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo::testing {
namespace {

namespace fs = std::filesystem;

// Stands in for game logic that saves as it goes: the frame count, every frame.
class FrameSaver : public Component {
public:
    int frames = 0;

protected:
    void update() override { SettingsStore::current().setInt("savedFrames", ++frames); }
};

// Sets the file-size limit of this process: at the save files' present size the next write is
// refused, much as on a full disk; at the old limit writes go through again.
class DiskLimit {
public:
    explicit DiskLimit(const fs::path& file) : file_(file) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        unlimited_ = limit_.rlim_cur;
    }
    bool fillUp() {
        limit_.rlim_cur = std::max(fs::file_size(file_), fs::file_size(file_.string() + "-wal"));
        return ::setrlimit(RLIMIT_FSIZE, &limit_) == 0;
    }
    bool free() {
        limit_.rlim_cur = unlimited_;
        return ::setrlimit(RLIMIT_FSIZE, &limit_) == 0;
    }

private:
    fs::path file_;
    rlimit limit_{};
    rlim_t unlimited_ = 0;
};

using SaveFailure = BattleStage;

int failedComponents(Scene& scene) {
    int n = 0;
    for (auto& root : scene.roots())
        root->visit([&](GameObject& o) {
            for (auto& c : o.components()) n += c->hookFailed();
        });
    return n;
}

TEST_F(SaveFailure, TheBattleRunsOnWithANoticeWhileTheDiskRefusesWritesAndKeepsWhatWasSaved) {
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    auto child = test::runInChild([&]() -> std::string {
        SettingsStore::install(std::make_unique<SqliteSettingsStore>(file));
        DataController::setPlayerName("Alda");
        EquipmentDataIoController::setMagicPoint(4);
        Scene& scene = load();
        auto& saver = scene.createObject("saver").addComponent<FrameSaver>();
        step(kFramesPerSecond);
        std::ostringstream report;
        report << "before " << Notice::lines().size() << " " << SettingsStore::current().getInt("savedFrames") << "\n";

        DiskLimit disk(file);
        if (!disk.fillUp()) return "setrlimit failed";
        const std::string clock = at<Text>("hud/rankAndTime/time").text;
        seconds(3.f);
        report << "full " << (SettingsStore::current().getInt("savedFrames")) << " | "
               << (Notice::lines().empty() ? "" : Notice::lines().front()) << " | "
               << (at<Text>("hud/rankAndTime/time").text != clock) << " " << failedComponents(scene) << " "
               << saver.enabled() << "\n";

        if (!disk.free()) return "setrlimit failed";
        step();
        report << "freed " << Notice::lines().size() << " " << saver.frames;
        return report.str();
    });
    ASSERT_TRUE(child.exitedCleanly()) << child.report;
    std::istringstream lines(child.report);
    std::string before, full, freed;
    std::getline(lines, before);
    std::getline(lines, full);
    std::getline(lines, freed);

    const int savedBeforeTheDiskFilled = kFramesPerSecond;
    EXPECT_EQ(before, "before 0 " + std::to_string(savedBeforeTheDiskFilled)) << child.report;
    // The last value saved stays; the notice is up; the clock runs; nothing was disabled.
    EXPECT_EQ(full, "full " + std::to_string(savedBeforeTheDiskFilled) +
                        " | Progress could not be saved: the disk refused to read or write it | 1 0 1")
        << child.report;
    const int lastFrame = 4 * kFramesPerSecond + 1;
    EXPECT_EQ(freed, "freed 0 " + std::to_string(lastFrame)) << child.report;

    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.getString("playerName"), "Alda");
    EXPECT_EQ(reopened.getInt("magicpoint"), 4);
    EXPECT_EQ(reopened.getInt("savedFrames"), lastFrame);
}

} // namespace
} // namespace orvo::testing
