#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;
class Text;

// Shows the player's unspent skill points where they can be spent from: a badge on a button, or
// a line such as "Skill points to spend: 12". The badge hides while nothing is left to spend.
// The count is read from the store every frame, so a reset or a grant shows at once; the text
// is written only when the count changes.
class SkillPointBadge : public Component {
public:
    // What shows and hides; its text (or a child's) carries the count. Not the badge's own
    // object: a hidden object stops updating, so it could never show again.
    GameObject* badge = nullptr;
    Text* count = nullptr;
    // The count's text; "{n}" stands for the number.
    std::string format = "{n}";

    void describe(Fields& f) override;

    // `format` with the number in place of "{n}".
    static std::string textFor(const std::string& format, std::int32_t points);

protected:
    void start() override;
    void update() override;

private:
    void show(std::int32_t points);

    std::int32_t shown_ = -1;
};

} // namespace orvo
