#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;
class Image;

// The picture introduction shown to a device that has not finished a landing yet: pages in
// English and Chinese, paged forward and back with wrap-around.
class IntroduceController : public Component {
public:
    static constexpr const char* kSeenKey = "isThisDeviceNewPlayer";

    static inline IntroduceController* me = nullptr;

    GameObject* introdureObj = nullptr;
    std::vector<std::string> enImgs;  // picture names, one per page
    std::vector<std::string> chImgs;  // the same pages in Chinese, same order
    Image* targetShowImg = nullptr;
    bool isTest = false;  // shows the introduction on every start

    // Runtime
    std::vector<std::string> nowImages;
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
    void setPanelShown(bool shown);
};

} // namespace orvo
