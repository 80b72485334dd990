// The steps the generated windows of the main application are built from:
// the panels, buttons and decks of their trees, the placements of pictures
// and texts, and the looks (draw mode, fill, pictures by name, texts in a
// numbered font) of their widgets' states.
//
// Every picture is a loadable provider of its own (providers of one name
// share the decoded image), keyed on white unless a window asks for it as it
// is found, so that one window's keying never changes another's.
//
// Threads: the screen window thread, where the windows build their trees.
#pragma once

#include <cstdint>

#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFPresentationModel;
}  // namespace UIF

namespace UICMirel1::parts {

// The kit status bit of every widget that holds others.
inline constexpr std::uint16_t kContainer = 0x8000;

// ---- colours ----

// The colours the windows share. The pressed fill is written as the light
// cyan (128, 255, 255), which the colour type shows as the UI's own.
inline const UIF::CUIFColor kBlack{0, 0, 0};
inline const UIF::CUIFColor kWhite{255, 255, 255};
inline const UIF::CUIFColor kGrey{192, 192, 192};
inline const UIF::CUIFColor kBlue{0, 0, 255};
inline const UIF::CUIFColor kYellow{255, 255, 0};
inline const UIF::CUIFColor kPressed{128, 255, 255};

// The data set's bold font of the windows' texts.
inline constexpr std::int32_t kFontBold = 4;

// ---- placements ----

inline constexpr std::int32_t kLeft = UIF::CUIFAlignment::eStart;
inline constexpr std::int32_t kTop = UIF::CUIFAlignment::eStart;
inline constexpr std::int32_t kCentre = UIF::CUIFAlignment::eCenter;
inline constexpr std::int32_t kRight = UIF::CUIFAlignment::eEnd;
inline constexpr std::int32_t kBottom = UIF::CUIFAlignment::eEnd;

// Whether what is placed shrinks to fit what is left of the area.
inline UIF::CUIFAlignment placed(std::int32_t horizontal, std::int32_t vertical, std::int32_t horizontalOffset = 0,
                                 std::int32_t verticalOffset = 0, bool shrink = false) {
  return {horizontal, horizontalOffset, vertical, verticalOffset, shrink};
}
inline UIF::CUIFAlignment centred(bool shrink = false) { return placed(kCentre, kCentre, 0, 0, shrink); }
// Left (right) with the offset, centred vertically.
inline UIF::CUIFAlignment left(std::int32_t offset, bool shrink) { return placed(kLeft, kCentre, offset, 0, shrink); }
inline UIF::CUIFAlignment right(std::int32_t offset, bool shrink) {
  return placed(kRight, kCentre, offset, 0, shrink);
}

// ---- looks of a widget's state ----

// Whether a picture is drawn without its white.
enum class ETransparency : std::uint8_t { eWhite, eAsFound };

// A new provider of the named picture.
UIF::CUIFLoadableBitmapProvider* picture(const char* name, ETransparency transparency = ETransparency::eWhite);
// Whether the data set has the picture (the kit draws a box for a missing
// one).
bool hasPicture(const char* name);

// The draw mode and, when the colour is set, the fill.
void shape(UIF::CUIFVisualAspect* aspect, std::int32_t drawMode, const UIF::CUIFColor& fill = UIF::CUIFColor());
void background(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where,
                ETransparency transparency = ETransparency::eWhite);
// A null name leaves the place for a picture that the widget's model gives.
void foreground(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where);
// A fixed label (the model's value text) in a numbered font and colour.
void label(UIF::CUIFVisualAspect* aspect, const char* text, const UIF::CUIFAlignment& where,
           const UIF::CUIFColor& colour, std::int32_t font);
void value(UIF::CUIFVisualAspect* aspect, const UIF::CUIFAlignment& where, const UIF::CUIFColor& colour,
           std::int32_t font);

// The same picture as the flat face (draw mode 1) of the normal and the
// selected look.
void faceLooks(UIF::CUIFWidget* widget, const char* name);
// The picture in the normal and the selected look and its disabled picture
// in the disabled look, which starts as a copy of the normal one. Flat: both
// in draw mode 1. Raised: the normal look in mode 4 on the face, the
// selected one in mode 6 on the pressed fill, its picture where given.
void arrowLooks(UIF::CUIFWidget* widget, const char* enabled, const char* disabled);
void arrowLooks(UIF::CUIFWidget* widget, const char* enabled, const char* disabled, const UIF::CUIFColor& face,
                const UIF::CUIFAlignment& pressedAt = centred());

// ---- widgets ----

// Marks the widget as holding others.
template <class TWidget>
TWidget* container(TWidget* widget) {
  widget->addStatus(kContainer);
  return widget;
}

// Adds the child, without a redraw, to the parent, which so holds others,
// and answers the child.
template <class TWidget>
TWidget* addTo(UIF::CUIFWidget* parent, TWidget* child) {
  container(parent)->add(child, false);
  return child;
}

// A panel (a touch button) of state 0 in draw mode 1, on its own model, on
// the given one, or with the given id.
UIF::CUIFPanel* panel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                      std::uint16_t id = 0);
UIF::CUIFPanel* panel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                      UIF::CUIFPresentationModel* model);
UIF::CUIFActionButton* button(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                              UIF::CUIFPresentationModel* model = nullptr);
// A panel whose state 0 shows the picture as background, when one is named.
UIF::CUIFPanel* picturePanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                             const char* name, const UIF::CUIFAlignment& where = centred(),
                             ETransparency transparency = ETransparency::eWhite, std::uint16_t id = 0);

// A panel of the deck's size with the card's value, not yet in the deck: a
// deck that picks by value takes a card into the tree as it is added and
// lets an empty one go, so a card with children is filled first and then
// added whole.
UIF::CUIFPanel* wholeCard(UIF::CUIFCardDeck* deck, std::int32_t value, std::uint16_t id = 0);
// A panel of the deck's size that is a card of the deck, with the card's
// value.
UIF::CUIFPanel* card(UIF::CUIFCardDeck* deck, std::int32_t value, std::uint16_t id = 0);
// The deck's model ranges over that many cards from its minimum.
void offerCards(UIF::CUIFCardDeck* deck, std::int32_t cards);
// A deck of state 0 in draw mode 1 on its own card-index model for two
// cards that steps on every period of ticks and wraps: a blink, or the two
// frames of a movement.
UIF::CUIFCardDeck* animation(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                             std::int32_t period);

}  // namespace UICMirel1::parts
