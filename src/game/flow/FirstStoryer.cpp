/*
 * Puts a random story page into a picture and a text at the start, then swaps in a different one
 * whenever storyTimer comes round. nowStoryIndex links the two steps: each new draw is compared
 * with it.
 */
#include "game/flow/FirstStoryer.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/StoryWhenDownload.h"

namespace orvo {

void FirstStoryer::describe(Fields& f) {
    f.field("datas", datas);
    f.field("backImg", backImg);
    f.field("story", story);
}

void FirstStoryer::start() {
    if (pageCount() == 0) {
        Debug::logWarning("FirstStoryer: no story pages to show");
        return;
    }
    showPage(Random::range(0, pageCount()));
}

void FirstStoryer::update() {
    storyTimer.ifTimerOkDoLoop([this] { showNextPage(); });
}

void FirstStoryer::showNextPage() {
    // Redrawing until the page changes needs a second page to change to.
    if (pageCount() < 2) return;
    int next = nowStoryIndex;
    while (next == nowStoryIndex) next = Random::range(0, pageCount());
    showPage(next);
}

void FirstStoryer::showPage(int index) {
    // Stored before the null check, so an empty entry still counts as the current page and the
    // next draw moves off it.
    nowStoryIndex = index;
    const StoryWhenDownload* page = datas[static_cast<std::size_t>(index)];
    if (!page) return;
    if (backImg) backImg->sprite = page->backImg;
    if (story) story->text = page->contents;
}

} // namespace orvo
