/*
 * Brings the embroidery window to a stopped stitch-out with a design loaded and a hoop attached,
 * and gives tests the means to read and drive it. Set-up keeps a fixed order: knobs,
 * beforeBuild(), build, load, stitch-out event, hoop. Derived fixtures step in through the hooks
 * and the design path. The helpers that send a message settle before they return.
 */
#include "ui/windows/embroidery/stitch_out_fixture.h"

#include "parameters/pari/param_messages.h"

namespace ebywindowtest {

EbyStitchOut::EbyStitchOut() = default;

EbyStitchOut::~EbyStitchOut() = default;

void EbyStitchOut::SetUp() {
  EbyWindow::SetUp();
  onWindow([&] { knobs_ = std::make_unique<mirel1test::CKnobApp>(); });
  beforeBuild();
  build();
  load(designPath());
  ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyStitchOut()));
  settle();
  attachHoop(10);
  ASSERT_EQ(state(), "stitchStopped");
}

void EbyStitchOut::beforeBuild() {}

void EbyStitchOut::beforeKnobsGo() {}

std::string EbyStitchOut::designPath() const { return "EBY_PC_CARD/D01.EXP"; }

void EbyStitchOut::TearDown() {
  onWindow([&] {
    // The widgets go while the encoders that pages bind to still exist; beforeKnobsGo() is a
    // derived fixture's last chance to use the knobs.
    win_->deleteWidgetsNow();
    (void)kit_->root().execute();
    beforeKnobsGo();
    knobs_.reset();
  });
  EbyWindow::TearDown();
  // The last hoop status is kept per message type, outside the fixture, so it is dropped here to
  // keep this hoop from reaching the next test.
  MSGI::TLastMessage<EBYI::CMsgEBYHoopStatus>::forget();
}

// Knobs count from 1. Unlike page(), this does not go through onWindow itself, so callers wrap it.
std::size_t EbyStitchOut::bindings(int knob) {
  return knobs_->encoders[static_cast<std::size_t>(knob - 1)]->getStackSize();
}

void EbyStitchOut::attachHoop(std::int32_t type) {
  onWindow([&] {
    MSGI::TSenderOf<EBYI::CMsgEBYHoopStatus, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool, bool>
        sender;
    (void)sender.send(type, 1, 0, 0, true, true);
  });
  settle();
}

std::string EbyStitchOut::state() {
  std::string name;
  onControl([&](UICEby::CUICEbyControl& control) { name = UICEby::nameOf(control.getStatus().state); });
  return name;
}

float EbyStitchOut::page() {
  float value = -1.0f;
  onWindow([&] { value = app_->getControl()->getValue(); });
  return value;
}

void EbyStitchOut::publishParameter(PARI::CParameter* parameter) {
  onWindow([&] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    (void)sender.send(PARI::TParameterConstPtr(parameter));
  });
  settle();
}

UIF::CUIFCardDeck* EbyStitchOut::pageDeck() { return firstDeckIn(cardOf(mainDeck(), 16)); }

UIF::CUIFWidget* EbyStitchOut::rowOf(std::size_t card, std::size_t which) {
  const std::vector<peg::PegThing*> children = kitChildren(cardOf(pageDeck(), card));
  return which < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[which]) : nullptr;
}

UIF::CUIFWidget* EbyStitchOut::row(std::size_t which) { return rowOf(0, which); }

// The card the model asks for, counted from its minimum: value 5 with minimum 3 gives 2.
// shownCard() instead finds the card on display, or -1 when there is none.
int EbyStitchOut::pickedCard(UIF::CUIFCardDeck* deck) {
  if (deck == nullptr) return -1;
  UIF::CUIFValueModel* value = deck->getValueModel();
  return static_cast<int>(value->getValue() - value->getMin());
}

int EbyStitchOut::shownCard(UIF::CUIFCardDeck* deck) {
  for (std::size_t card = 0; deck != nullptr && card < deck->getCardCount(); ++card) {
    if (shownCardOf(deck) == cardOf(deck, card)) return static_cast<int>(card);
  }
  return -1;
}

}  // namespace ebywindowtest
