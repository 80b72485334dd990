// The embroidery window with a design loaded, stitched out and a large hoop
// attached, so that the control stops in stitchStopped and the main deck
// shows the stitch-out page; with the control's state, its page, the
// machine's publishing of a parameter and a hoop status, and the page's
// own deck and the widgets of its cards. A main application with the two
// knobs' encoders offers its knob map to the window (a null binding at the
// bottom of each knob's stack).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_messages.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_states.h"
#include "ui/main/uicmirel1/knob_app.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace ebywindowtest {

class EbyStitchOut : public EbyWindow {
 protected:
  void SetUp() override {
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
  // What a test needs before the window builds, and what it lets go with
  // the knobs (window thread).
  virtual void beforeBuild() {}
  virtual void beforeKnobsGo() {}
  // The design stitched out.
  virtual std::string designPath() const { return "EBY_PC_CARD/D01.EXP"; }
  // The tree's hide actions pop the knobs: it goes before the knobs do. The
  // hoop of the last status stays with the process otherwise.
  void TearDown() override {
    onWindow([&] {
      win_->deleteWidgetsNow();
      (void)kit_->root().execute();
      beforeKnobsGo();
      knobs_.reset();
    });
    EbyWindow::TearDown();
    MSGI::TLastMessage<EBYI::CMsgEBYHoopStatus>::forget();
  }
  // The bindings on the knob's stack (window thread).
  std::size_t bindings(int knob) { return knobs_->encoders[static_cast<std::size_t>(knob - 1)]->getStackSize(); }

  void attachHoop(std::int32_t type) {
    onWindow([&] {
      MSGI::TSenderOf<EBYI::CMsgEBYHoopStatus, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool, bool>
          sender;
      (void)sender.send(type, 1, 0, 0, true, true);
    });
    settle();
  }
  std::string state() {
    std::string name;
    onControl([&](UICEby::CUICEbyControl& control) { name = UICEby::nameOf(control.getStatus().state); });
    return name;
  }
  float page() {
    float value = -1.0f;
    onWindow([&] { value = app_->getControl()->getValue(); });
    return value;
  }
  // As the machine publishes a parameter's change.
  template <class T>
  void publish(std::int32_t id, T value) {
    onWindow([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    });
    settle();
  }
  // The page's own deck and the widgets of a card of it, in the order of
  // their rows (window thread).
  UIF::CUIFCardDeck* pageDeck() { return firstDeckIn(cardOf(mainDeck(), 16)); }
  UIF::CUIFWidget* rowOf(std::size_t card, std::size_t which) {
    const std::vector<peg::PegThing*> children = kitChildren(cardOf(pageDeck(), card));
    return which < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[which]) : nullptr;
  }
  UIF::CUIFWidget* row(std::size_t which) { return rowOf(0, which); }
  // The card the deck's value picks (an empty card is not kept shown).
  static int pickedCard(UIF::CUIFCardDeck* deck) {
    if (deck == nullptr) return -1;
    UIF::CUIFValueModel* value = deck->getValueModel();
    return static_cast<int>(value->getValue() - value->getMin());
  }
  // The card the deck shows, by number; -1 for none.
  static int shownCard(UIF::CUIFCardDeck* deck) {
    for (std::size_t card = 0; deck != nullptr && card < deck->getCardCount(); ++card) {
      if (shownCardOf(deck) == cardOf(deck, card)) return static_cast<int>(card);
    }
    return -1;
  }

  std::unique_ptr<mirel1test::CKnobApp> knobs_;
};

}  // namespace ebywindowtest
