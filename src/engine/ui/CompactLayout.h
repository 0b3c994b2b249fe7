#pragma once
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

class Scene;

// Another layout of its object for small screens, given in scene data: while the canvas shows one
// reference unit under `below` points (844x390 shows it at 0.36, 1280x720 at 0.67, full HD at 1),
// the fields set here replace the object's own; when the screen grows again the object's own come
// back. Texts drawn larger to stay readable need the room this gives them. Only the layout the
// scene data sets belongs here: a field the game changes while playing would be put back stale.
class CompactLayout : public Component {
public:
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    static constexpr float kDefaultBelow = 0.5f;

    float below = kDefaultBelow;  // points per reference unit under which this layout holds
    // RectTransform; a field left unset keeps the object's own.
    Vec2 anchorMin{kUnset, kUnset};
    Vec2 anchorMax{kUnset, kUnset};
    Vec2 pivot{kUnset, kUnset};
    Vec2 anchoredPosition{kUnset, kUnset};
    Vec2 sizeDelta{kUnset, kUnset};
    Vec2 scale{kUnset, kUnset};  // the object's local scale, x and y
    // Text; 0 keeps the text's own.
    int fontSize = 0;
    float lineSpacing = 0.f;
    bool hidden = false;  // the object is not shown while this layout holds

    void describe(Fields& f) override;

    // How many points one reference unit of the canvas covers on the screen now (Input's screen
    // size, Readability's density).
    static float pointsPerUnit();
    // Puts this layout on (compact) or takes it off; doing what is already done does nothing.
    void fit(bool compact);
    bool isApplied() const { return applied_; }
    // Fits every compact layout of the scene, shown or not, to the screen now, or to a screen that
    // shows a unit at this many points (a picture drawn at another size than the window).
    static void fitScene(Scene& scene);
    static void fitScene(Scene& scene, float pointsPerUnit);

protected:
    void awake() override;

private:
    // The values this layout does not show: the object's own while it holds, its own otherwise.
    struct Kept {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
        int fontSize = 0;
        float lineSpacing = 0.f;
        bool active = true;
    };
    void swap();

    bool applied_ = false;
    Kept kept_;
};

} // namespace orvo
