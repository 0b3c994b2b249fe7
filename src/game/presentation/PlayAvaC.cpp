/*
 * Sets the hero's and the boss's portraits. awake publishes the instance in me, which the static
 * setBossSprite works through, while start fetches the hero's picture from AvatarController.
 */
#include "game/presentation/PlayAvaC.h"

#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "game/heroes/AvatarController.h"

namespace orvo {

const std::vector<std::string>& EnumNameTable<avaBoss>::names() {
    static const std::vector<std::string> n = {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b10", "b11"};
    return n;
}

void PlayAvaC::describe(Fields& f) {
    f.field("heroImg", heroImg);
    f.field("bossImg", bossImg);
    f.field("bossSprites", bossSprites);
}

void PlayAvaC::awake() { me = this; }

void PlayAvaC::start() { setHeroSprite(); }

void PlayAvaC::onDestroy() {
    if (me == this) me = nullptr;
}

void PlayAvaC::setHeroSprite() {
    if (heroImg) heroImg->sprite = AvatarController::getHeroAvata();
}

void PlayAvaC::setBossSprite(avaBoss bossName) {
    if (!me || !me->bossImg) return;
    const int index = static_cast<int>(bossName);
    // The list is filled separately from the enum and may be shorter: with eight entries b8 (index
    // 7) is shown, but b9 (index 8) is logged as an error and the current portrait stays.
    if (index < 0 || index >= static_cast<int>(me->bossSprites.size())) {
        Debug::logError("no boss portrait number " + std::to_string(index));
        return;
    }
    me->bossImg->sprite = me->bossSprites[static_cast<std::size_t>(index)];
}

} // namespace orvo
