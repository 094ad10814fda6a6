/*
 * Joins a slider to the stored UI scale: start reads the factor into it and then listens for
 * changes to save.
 */
#include "platform/ui/UiScaleSlider.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiScale.hpp"

namespace av {

void UiScaleSlider::describe(Schema<UiScaleSlider>& s) { s.field("slider", &UiScaleSlider::slider); }

void UiScaleSlider::start() {
    slider->minValue = UiScaleSetting::kMin;
    slider->maxValue = UiScaleSetting::kMax;
    // The range must be set first, since this call clamps to it.
    slider->setValueWithoutNotify(UiScaleSetting::read(engine().store()));
    // Tested on each call, as the listener may outlast this component.
    const Ref<UiScaleSlider> self(this);
    slider->addListener([self](float v) {
        if (self) self->engine().store().setFloat(UiScaleSetting::kKey, v);
    });
}

}  // namespace av
