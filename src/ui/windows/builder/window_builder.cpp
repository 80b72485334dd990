#include "ui/windows/builder/window_builder.h"

#include <utility>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UICMirel1::builder {

namespace {

constexpr const char* kSource = "uicmirel1/defaultconfig/cwindowbuilder";
constexpr std::uint16_t kContainerStatus = 0x8000;

UIF::CUIFValueModel* valueModel(UIF::CUIFPresentationModel* model) {
  if (model == nullptr) return nullptr;
  auto* value = dynamic_cast<UIF::CUIFValueModel*>(model);
  TCSI::assertThat(value != nullptr, kSource);
  return value;
}

void applyAspect(UIF::CUIFVisualAspect* aspect, const SAspect& row, const char* label) {
  aspect->drawMode() = row.drawMode;
  if (row.fill.set) aspect->fillColor() = row.fill.toColor();
  if (row.frame.set) aspect->frameColor() = row.frame.toColor();
  if (row.background != nullptr) {
    aspect->backgroundBitmap()->setBitmap(sharedPicture(row.background), row.backgroundAt.toAlignment());
  }
  if (row.foreground != nullptr) {
    aspect->foregroundBitmap()->setBitmap(sharedPicture(row.foreground), row.foregroundAt.toAlignment());
  }
  switch (row.text) {
    case EText::eLabel:
      aspect->labelText()->set(new UIF::CUIFSimpleTextProvider(label, false), row.textAt.toAlignment(),
                               row.textColour.toColor(), UIF::getUIFFont(row.font));
      break;
    case EText::eValue:
      aspect->valueText()->set(nullptr, row.textAt.toAlignment(), row.textColour.toColor(),
                               UIF::getUIFFont(row.font));
      break;
    case EText::eNone:
      break;
  }
}

}  // namespace

UIF::CUIFLoadableBitmapProvider* sharedPicture(const char* name) {
  UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(name);
  provider->setTransparentColor(255, 255, 255);
  return provider;
}

void applyLook(UIF::CUIFWidget* widget, const SLook& look, const char* label) {
  for (const SAspect& row : look.aspects) applyAspect(widget->getVisualAspect(row.state), row, label);
}

UIF::CUIFWidget* CWindowBuilder::make(const SWidget& row) {
  UIF::CUIFPresentationModel* model = row.model != kOwn ? parts_.model(row.model) : nullptr;
  UIF::CUIFWidget* made = nullptr;
  switch (row.kind) {
    case EWidget::ePanel:
      made = model != nullptr ? new UIF::CUIFPanel(row.x, row.y, row.width, row.height, model, 0, 0)
                              : new UIF::CUIFPanel(row.x, row.y, row.width, row.height, 0, 0);
      break;
    case EWidget::eButton: {
      auto* button = model != nullptr
                         ? new UIF::CUIFActionButton(row.x, row.y, row.width, row.height, model, 0, 0)
                         : new UIF::CUIFActionButton(row.x, row.y, row.width, row.height, 0, 0);
      if ((row.options & eRepeat) != 0) button->setRepeat(1);
      made = button;
      break;
    }
    case EWidget::eCardDeck: {
      UIF::CUIFValueModel* index = valueModel(model);
      auto* deck = index != nullptr ? new UIF::CUIFCardDeck(row.x, row.y, row.width, row.height, index, 0, 0)
                                    : new UIF::CUIFCardDeck(row.x, row.y, row.width, row.height, 0, 0);
      deck->setSelectionMode(row.selectionMode);
      if (row.cards > 0) {
        UIF::CUIFValueModel* offered = deck->getValueModel();
        offered->setMax(offered->getMin() + static_cast<float>(row.cards - 1));
      }
      made = deck;
      break;
    }
    case EWidget::eList: {
      UIF::CUIFValueModel* index = valueModel(model);
      auto* list = index != nullptr ? new UIF::CUIFList(row.x, row.y, row.width, row.height, index, 0, 0)
                                    : new UIF::CUIFList(row.x, row.y, row.width, row.height, 0, 0);
      if (row.scrollStep > 0) list->setScrollStep(row.scrollStep);
      made = list;
      break;
    }
  }
  if ((row.options & eContainer) != 0) made->addStatus(kContainerStatus);
  if (row.style != nullptr) made->setStyleName(row.style);
  if (row.value != 0) made->setValueInt(row.value);
  if (row.help != nullptr) made->setHelpPage(row.help);
  if (row.look != nullptr) applyLook(made, *row.look, row.text);
  if (row.action != kOwn) made->addAction(parts_.action(row.action, row.text));
  if (row.key != 0) keyed_[row.key] = made;
  return made;
}

void CWindowBuilder::join(UIF::CUIFWidget* parent, UIF::CUIFWidget* child) {
  if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(parent)) {
    deck->addCard(child);
  } else if (auto* list = dynamic_cast<UIF::CUIFList*>(parent)) {
    auto* row = dynamic_cast<UIF::CUIFActionButton*>(child);
    // A list's rows are touch buttons.
    TCSI::assertThat(row != nullptr, kSource);
    list->addItem(row);
  } else {
    parent->add(child, true);
  }
}

UIF::CUIFWidget* CWindowBuilder::build(std::span<const SWidget> rows) {
  TCSI::assertThat(!rows.empty() && rows.front().depth == 0, kSource);
  // The widgets still open to children, the deepest last.
  std::vector<std::pair<std::uint8_t, UIF::CUIFWidget*>> open;
  const auto closeDownTo = [&open](std::uint8_t depth) {
    while (open.size() > 1 && open.back().first >= depth) {
      UIF::CUIFWidget* complete = open.back().second;
      open.pop_back();
      join(open.back().second, complete);
    }
  };
  for (const SWidget& row : rows) {
    if (!open.empty()) {
      TCSI::assertThat(row.depth > 0 && row.depth <= open.back().first + 1, kSource);
      closeDownTo(row.depth);
    }
    open.emplace_back(row.depth, make(row));
  }
  closeDownTo(1);
  return open.front().second;
}

UIF::CUIFWidget* CWindowBuilder::find(std::int32_t key) const {
  const auto found = keyed_.find(key);
  return found != keyed_.end() ? found->second : nullptr;
}

}  // namespace UICMirel1::builder
