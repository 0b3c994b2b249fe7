#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleEnums.h"

namespace orvo {

class GameObject;
class Text;

// The attribute preview of the skill page: the saved job's record with its creation-time skills
// (the figures the next battle starts from before look and equipment), the level and the six
// skill counts. Rebuilt at every opening, so it shows points spent since.
class ShowHeroAtt : public Component {
public:
    Text* content = nullptr;
    GameObject* attrPlat = nullptr;

    void describe(Fields& f) override;

    void openAttr();
    void closeAttr();
    void getAttrValueIncludeSkill();
    static RoleAttribute knightAttr();
    static RoleAttribute fighterAttr();
    static void skill_01_Knight(RoleAttribute& attr);
    static void skill_o2_Knight(RoleAttribute& attr);
    static void skill_01_Fighter(RoleAttribute& attr);

    // The preview text of a record; the labels of the job's six skills.
    static std::string previewText(HeroJob job, const RoleAttribute& attr);

protected:
    void start() override;
};

} // namespace orvo
