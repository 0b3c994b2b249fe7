#pragma once
#include "engine/core/Component.h"

namespace orvo {

class Image;

// A value from 0 to 1 shown as the fill amount of its fill image.
class ProgressBar : public Component {
public:
    float value = 0.f;
    Image* fill = nullptr;

    void describe(Fields& f) override;
    void setValue(float v);

protected:
    void awake() override { show(); }
    void update() override { show(); }

private:
    void show();
};

} // namespace orvo
