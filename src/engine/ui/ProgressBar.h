#pragma once
#include "engine/core/Component.h"

namespace orvo {

class Image;

// A value from 0 to 1 shown as the fill amount of its fill image.
class ProgressBar : public Component {
public:
    Image* fill = nullptr;

    void describe(Fields& f) override;
    float value() const { return value_; }
    // Clamped into 0..1 and shown at once.
    void setValue(float v);

protected:
    void awake() override { setValue(value_); }

private:
    float value_ = 0.f;
};

} // namespace orvo
