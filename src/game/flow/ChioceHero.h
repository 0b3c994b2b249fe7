#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class AsyncOperation;
class GameObject;
class InputField;
class Text;
class Toggle;

// The hero choice: a look, a job and a name make a new hero, then the journey the main menu
// began goes on.
class ChioceHero : public Component {
public:
    static constexpr std::int32_t kNothingChosen = 99;
    // Job toggle indices.
    static constexpr std::int32_t kFighterToggle = 0;
    static constexpr std::int32_t kKnightToggle = 1;

    // Set on creation.
    static inline ChioceHero* me = nullptr;

    std::vector<Toggle*> roleToggles;  // index = stored look index
    std::vector<Toggle*> jobsToggles;
    InputField* nameInput = nullptr;
    GameObject* dataNotOkText = nullptr;
    Text* progress = nullptr;

    // Runtime.
    std::int32_t nowSelectedHeroIndex = kNothingChosen;
    std::int32_t nowSelectedJobIndex = kNothingChosen;
    std::shared_ptr<AsyncOperation> record;
    VsTimer timer{0.1f};

    void describe(Fields& f) override;

    void selectHeroForBtn(std::int32_t heroIndex);
    void selectJobForBtn(std::int32_t heroIndex);
    void selectHero(std::int32_t heroIndex);
    void selectJobs(std::int32_t jobsIndex);
    bool isDataOk() const;
    void createNewPlayer();
    void choiceKnight();
    void choiceFighter();
    void changeToCorrectScene();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // A chosen toggle can only be left by choosing another, so it stops taking clicks.
    static void select(const std::vector<Toggle*>& toggles, std::int32_t index, std::int32_t& selected);
    static void chooseFromButton(const std::vector<Toggle*>& toggles, std::int32_t index);
    void showLoadProgress();
};

} // namespace orvo
