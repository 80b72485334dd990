/*
 * Builds panels, buttons and card decks and fills in the looks of their states. The widget makers
 * pass their result through `plain`, so it starts with state 0 in draw mode 1, and callers then
 * refine single states with `shape`, `background`, `foreground`, `label` and `value`. Cards are
 * panels sized from their deck, which therefore has to exist first. Widgets are returned without a
 * parent, except that `card` puts its panel into the deck.
 */
#include "ui/main/uicmirel1/internal/win_parts.h"

#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICMirel1::parts {

namespace {

// State 0 in draw mode 1.
template <class TWidget>
TWidget* plain(TWidget* made) {
  // `drawMode()` gives access to the stored mode, so the assignment changes the widget's look
  // itself.
  made->getVisualAspect(0)->drawMode() = 1;
  return made;
}

// On the given model; without one, on a new default model of its own.
template <class TWidget>
TWidget* onModel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                 UIF::CUIFPresentationModel* model) {
  // The model is chosen at construction: a null pointer selects the constructor without a model
  // argument instead of being passed on.
  return model != nullptr ? new TWidget(x, y, width, height, model, 0, 0) : new TWidget(x, y, width, height, 0, 0);
}

}  // namespace

UIF::CUIFLoadableBitmapProvider* picture(const char* name, ETransparency transparency) {
  auto* provider = new UIF::CUIFLoadableBitmapProvider(name, nullptr);
  if (transparency == ETransparency::eWhite) provider->setTransparentColor(255, 255, 255);
  return provider;
}

bool hasPicture(const char* name) {
  UIF::IUIFBitmapStreamFactory* pictures = UIF::IUIFBitmapStreamFactory::getInstance();
  // Without a factory the answer is false, the same as for a picture that does not exist.
  return pictures != nullptr && pictures->exists(name);
}

void shape(UIF::CUIFVisualAspect* aspect, std::int32_t drawMode, const UIF::CUIFColor& fill) {
  aspect->drawMode() = drawMode;
  // An unset colour keeps the present fill, so a caller can change the draw mode alone; the flat
  // `arrowLooks` relies on this.
  if (fill.isSet()) aspect->fillColor() = fill;
}

void background(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where,
                ETransparency transparency) {
  aspect->backgroundBitmap()->setBitmap(picture(name, transparency), where);
}

void foreground(UIF::CUIFVisualAspect* aspect, const char* name, const UIF::CUIFAlignment& where) {
  // A null name still sets the placement, which a picture from the model then uses.
  aspect->foregroundBitmap()->setBitmap(name != nullptr ? picture(name) : nullptr, where);
}

void label(UIF::CUIFVisualAspect* aspect, const char* text, const UIF::CUIFAlignment& where,
           const UIF::CUIFColor& colour, std::int32_t font) {
  aspect->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false), where, colour, UIF::getUIFFont(font));
}

void value(UIF::CUIFVisualAspect* aspect, const UIF::CUIFAlignment& where, const UIF::CUIFColor& colour,
           std::int32_t font) {
  // No text provider is given: the call fixes only where and how the model's text appears.
  aspect->valueText()->set(nullptr, where, colour, UIF::getUIFFont(font));
}

void faceLooks(UIF::CUIFWidget* widget, const char* name) {
  // Each of the two states gets a picture provider of its own, since `background` makes a new one
  // per call. Other states are left alone.
  for (const std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(state);
    shape(aspect, 1);
    background(aspect, name, centred());
  }
}

namespace {

// The common path of the flat and the raised arrows. State 0 is finished before state 1 is asked
// for, because the disabled look starts as a copy of the normal one; in the other order it would
// miss the draw mode and fill set here. After that, state 1 needs only its own picture.
void arrowLooks(UIF::CUIFWidget* widget, const char* enabled, const char* disabled, std::int32_t normalMode,
                const UIF::CUIFColor& normalFill, std::int32_t selectedMode, const UIF::CUIFColor& selectedFill,
                const UIF::CUIFAlignment& selectedAt) {
  UIF::CUIFVisualAspect* normal = widget->getVisualAspect(0);
  shape(normal, normalMode, normalFill);
  foreground(normal, enabled, centred());
  foreground(widget->getVisualAspect(1), disabled, centred());
  UIF::CUIFVisualAspect* selected = widget->getVisualAspect(2);
  shape(selected, selectedMode, selectedFill);
  foreground(selected, enabled, selectedAt);
}

}  // namespace

void arrowLooks(UIF::CUIFWidget* widget, const char* enabled, const char* disabled) {
  // The unset colours make `shape` skip both fills, so only the draw modes and pictures change.
  arrowLooks(widget, enabled, disabled, 1, UIF::CUIFColor(), 1, UIF::CUIFColor(), centred());
}

void arrowLooks(UIF::CUIFWidget* widget, const char* enabled, const char* disabled, const UIF::CUIFColor& face,
                const UIF::CUIFAlignment& pressedAt) {
  // `pressedAt` moves the picture in the selected state only; the normal and disabled pictures
  // stay centred.
  arrowLooks(widget, enabled, disabled, 4, face, 6, kPressed, pressedAt);
}

UIF::CUIFPanel* panel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id) {
  return plain(new UIF::CUIFPanel(x, y, width, height, id, 0));
}

// A bare 0 as the fifth argument fits both this overload and the one with an id, and does not
// compile; `nullptr` selects this one and gives a panel on its own model.
UIF::CUIFPanel* panel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                      UIF::CUIFPresentationModel* model) {
  return plain(onModel<UIF::CUIFPanel>(x, y, width, height, model));
}

UIF::CUIFActionButton* button(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                              UIF::CUIFPresentationModel* model) {
  return plain(onModel<UIF::CUIFActionButton>(x, y, width, height, model));
}

UIF::CUIFPanel* picturePanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                             const char* name, const UIF::CUIFAlignment& where, ETransparency transparency,
                             std::uint16_t id) {
  UIF::CUIFPanel* made = panel(x, y, width, height, id);
  // Without a name the result is a plain panel, and `where` and `transparency` have no effect.
  if (name != nullptr) background(made->getVisualAspect(0), name, where, transparency);
  return made;
}

UIF::CUIFPanel* wholeCard(UIF::CUIFCardDeck* deck, std::int32_t value, std::uint16_t id) {
  // The size is read from the deck now; a later change of the deck's size does not reach the card
  // through this code.
  UIF::CUIFPanel* made = panel(0, 0, deck->getWidth(), deck->getHeight(), id);
  made->setValueInt(value);
  return made;
}

UIF::CUIFPanel* card(UIF::CUIFCardDeck* deck, std::int32_t value, std::uint16_t id) {
  UIF::CUIFPanel* made = wholeCard(deck, value, id);
  // The value is already set at this point, which a deck that picks its cards by value needs when
  // the card is added.
  deck->addCard(made);
  return made;
}

void offerCards(UIF::CUIFCardDeck* deck, std::int32_t cards) {
  UIF::CUIFValueModel* index = deck->getValueModel();
  // Both ends of the range count, hence the -1: two cards from a minimum of 0 give a maximum of 1.
  // The count has to be at least 1, or the maximum falls below the minimum.
  index->setMax(index->getMin() + static_cast<float>(cards - 1));
}

UIF::CUIFCardDeck* animation(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                             std::int32_t period) {
  UIF::CUIFCardDeck* deck = plain(new UIF::CUIFCardDeck(x, y, width, height, 0, 0));
  // The range covers both frames before the stepping starts. The deck is still empty when it is
  // returned; the caller adds the two cards.
  offerCards(deck, 2);
  deck->setAutoAdvance(period);
  return deck;
}

}  // namespace UICMirel1::parts
