/*
 * Shows a paged introduction, pictures with captions in two language lists, until it has been
 * closed once. start decides from a stored flag whether to open it. The buttons then change the
 * page index or swap the active lists, and showPage redraws from them. Closing stores the flag.
 */
#include "game/flow/IntroduceController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvo {

void IntroduceController::describe(Fields& f) {
    f.field("introdureObj", introdureObj);
    f.field("enImgs", enImgs);
    f.field("chImgs", chImgs);
    f.field("targetShowImg", targetShowImg);
    f.field("enTexts", enTexts);
    f.field("chTexts", chTexts);
    f.field("targetShowText", targetShowText);
    f.field("isTest", isTest);
}

void IntroduceController::awake() { me = this; }

void IntroduceController::onDestroy() {
    if (me == this) me = nullptr;
}

// Only the stored value "1" keeps the panel shut; anything else opens it. With isTest on, the flag
// goes back to "0" at each start, so the introduction returns every time.
void IntroduceController::start() {
    if (isTest) {
        SettingsStore::current().setString(kSeenKey, "0");
        show();
    } else if (SettingsStore::current().getString(kSeenKey) == "1") {
        setPanelShown(false);
    } else {
        show();
    }
}

void IntroduceController::show() {
    setPanelShown(true);
    nowImages = enImgs;
    nowTexts = enTexts;
    index = 0;
    showPage();
}

// Wraps round: with three pages, index 2 goes to 0, and backBtn takes 0 to 2. The empty check
// keeps backBtn from setting -1.
void IntroduceController::forwardBtn() {
    if (nowImages.empty()) return;
    index = index + 1 >= static_cast<int>(nowImages.size()) ? 0 : index + 1;
    showPage();
}

void IntroduceController::backBtn() {
    if (nowImages.empty()) return;
    index = index <= 0 ? static_cast<int>(nowImages.size()) - 1 : index - 1;
    showPage();
}

// The flag tells which lists this press brings: true brings the en lists, false the ch ones. The
// index is kept, so the reader stays on the same page number.
void IntroduceController::enTogButton() {
    if (isEn) {
        nowImages = enImgs;
        nowTexts = enTexts;
        isEn = false;
    } else {
        nowImages = chImgs;
        nowTexts = chTexts;
        isEn = true;
    }
    showPage();
}

void IntroduceController::showPage() {
    if (!targetShowImg) return;
    if (index < 0 || index >= static_cast<int>(nowImages.size())) {
        // Lists of different lengths: the page has no twin in this language.
        Debug::logWarning("introduction: no page " + std::to_string(index + 1) + " in the list shown");
        return;
    }
    targetShowImg->sprite = nowImages[static_cast<std::size_t>(index)];
    showCaption();
}

// Called from showPage after its range check, so only the upper bound needs testing against the
// captions.
void IntroduceController::showCaption() {
    if (!targetShowText) return;
    if (index >= static_cast<int>(nowTexts.size())) {
        // A page without its words shows none rather than another page's.
        Debug::logWarning("introduction: no caption for page " + std::to_string(index + 1) + " in the list shown");
        targetShowText->text.clear();
        return;
    }
    targetShowText->text = nowTexts[static_cast<std::size_t>(index)];
}

void IntroduceController::setPanelShown(bool shown) {
    if (introdureObj) introdureObj->setActive(shown);
}

// The flag is stored only here, so leaving without closing shows the introduction again next time.
void IntroduceController::closeThis() {
    if (me) me->setPanelShown(false);
    SettingsStore::current().setString(kSeenKey, "1");
}

} // namespace orvo
