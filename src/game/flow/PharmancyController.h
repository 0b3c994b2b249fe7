#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdProcess.h"

namespace orvo {

class AudioSource;
class GameObject;
class Image;
class Text;

// The pharmacy page: for each rewarded advertisement watched to its end the potion maker brews
// one to four potions of a random kind, added to the stored counts and shown at once. A skipped
// or failed advertisement, or none ready, brews nothing.
class PharmancyController : public Component {
public:
    // Adds a quantity to one stored potion count.
    using setPotionNum = void (*)(std::int32_t);

    static inline const std::string kWelcomeMessage =
        "Dear knight, I am very happy to have the opportunity to help you make some magic potions, but I will need "
        "power from the ether during the making process. When you press the created button, some advertisements "
        "will appear. When the advertisement is over, I will pour the power from the ether into the glass bottle. "
        "The types and quantities of potions are randomly generated.(There is a green bar below the ad, please wait "
        "for it to end before closing) May the power of the ether be with you.";
    static inline const std::string kNotReadyMessage =
        "The energy in the ether pool seems to have not recovered, please try again (sometimes there is a daily "
        "limit)";
    static inline const std::string kSuccessMessage =
        "Congratulations!! I succeeded in making a new magic potion. Dear knight, if you want to make more potions, "
        "I will need more etheric power.";
    static inline const std::string kFailMessage =
        "Sorry, there seems to be an error in the etheric space, I can't get enough etheric power,please try again";

    // Sound clips, played once on soundPlayer.
    std::string success;
    std::string fail;
    std::string inThisSound;
    std::string outThisSound;
    AudioSource* soundPlayer = nullptr;

    GameObject* pharmancyPage = nullptr;
    Text* roleMessage = nullptr;
    GameObject* potionImgobj = nullptr;
    Image* potionImg = nullptr;
    Text* potionNum = nullptr;
    // Pictures of the four kinds.
    std::string potion1Img;
    std::string potion2Img;
    std::string potion3Img;
    std::string potion4Img;
    Text* outPotionNum1 = nullptr;
    Text* outPotionNum2 = nullptr;
    Text* outPotionNum3 = nullptr;
    Text* outPotionNum4 = nullptr;
    // No advertisement is offered: every request is refused.
    bool isGoogleMode = false;

    // Runtime.
    AdProcess nowADSituation = AdProcess::idle;

    void describe(Fields& f) override;

    void startThis(bool playSound);
    void leaveBtn(bool playSound);
    void adsBtn();

    void openThis(bool playSound);
    void closeThis(bool playSound);
    void checkADSituation_update();
    void successAction();
    void failAction();
    void rewardAction(bool isSuccess);
    void getRandomPotion();
    void setPotionInfo(std::int32_t potion, Image* shownImg, Text* numTxt, setPotionNum setAction,
                       std::int32_t quantity);
    void openPotionRewardInfo();
    void closePotionRewardInfo();
    void updateOutSidePotionNum();

    // The quantity for a draw of 1..10: 1 for 1-2, 2 for 3-6, 3 for 7-8, 4 for 9-10.
    static std::int32_t quantityOfDraw(std::int32_t draw);

protected:
    void start() override;
    void update() override { checkADSituation_update(); }

private:
    void playOnce(const std::string& clip);
    void say(const std::string& message);
};

} // namespace orvo
