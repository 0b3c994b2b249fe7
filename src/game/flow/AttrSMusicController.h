#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace orvo {

class AudioSource;

// The pages of the learning scene that have music of their own; `init` plays nothing.
enum class PageName { skill = 0, equipment = 1, init = 2 };

// The learning scene's music: random tracks, one after another, from the list of the page shown.
// It plays whatever the stored music switch says.
class AttrSMusicController : public Component {
public:
    AudioSource* musicPlayer = nullptr;
    // Sound resource names.
    std::vector<std::string> skillMusics;
    std::vector<std::string> eqMusics;
    PageName nowPage = PageName::init;
    // Set on creation.
    static inline AttrSMusicController* me = nullptr;

    void describe(Fields& f) override;

    // Stops what plays and starts a random track of the page's list.
    static void playMusic(PageName page);
    static void stopMusic();

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void playFrom(PageName page);
    void stop();
    const std::vector<std::string>* tracksOf(PageName page) const;
};

} // namespace orvo
