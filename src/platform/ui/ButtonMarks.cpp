/*
 * Recomputes the selected mark of the Button on the same object at each late update, from a
 * target's active flag or the quality level, overwriting marks set elsewhere.
 */
#include "platform/ui/ButtonMarks.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"

namespace av {

void SelectedWhenActive::describe(Schema<SelectedWhenActive>& s) { s.field("target", &SelectedWhenActive::target); }

void SelectedWhenActive::lateUpdate() {
    // Reads the target's own flag, so one switched on under a hidden parent still marks the
    // button.
    if (Button* b = gameObject().getComponent<Button>()) b->selected = target->activeSelf();
}

void SelectedAtQuality::describe(Schema<SelectedAtQuality>& s) { s.field("level", &SelectedAtQuality::level); }

void SelectedAtQuality::lateUpdate() {
    // With level 2, quality 2 marks the button and quality 1 clears it.
    if (Button* b = gameObject().getComponent<Button>()) b->selected = engine().application().qualityLevel() == level;
}

}  // namespace av
