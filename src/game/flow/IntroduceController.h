#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;
class Image;
class Text;

// The picture introduction shown to a device that has not finished a landing yet: pages in
// English and Chinese, each a picture with a caption, paged forward and back with wrap-around.
class IntroduceController : public Component {
public:
    static constexpr const char* kSeenKey = "isThisDeviceNewPlayer";

    static inline IntroduceController* me = nullptr;

    GameObject* introdureObj = nullptr;
    std::vector<std::string> enImgs;  // picture names, one per page
    std::vector<std::string> chImgs;  // the same pages in Chinese, same order
    Image* targetShowImg = nullptr;
    // Each page's caption in the two languages, in the order of the pictures.
    std::vector<std::string> enTexts;
    std::vector<std::string> chTexts;
    Text* targetShowText = nullptr;
    bool isTest = false;  // shows the introduction on every start

    // Runtime
    std::vector<std::string> nowImages;
    std::vector<std::string> nowTexts;  // the captions of the list in use
    int index = 0;
    bool isEn = false;

    void describe(Fields& f) override;

    void forwardBtn();
    void backBtn();
    void enTogButton();
    // Hides the introduction and remembers that this device has seen it.
    static void closeThis();
    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void show();
    void showPage();
    void showCaption();
    void setPanelShown(bool shown);
};

} // namespace orvo
