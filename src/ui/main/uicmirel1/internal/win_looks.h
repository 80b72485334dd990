// What the generated windows of the main application share when they fill
// their widgets' looks: pictures by name, placements, colours and texts.
//
// Every picture is a loadable provider of its own (providers of one name
// share the decoded image), keyed on white unless a window says otherwise,
// so that one window's keying never changes another's.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"

namespace UIF {
class CUIFLoadableBitmapProvider;
}

namespace UICMirel1::looks {

// The kit status bit of every widget that holds children.
constexpr std::uint16_t kContainer = 0x8000;

// A new provider of the named picture; keyed on white unless told not to.
UIF::CUIFLoadableBitmapProvider* bitmap(const char* name, bool keyed = true);

inline UIF::CUIFAlignment centred(bool shrink) { return UIF::CUIFAlignment(1, 0, 1, 0, shrink); }
// Left with the offset, centred vertically.
inline UIF::CUIFAlignment left(std::int32_t offset, bool shrink) { return UIF::CUIFAlignment(0, offset, 1, 0, shrink); }
inline UIF::CUIFAlignment right(std::int32_t offset, bool shrink) {
  return UIF::CUIFAlignment(2, offset, 1, 0, shrink);
}

// Through the colour setter, which shows the light cyans in the UI's own.
UIF::CUIFColor rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 0);

// Draw mode and, when given, the fill.
void shape(UIF::CUIFVisualAspect* aspect, std::int32_t drawMode);
void shape(UIF::CUIFVisualAspect* aspect, std::int32_t drawMode, const UIF::CUIFColor& fill);
void background(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where,
                bool keyed = true);
// A null name leaves the place for a picture that the widget's model gives.
void foreground(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where);
void label(UIF::CUIFVisualAspect* aspect, const char* text, const UIF::CUIFAlignment& where,
           const UIF::CUIFColor& colour, std::int32_t font);
// The model's text.
void value(UIF::CUIFVisualAspect* aspect, const UIF::CUIFAlignment& where, const UIF::CUIFColor& colour,
           std::int32_t font);

// Marks the widget as a holder of children.
template <class TWidget>
TWidget* container(TWidget* widget) {
  widget->addStatus(kContainer);
  return widget;
}

// Adds the child, without a redraw, and answers it.
template <class TWidget>
TWidget* addTo(UIF::CUIFWidget* parent, TWidget* child) {
  parent->add(child, false);
  return child;
}

}  // namespace UICMirel1::looks
