/*
 * Registers DataController under a text name, with its start order and a table that binds method
 * names to member functions.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/persistence/DataController.h"

namespace orvo {

// The player data starts before the fighters (order -50), so they read this run's progress on their first frame.
void registerPersistenceComponents() {
    using D = DataController;
    // The chained calls all add to one definition. The strings are bound apart from the C++ names,
    // so a member function can be renamed while its string stays, and a new method can be reached
    // by name through this definition after it gets a line here.
    defineComponent<DataController>("DataController")
        .order(-50)
        .method("initAllData", &D::initAllData)
        .method("rePlay", &D::rePlay)
        .method("initRoleSetting", &D::initRoleSetting)
        .method("setNotFirstTimePlay", &D::setNotFirstTimePlay)
        .method("setHeroRole", &D::setHeroRole)
        .method("setPlayerName", &D::setPlayerName)
        .method("recordOpenMusic", &D::recordOpenMusic)
        .method("recordCloseMusic", &D::recordCloseMusic)
        .method("setMaxRank", &D::setMaxRank)
        .method("plusOneTotalSkillPoint", &D::plusOneTotalSkillPoint)
        .method("plusTotalSkillPoint", &D::plusTotalSkillPoint)
        .method("minusOneTotalSkillPoint", &D::minusOneTotalSkillPoint)
        .method("plusSkill01", &D::plusSkill01)
        .method("plusSkill02", &D::plusSkill02)
        .method("plusSkill03", &D::plusSkill03)
        .method("plusSkill04", &D::plusSkill04)
        .method("plusSkill05", &D::plusSkill05)
        .method("plusSkill06", &D::plusSkill06);
}

} // namespace orvo
