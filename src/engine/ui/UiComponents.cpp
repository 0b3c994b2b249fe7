/*
 * Registers the UI component types under the names scene data uses for them, and gives some of
 * them methods that can be called by name.
 */
#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CompactLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"

namespace orvo {

// The UI types by scene-data name; all run in scene order (execution order 0).
void registerUiComponents() {
    // The strings are separate from the C++ names: renaming a class leaves them as they are, while
    // changing a string breaks the scene data that uses it.
    defineComponent<RectTransform>("RectTransform");
    defineComponent<Canvas>("Canvas");
    defineComponent<Image>("Image");
    defineComponent<Text>("Text");
    defineComponent<TextMesh>("TextMesh");
    defineComponent<Button>("Button").method("click", &Button::click);
    defineComponent<Toggle>("Toggle").method("setIsOn", &Toggle::setIsOn);
    // The bound setter is the one that calls onValueChanged on a change; setValueWithoutNotify is
    // not offered by name.
    defineComponent<Scrollbar>("Scrollbar").method("setValue", &Scrollbar::setValue);
    defineComponent<ProgressBar>("ProgressBar").method("setValue", &ProgressBar::setValue);
    // Both ends of an edit are offered by name, along with replacing the text.
    defineComponent<InputField>("InputField")
        .method("setText", &InputField::setText)
        .method("activate", &InputField::activate)
        .method("deactivate", &InputField::deactivate);
    defineComponent<EventSystem>("EventSystem");
    defineComponent<EventTrigger>("EventTrigger");
    defineComponent<BoxCollider2D>("BoxCollider2D");
    defineComponent<CompactLayout>("CompactLayout");
}

} // namespace orvo
