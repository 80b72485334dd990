/*
 * Fills one 480 by 272 panel with a list, a card deck, a stepper and a slider. Each builder
 * creates its widgets, dresses them through look() and hangs them under the shared root. Value
 * models from models() tie widgets together: the stepper's buttons, its number display and the
 * slider's bar all work on the same level model. The stepper has to be built before the slider,
 * because it alone gives that model its range and starting value.
 */
#include "numbers_page.h"

#include <cstdint>

#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/numeric_text_model.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_button.h"
#include "ui/framework/uif/value_model.h"

namespace peg_demo {

namespace {

using UIF::CUIFColor;
using UIF::CUIFVisualAspect;

CUIFColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return CUIFColor(r, g, b); }

// An aspect of the state with a fill, a dark frame and the draw mode; a
// label when given, else the model's value text.
void look(UIF::CUIFWidget& w, std::int32_t state, CUIFColor fill, std::int32_t mode, const char* label = nullptr) {
  MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(state));
  a->fillColor() = fill;
  a->frameColor() = rgb(40, 40, 60);
  a->drawMode() = mode;
  UIF::CUIFTextDescriptor* text = label != nullptr ? a->labelText() : a->valueText();
  // Without a label the provider is null, yet alignment, ink and font are still set, so the
  // model's text gets its style here.
  text->set(label != nullptr ? new UIF::CUIFSimpleTextProvider(label, false) : nullptr, UIF::CUIFAlignment(),
            rgb(0, 0, 0), UIF::getUIFFont(1));
  w.addVisualAspect(a.get());
}

// The page's value models live as long as the run.
struct SModels {
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> entry{new UIF::CUIFDefaultValueModel};
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> card{new UIF::CUIFDefaultValueModel};
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> level{new UIF::CUIFDefaultValueModel};
};

// Created on the first call and shared afterwards. Building the page again would keep the values
// of entry and card, while addStepper puts level back to 5.
SModels& models() {
  static SModels m;
  return m;
}

void addList(peg::PegThing& root) {
  UIF::CUIFDefaultValueModel* entry = models().entry.get();
  // This is the highest index, not the count: 0 to 9 makes ten entries, which share the four rows
  // below.
  entry->setMax(9.0f);
  auto* list = new UIF::CUIFList(6, 6, 150, 160, entry, 0, 0);
  for (int r = 0; r < 4; ++r) {
    // A row starts every 40 units and is 38 high, which leaves a gap of 2; the last one covers 120
    // to 158 of the list's 160.
    auto* row = new UIF::CUIFActionButton(0, static_cast<std::int16_t>(r * 40), 150, 38, 0, 0);
    look(*row, 0, rgb(220, 228, 240), 4, "Entry");
    look(*row, 2, rgb(120, 170, 240), 4, "Selected entry");
    list->addItem(row);
  }
  auto* up = new UIF::CUIFActionButton(160, 6, 70, 50, 0, 0);
  look(*up, 0, rgb(200, 208, 224), 4, "Later");
  auto* down = new UIF::CUIFActionButton(160, 116, 70, 50, 0, 0);
  look(*down, 0, rgb(200, 208, 224), 4, "Earlier");
  root.add(up, false);
  root.add(down, false);
  // The buttons are children of the root, beside the list, so these calls are what connects them
  // to its scrolling.
  list->setScrollUpButton(up);
  list->setScrollDownButton(down);
  auto* pageText = new UIF::CUIFActionButton(160, 62, 70, 48, list->getPageTextModel(), 0, 0);
  look(*pageText, 0, rgb(250, 250, 240), 6);
  root.add(pageText, false);
  root.add(list, false);
}

void addCardDeck(peg::PegThing& root) {
  UIF::CUIFDefaultValueModel* card = models().card.get();
  // Indexes 0 to 2 match the three names in kCards; a card added there needs a higher maximum
  // here.
  card->setMax(2.0f);
  auto* deck = new UIF::CUIFCardDeck(240, 6, 234, 60, card, 0, 0);
  static const char* const kCards[] = {"First card", "Second card", "Third card"};
  for (const char* name : kCards) {
    auto* c = new UIF::CUIFPanel(0, 0, 234, 60, 0, 0);
    look(*c, 0, rgb(255, 220, 160), 7, name);
    // Comparing pointers is enough, since name is copied from an element of kCards. The dot sits
    // at x 6, 200 and 6 on the three cards, so it jumps sideways when the card changes.
    auto* dot = new UIF::CUIFPanel(static_cast<std::int16_t>(name == kCards[1] ? 200 : 6), 20, 20, 20, 3, 0);
    look(*dot, 0, rgb(200, 60, 60), 8);
    c->add(dot, false);
    deck->addCard(c);
  }
  deck->setAutoAdvance(16);
  root.add(deck, false);
}

void addStepper(peg::PegThing& root) {
  UIF::CUIFDefaultValueModel* level = models().level.get();
  level->setMax(10.0f);
  level->setValue(5.0f);
  level->setDefault(5.0f);
  auto* minus = new UIF::CUIFValueButton(240, 76, 50, 40, level, 0, 0);
  look(*minus, 0, rgb(200, 208, 224), 4, "-");
  minus->setStep(-1.0f);
  minus->setWrap(false);
  auto* plus = new UIF::CUIFValueButton(424, 76, 50, 40, level, 0, 0);
  look(*plus, 0, rgb(200, 208, 224), 4, "+");
  plus->setWrap(false);
  plus->setRepeat(UIF::CUIFClickable::eRepeatLongPress);  // a long press resets
  auto* shown = new UIF::CUIFActionButton(296, 76, 122, 40,
                                          new UIF::CUIFNumericTextPresentationModel(level, "%.0f", 1.0f), 0, 0);
  look(*shown, 0, rgb(250, 250, 240), 6);
  root.add(minus, false);
  root.add(plus, false);
  root.add(shown, false);
}

void addSlider(peg::PegThing& root) {
  auto* track = new UIF::CUIFPanel(240, 130, 234, 60, 0, 0);
  look(*track, 0, rgb(235, 235, 235), 1);
  root.add(track, false);
  auto* bar = new UIF::CUIFBarGraph(10, 20, 214, 20, models().level.get(), 0, 0);
  look(*bar, 0, rgb(255, 255, 255), 0);
  look(*bar, 2, rgb(80, 160, 80), 0);
  // look() has just given this aspect the dark frame, so the override must come after it; the
  // frame then matches the green fill.
  bar->findVisualAspect(2)->frameColor() = rgb(80, 160, 80);
  bar->setDraggable(true);
  track->add(bar, false);
  // The knob's middle is at 10 + 20 = 30, the same as the bar's at 20 + 10. Its id, 9, must equal
  // the one passed to setKnobId.
  auto* knob = new UIF::CUIFPanel(0, 10, 24, 40, 9, 0);
  look(*knob, 0, rgb(60, 60, 90), 7);
  track->add(knob, false);
  bar->setKnobId(9);
}

}  // namespace

void buildNumbersPage(peg::PegPresentationManager& pm) {
  auto* root = new UIF::CUIFPanel(0, 0, 480, 272, 0, 0);
  look(*root, 0, rgb(245, 245, 238), 1);
  pm.add(root, false);
  addList(*root);
  addCardDeck(*root);
  addStepper(*root);
  addSlider(*root);
}

}  // namespace peg_demo
