/*
 * Binds the layout values of UiRect and UiCanvas to named schema fields, so that data can set
 * them; the placing and scaling arithmetic is not done here.
 */
#include "platform/ui/draw/UiRect.hpp"

#include "platform/schema/Schema.hpp"

namespace av {

void UiRect::describe(Schema<UiRect>& s) {
    s.field("anchorMin", &UiRect::anchorMin);
    s.field("anchorMax", &UiRect::anchorMax);
    s.field("pivot", &UiRect::pivot);
    s.field("size", &UiRect::size);
    s.field("offset", &UiRect::offset);
    s.field("color", &UiRect::color);
}

void UiCanvas::describe(Schema<UiCanvas>& s) {
    s.field("referenceResolution", &UiCanvas::referenceResolution);
    s.field("match", &UiCanvas::match);
    s.field("exclusive", &UiCanvas::exclusive).optional();
}

}  // namespace av
