// The small steps the generated windows of the main application are built
// from: panels and buttons placed in their parent, pictures looked up by
// name, texts in a numbered font, and the placements the windows use.
//
// Every picture is taken white-transparent unless the caller asks for it as
// it is found; the providers are the process-wide ones of their names.
//
// Threads: the screen window thread, where the windows build their trees.
#pragma once

#include <cstdint>

#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/panel.h"

namespace UIF {
class IUIFBitmapProvider;
class IUIFTextProvider;
}  // namespace UIF

namespace UICMirel1::parts {

// The kit status bit of every widget that holds others.
inline constexpr std::uint16_t kContainerStatus = 0x8000;

// Placements, without taking room from what remains unless said.
inline UIF::CUIFAlignment centred() { return {UIF::CUIFAlignment::eCenter, 0, UIF::CUIFAlignment::eCenter, 0, false}; }
inline UIF::CUIFAlignment placed(std::int32_t horizontal, std::int32_t vertical, std::int32_t horizontalOffset = 0,
                                 std::int32_t verticalOffset = 0, bool shrink = false) {
  return {horizontal, horizontalOffset, vertical, verticalOffset, shrink};
}
inline constexpr std::int32_t kLeft = UIF::CUIFAlignment::eStart;
inline constexpr std::int32_t kTop = UIF::CUIFAlignment::eStart;
inline constexpr std::int32_t kCentre = UIF::CUIFAlignment::eCenter;
inline constexpr std::int32_t kRight = UIF::CUIFAlignment::eEnd;
inline constexpr std::int32_t kBottom = UIF::CUIFAlignment::eEnd;

// Whether a picture is drawn without its white.
enum class ETransparency : std::uint8_t { eWhite, eAsFound };

// The named picture's provider.
UIF::IUIFBitmapProvider* picture(const char* name, ETransparency transparency = ETransparency::eWhite);

// The picture as background (foreground) of the widget's state.
void setBackground(UIF::CUIFWidget* widget, std::int32_t state, const char* name, const UIF::CUIFAlignment& where,
                   ETransparency transparency = ETransparency::eWhite);
void setForeground(UIF::CUIFWidget* widget, std::int32_t state, const char* name, const UIF::CUIFAlignment& where);
// A fixed label (or the model's value text, for a null text) in a numbered
// font and colour.
void setLabel(UIF::CUIFWidget* widget, std::int32_t state, const char* text, std::int32_t font,
              const UIF::CUIFColor& colour, const UIF::CUIFAlignment& where);
void setValueText(UIF::CUIFWidget* widget, std::int32_t state, std::int32_t font, const UIF::CUIFColor& colour,
                  const UIF::CUIFAlignment& where);
// Draw mode and fill of a state; an invalid colour leaves the fill alone.
void setLook(UIF::CUIFWidget* widget, std::int32_t state, std::int32_t drawMode,
             const UIF::CUIFColor& fill = UIF::CUIFColor());

// A panel of state 0 in draw mode 1, added to the parent when there is one.
UIF::CUIFPanel* panel(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t width,
                      std::uint16_t height, std::uint16_t id = 0);
// A panel that is a card of the deck, with the card's value.
UIF::CUIFPanel* card(UIF::CUIFCardDeck* deck, std::int32_t value, std::uint16_t id = 0);
// A touch button of state 0 in draw mode 1, on its own model or the given
// one, added to the parent when there is one.
UIF::CUIFActionButton* button(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t width,
                              std::uint16_t height, UIF::CUIFPresentationModel* model = nullptr);
// A deck on its own card-index model for two cards (maximum = minimum + 1)
// that steps on every period of ticks and wraps, added to the parent.
UIF::CUIFCardDeck* animation(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t width,
                             std::uint16_t height, std::int32_t period);
// Marks the widget as holding others.
inline void holdsOthers(UIF::CUIFWidget* widget) { widget->addStatus(kContainerStatus); }

}  // namespace UICMirel1::parts
