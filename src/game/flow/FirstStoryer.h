#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class Image;
class StoryWhenDownload;
class Text;

// The story panel beside the downloads: shows a random page of `datas` and every 16 s another one.
// A single page stays up; without pages the panel shows none and keeps what the scene drew.
class FirstStoryer : public Component {
public:
    static constexpr int kNoPage = 99;

    std::vector<StoryWhenDownload*> datas;
    VsTimer storyTimer{16.f};
    Image* backImg = nullptr;
    Text* story = nullptr;
    int nowStoryIndex = kNoPage;

    void describe(Fields& f) override;

protected:
    void start() override;
    void update() override;

private:
    int pageCount() const { return static_cast<int>(datas.size()); }
    void showNextPage();
    void showPage(int index);
};

} // namespace orvo
