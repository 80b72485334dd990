#include "ui/main/uicmirel1/internal/win_parts.h"

#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UICMirel1::parts {

UIF::IUIFBitmapProvider* picture(const char* name, ETransparency transparency) {
  UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(name);
  if (transparency == ETransparency::eWhite) provider->setTransparentColor(255, 255, 255);
  return provider;
}

void setBackground(UIF::CUIFWidget* widget, std::int32_t state, const char* name, const UIF::CUIFAlignment& where,
                   ETransparency transparency) {
  widget->getVisualAspect(state)->backgroundBitmap()->setBitmap(picture(name, transparency), where);
}

void setForeground(UIF::CUIFWidget* widget, std::int32_t state, const char* name, const UIF::CUIFAlignment& where) {
  widget->getVisualAspect(state)->foregroundBitmap()->setBitmap(picture(name), where);
}

void setLabel(UIF::CUIFWidget* widget, std::int32_t state, const char* text, std::int32_t font,
              const UIF::CUIFColor& colour, const UIF::CUIFAlignment& where) {
  widget->getVisualAspect(state)->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false), where, colour,
                                                   UIF::getUIFFont(font));
}

void setValueText(UIF::CUIFWidget* widget, std::int32_t state, std::int32_t font, const UIF::CUIFColor& colour,
                  const UIF::CUIFAlignment& where) {
  widget->getVisualAspect(state)->valueText()->set(nullptr, where, colour, UIF::getUIFFont(font));
}

void setLook(UIF::CUIFWidget* widget, std::int32_t state, std::int32_t drawMode, const UIF::CUIFColor& fill) {
  UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(state);
  aspect->drawMode() = drawMode;
  if (fill.isValid()) aspect->fillColor() = fill;
}

UIF::CUIFPanel* panel(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t width,
                      std::uint16_t height, std::uint16_t id) {
  auto* made = new UIF::CUIFPanel(x, y, width, height, id, 0);
  setLook(made, 0, 1);
  if (parent != nullptr) {
    holdsOthers(parent);
    parent->add(made, false);
  }
  return made;
}

UIF::CUIFPanel* card(UIF::CUIFCardDeck* deck, std::int32_t value, std::uint16_t id) {
  UIF::CUIFPanel* made = panel(nullptr, 0, 0, deck->getWidth(), deck->getHeight(), id);
  made->setValueInt(value);
  deck->addCard(made);
  return made;
}

UIF::CUIFActionButton* button(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t width,
                              std::uint16_t height, UIF::CUIFPresentationModel* model) {
  auto* made = model != nullptr ? new UIF::CUIFActionButton(x, y, width, height, model, 0, 0)
                                : new UIF::CUIFActionButton(x, y, width, height, 0, 0);
  setLook(made, 0, 1);
  if (parent != nullptr) {
    holdsOthers(parent);
    parent->add(made, false);
  }
  return made;
}

UIF::CUIFCardDeck* animation(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t width,
                             std::uint16_t height, std::int32_t period) {
  auto* deck = new UIF::CUIFCardDeck(x, y, width, height, 0, 0);
  setLook(deck, 0, 1);
  UIF::CUIFValueModel* index = deck->getValueModel();
  index->setMax(index->getMin() + 1.0f);
  deck->setAutoAdvance(period);
  holdsOthers(parent);
  parent->add(deck, false);
  return deck;
}

}  // namespace UICMirel1::parts
