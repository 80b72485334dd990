/*
 * Small helpers that write one part of a widget state's look: draw mode and fill, background or
 * foreground picture, fixed label or model text. The picture helpers go through `bitmap`, which
 * makes a new provider on each call, and the text helpers fetch their font by number.
 */
#include "ui/main/uicmirel1/internal/win_looks.h"

#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"

namespace UICMirel1::looks {

UIF::CUIFLoadableBitmapProvider* bitmap(const char* name, bool keyed) {
  auto* provider = new UIF::CUIFLoadableBitmapProvider(name, nullptr);
  // White is keyed on this provider alone; another one of the same name keeps its own setting.
  if (keyed) provider->setTransparentColor(255, 255, 255);
  return provider;
}

UIF::CUIFColor rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  UIF::CUIFColor colour;
  colour.setRgb(red, green, blue);
  colour.setAlpha(alpha);
  return colour;
}

// Leaves the fill colour as it was; the overload below replaces it.
void shape(UIF::CUIFVisualAspect* aspect, std::int32_t drawMode) { aspect->drawMode() = drawMode; }

void shape(UIF::CUIFVisualAspect* aspect, std::int32_t drawMode, const UIF::CUIFColor& fill) {
  aspect->drawMode() = drawMode;
  aspect->fillColor() = fill;
}

void background(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where, bool keyed) {
  aspect->backgroundBitmap()->setBitmap(bitmap(name, keyed), where);
}

void foreground(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where) {
  // With a null name the placement is still set, so a picture from the model appears at `where`.
  aspect->foregroundBitmap()->setBitmap(name != nullptr ? bitmap(name) : nullptr, where);
}

void label(UIF::CUIFVisualAspect* aspect, const char* text, const UIF::CUIFAlignment& where,
           const UIF::CUIFColor& colour, std::int32_t font) {
  aspect->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false), where, colour, UIF::getUIFFont(font));
}

void value(UIF::CUIFVisualAspect* aspect, const UIF::CUIFAlignment& where, const UIF::CUIFColor& colour,
           std::int32_t font) {
  // The null provider means no fixed text; placement, colour and font then apply to the model's
  // text.
  aspect->valueText()->set(nullptr, where, colour, UIF::getUIFFont(font));
}

}  // namespace UICMirel1::looks
