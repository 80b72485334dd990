#include "ui/windows/builder/window_builder.h"

#include <utility>

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_button.h"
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

void setText(UIF::CUIFTextDescriptor* descriptor, const SText& text, UIF::IUIFTextProvider* provider) {
  descriptor->set(provider, text.at.toAlignment(), text.colour.toColor(), UIF::getUIFFont(text.font));
}

// The labels of one look's states: one provider per text, shared by every
// state that shows it.
class CLabels {
 public:
  UIF::IUIFTextProvider* of(const char* text) {
    if (text == nullptr) return nullptr;
    if (text != text_) {
      provider_ = MMU::CRcPtr<UIF::IUIFTextProvider>(new UIF::CUIFSimpleTextProvider(text, false));
      text_ = text;
    }
    return provider_.get();
  }

 private:
  const char* text_ = nullptr;
  MMU::CRcPtr<UIF::IUIFTextProvider> provider_;
};

void setPicture(UIF::CUIFBitmapDescriptor* descriptor, const SLook& look, const char* name, const SPlace& at) {
  descriptor->setBitmap(*name != '\0' ? look.picture(name) : nullptr, at.toAlignment());
}

void applyAspect(UIF::CUIFVisualAspect* aspect, const SLook& look, const SAspect& row, const char* label,
                 CLabels& labels) {
  if (row.drawMode != kKeep) aspect->drawMode() = row.drawMode;
  if (row.fill.set) aspect->fillColor() = row.fill.toColor();
  if (row.frame.set) aspect->frameColor() = row.frame.toColor();
  if (row.label.shown) {
    setText(aspect->labelText(), row.label, labels.of(row.label.fixed != nullptr ? row.label.fixed : label));
  }
  if (row.value.shown) setText(aspect->valueText(), row.value, nullptr);
  if (row.background != nullptr) setPicture(aspect->backgroundBitmap(), look, row.background, row.backgroundAt);
  if (row.foreground != nullptr) setPicture(aspect->foregroundBitmap(), look, row.foreground, row.foregroundAt);
}

// The rows of the deck's cards: those one level below it, up to the next row
// at its own depth or above.
std::int32_t countCards(std::span<const SWidget> rows, std::size_t deck) {
  std::int32_t cards = 0;
  for (std::size_t i = deck + 1; i < rows.size() && rows[i].depth > rows[deck].depth; ++i) {
    if (rows[i].depth == rows[deck].depth + 1) ++cards;
  }
  return cards;
}

}  // namespace

void askForRedraw() {
  peg::PegPresentationManager* screen = peg::PegThing::presentation();
  peg::PegMessageQueue* queue = peg::PegThing::messageQueue();
  if (screen == nullptr || queue == nullptr) return;
  queue->push(peg::PegMessage(peg::eMsgDraw, screen));
}

void showTree(UIF::CUIFPanel* root, peg::PegThing* parent) {
  root->centerIn(parent);
  parent->add(root, true);
}

void takeDown(UIF::CUIFPanel*& root) {
  if (root == nullptr) return;
  root->destroy(root);
  askForRedraw();
  root = nullptr;
}

void deleteTakenDown(peg::PegThing* tree) {
  if (peg::PegPresentationManager* screen = peg::PegThing::presentation()) screen->destroyNow(tree);
}

UIF::CUIFLoadableBitmapProvider* sharedPicture(const char* name) {
  UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(name);
  provider->setTransparentColor(255, 255, 255);
  return provider;
}

UIF::IUIFBitmapProvider* SLook::sharedProvider(const char* name) { return sharedPicture(name); }

void applyLook(UIF::CUIFWidget* widget, const SLook& look, const char* label) {
  CLabels labels;
  for (const SAspect& row : look.aspects) applyAspect(widget->getVisualAspect(row.state), look, row, label, labels);
}

UIF::CUIFWidget* CWindowBuilder::make(const SWidget& row, std::int32_t cardRows) {
  UIF::CUIFPresentationModel* model = row.model != kOwn ? parts_.model(row.model) : nullptr;
  const std::int16_t x = row.x;
  const std::int16_t y = row.y;
  const std::uint16_t w = row.width;
  const std::uint16_t h = row.height;
  const std::uint16_t id = row.widgetId;
  const std::uint32_t style = row.kitStyle;
  UIF::CUIFWidget* made = nullptr;
  switch (row.kind) {
    case EWidget::ePanel:
      made = model != nullptr ? new UIF::CUIFPanel(x, y, w, h, model, id, style)
                              : new UIF::CUIFPanel(x, y, w, h, id, style);
      break;
    case EWidget::eButton:
      made = model != nullptr ? new UIF::CUIFActionButton(x, y, w, h, model, id, style)
                              : new UIF::CUIFActionButton(x, y, w, h, id, style);
      break;
    case EWidget::eCardDeck: {
      UIF::CUIFValueModel* index = valueModel(model);
      made = index != nullptr ? new UIF::CUIFCardDeck(x, y, w, h, index, id, style)
                              : new UIF::CUIFCardDeck(x, y, w, h, id, style);
      break;
    }
    case EWidget::eList: {
      UIF::CUIFValueModel* index = valueModel(model);
      made = index != nullptr ? new UIF::CUIFList(x, y, w, h, index, id, style)
                              : new UIF::CUIFList(x, y, w, h, id, style);
      break;
    }
    case EWidget::eValueButton: {
      UIF::CUIFValueModel* value = valueModel(model);
      made = value != nullptr ? new UIF::CUIFValueButton(x, y, w, h, value, id, style)
                              : new UIF::CUIFValueButton(x, y, w, h, id, style);
      break;
    }
    case EWidget::eBarGraph: {
      UIF::CUIFValueModel* value = valueModel(model);
      made = value != nullptr ? new UIF::CUIFBarGraph(x, y, w, h, value, id, style)
                              : new UIF::CUIFBarGraph(x, y, w, h, id, style);
      break;
    }
    case EWidget::eHtmlPanel: {
      auto* html = model != nullptr ? new UIF::CUIFHTMLPanel(x, y, w, h, model, id, style)
                                    : new UIF::CUIFHTMLPanel(x, y, w, h, id, style);
      if (row.text != nullptr) html->loadPage(row.text, true);
      made = html;
      break;
    }
  }
  if ((row.options & (eContainer | eStatusCleared)) != 0) made->addStatus(kContainerStatus);
  if ((row.options & eStatusCleared) != 0) made->removeStatus(kContainerStatus);
  if (row.help != nullptr) made->setHelpPage(row.help);
  if (row.style != nullptr) made->setStyleName(row.style);
  if (row.look != nullptr) applyLook(made, *row.look, row.text);
  if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(made)) {
    // The deck's model offers its cards from its minimum; models that keep
    // their own range ignore this.
    const std::int32_t cards = row.cards == kCountCards ? cardRows : row.cards;
    if (cards > 0) {
      UIF::CUIFValueModel* offered = deck->getValueModel();
      offered->setMax(offered->getMin() + static_cast<float>(cards - 1));
    }
    deck->setSelectionMode(row.selectionMode);
    if ((row.options & eFirstCardOnShow) != 0) {
      UIF::CUIFValueModel* shown = deck->getValueModel();
      deck->addShowAction(new UIF::CUIFActionSelectValue(shown, shown->getMin()));
    }
    if (row.autoAdvance > 0 && (row.options & eAdvanceOnce) != 0) {
      deck->setAutoAdvanceOnce(row.autoAdvance);
    } else if (row.autoAdvance > 0) {
      deck->setAutoAdvance(row.autoAdvance);
    }
  }
  if (row.value != 0.0f) made->setValueFloat(row.value);
  if (auto* list = dynamic_cast<UIF::CUIFList*>(made)) {
    if (row.scrollStep > 0) list->setScrollStep(row.scrollStep);
    if ((row.options & eFixedRows) != 0) list->setOption(UIF::CUIFList::kOptionFixedRows, true);
  }
  if (auto* button = dynamic_cast<UIF::CUIFValueButton*>(made)) {
    button->setStep(row.step);
    // Storing a fixed value switches the button to that mode, so it is
    // stored only for that mode and the row's mode comes last.
    if (row.buttonMode == UIF::CUIFValueButton::eModeSetFixed) button->setFixedValue(row.fixedValue);
    button->setMode(row.buttonMode);
    button->setWrap((row.options & eNoWrap) == 0);
  }
  if (auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(made)) {
    if ((row.options & eSlider) != 0) bar->setDrawAsSlider(true);
    if ((row.options & eDraggable) != 0) bar->setDraggable(true);
    if ((row.options & eShowDefault) != 0) bar->setShowDefault(true);
    if (row.knobId != 0) bar->setKnobId(row.knobId);
    if (row.barLow != 0.0f || row.barHigh != 0.0f) bar->setRange(row.barLow, row.barHigh);
  }
  if (auto* button = dynamic_cast<UIF::CUIFButton*>(made); button != nullptr && (row.options & eRepeat) != 0) {
    button->setRepeat(UIF::CUIFClickable::eRepeatAuto);
  } else if (button != nullptr && (row.options & eLongPress) != 0) {
    button->setRepeat(UIF::CUIFClickable::eRepeatLongPress);
  }
  if (row.enable != kOwn) {
    auto* clickable = dynamic_cast<UIF::CUIFClickable*>(made);
    // Only what is touched has an enabling model.
    TCSI::assertThat(clickable != nullptr, kSource);
    clickable->setModel(parts_.model(row.enable));
  }
  if (row.pressedTime > 0) made->setChangeFlashTime(row.pressedTime);
  addActions(made, row);
  if (row.shows.deck != 0) links_.emplace_back(made, row.shows);
  if (row.scrolls.list != 0) scrollLinks_.emplace_back(made, row.scrolls);
  if (row.history.panel != 0) historyLinks_.emplace_back(made, row.history);
  if (row.key != 0) {
    TCSI::assertThat(keyed_.emplace(row.key, made).second, kSource);
  }
  return made;
}

void CWindowBuilder::addActions(UIF::CUIFWidget* made, const SWidget& row) {
  if (row.action != kOwn) made->addAction(parts_.action(row.action, row.text));
  for (const SAction& action : row.actions) {
    const auto of = [&] {
      return action.onWidget ? parts_.widgetAction(action.id, made) : parts_.action(action.id, row.text);
    };
    switch (action.on) {
      case EOn::eClick:
        made->addAction(of());
        break;
      case EOn::eShow:
        made->addShowAction(of());
        break;
      case EOn::eHide:
        made->addHideAction(of());
        break;
      case EOn::ePress:
        made->addPosAction(parts_.positionAction(action.id));
        break;
      case EOn::eMove:
        made->addMovePosAction(parts_.positionAction(action.id));
        break;
      case EOn::eClickAt:
        made->addClickPosAction(parts_.positionAction(action.id));
        break;
    }
  }
}

void CWindowBuilder::join(UIF::CUIFWidget* parent, UIF::CUIFWidget* child, bool asRow) {
  if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(parent)) {
    deck->addCard(child);
  } else if (auto* list = dynamic_cast<UIF::CUIFList*>(parent); list != nullptr && asRow) {
    auto* row = dynamic_cast<UIF::CUIFActionButton*>(child);
    // A list's rows are touch buttons.
    TCSI::assertThat(row != nullptr, kSource);
    list->addItem(row);
  } else {
    parent->add(child, true);
  }
}

void CWindowBuilder::wireLinks() {
  for (const auto& [control, shows] : links_) {
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(find(shows.deck));
    TCSI::assertThat(deck != nullptr, kSource);
    UIF::CUIFValueModel* cards = deck->getValueModel();
    control->addAction(new UIF::CUIFActionSelectValue(cards, cards->getMin() + static_cast<float>(shows.card)));
  }
  links_.clear();
  for (const auto& [control, scrolls] : scrollLinks_) {
    UIF::CUIFWidget* scrolled = find(scrolls.list);
    // The "up" control of a list moves it on to its later entries, that of
    // a deck to its next card.
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(scrolled)) {
      if (scrolls.later) {
        deck->setScrollUpButton(control);
      } else {
        deck->setScrollDownButton(control);
      }
      continue;
    }
    auto* list = dynamic_cast<UIF::CUIFList*>(scrolled);
    TCSI::assertThat(list != nullptr, kSource);
    if (scrolls.later) {
      list->setScrollUpButton(control);
    } else {
      list->setScrollDownButton(control);
    }
  }
  scrollLinks_.clear();
  for (const auto& [control, history] : historyLinks_) {
    auto* panel = dynamic_cast<UIF::CUIFHTMLPanel*>(find(history.panel));
    auto* button = dynamic_cast<UIF::CUIFButton*>(control);
    TCSI::assertThat(panel != nullptr && button != nullptr, kSource);
    if (history.forward) {
      panel->setForwardButton(button);
    } else {
      panel->setBackButton(button);
    }
  }
  historyLinks_.clear();
}

UIF::CUIFWidget* CWindowBuilder::build(std::span<const SWidget> rows) {
  TCSI::assertThat(!rows.empty() && rows.front().depth == 0, kSource);
  // The widgets still open to children, the deepest last, each with its
  // row.
  struct SOpen {
    std::uint8_t depth;
    UIF::CUIFWidget* widget;
    const SWidget* row;
  };
  std::vector<SOpen> open;
  const auto closeDownTo = [&open](std::uint8_t depth) {
    while (open.size() > 1 && open.back().depth >= depth) {
      const SOpen complete = open.back();
      open.pop_back();
      join(open.back().widget, complete.widget, (complete.row->options & eNotARow) == 0);
    }
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SWidget& row = rows[i];
    if (!open.empty()) {
      TCSI::assertThat(row.depth > 0 && row.depth <= open.back().depth + 1, kSource);
      closeDownTo(row.depth);
    }
    const std::int32_t cardRows = row.kind == EWidget::eCardDeck ? countCards(rows, i) : 0;
    open.push_back({row.depth, make(row, cardRows), &row});
  }
  closeDownTo(1);
  wireLinks();
  return open.front().widget;
}

UIF::CUIFWidget* CWindowBuilder::find(std::int32_t key) const {
  const auto found = keyed_.find(key);
  return found != keyed_.end() ? found->second : nullptr;
}

}  // namespace UICMirel1::builder
