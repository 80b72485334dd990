// The design edit page on the embroidery window's test bed: the window
// built with a knob map that writes down what the page pushes and pops
// (knob_recorder.h), the page's decks and cards found by their places in
// the tree, the finger put down, dragged and lifted, and the window's
// combined design read.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/embroidery/uiceby/eby_presser_feet.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/windows/embroidery/knob_recorder.h"

namespace ebywindowtest {

class EbyEditPage : public EbyKnobWindow {
 protected:
  // The page's card in the main deck.
  static constexpr std::size_t kEditCard = 25;

  // The page's decks and cards (window thread).
  UIF::CUIFCardDeck* designPageDeck() { return firstDeckIn(cardOf(mainDeck(), kEditCard)); }
  UIF::CUIFCardDeck* editDeck() { return dynamic_cast<UIF::CUIFCardDeck*>(cardOf(designPageDeck(), 0)); }
  UIF::CUIFWidget* overview() { return cardOf(editDeck(), 0); }
  UIF::CUIFWidget* editCard() { return cardOf(editDeck(), 1); }
  // The widget of the parent's kit children in the order they were added.
  static UIF::CUIFWidget* child(peg::PegThing* parent, std::size_t index) {
    const std::vector<peg::PegThing*> children = kitChildren(parent);
    return index < children.size() ? dynamic_cast<UIF::CUIFWidget*>(children[index]) : nullptr;
  }
  template <class T>
  static T* childAs(peg::PegThing* parent, std::size_t index) {
    return dynamic_cast<T*>(child(parent, index));
  }
  // The index of the card a deck shows, or -1 (window thread).
  static int shownIndex(UIF::CUIFCardDeck* deck) {
    UIF::CUIFWidget* shown = shownCardOf(deck);
    for (std::size_t i = 0; deck != nullptr && i < deck->getCardCount(); ++i) {
      if (cardOf(deck, i) == shown && shown != nullptr) return static_cast<int>(i);
    }
    return -1;
  }
  int shownOf(const std::function<UIF::CUIFCardDeck*()>& deck) {
    int shown = -2;
    onWindow([&] { shown = shownIndex(deck()); });
    return shown;
  }
  // The machine tells the presser foot in use, as the feet's first.
  void publishFoot() {
    std::string first;
    onWindow([&] {
      UICEby::CUICEbyPresserFeet feet;
      ASSERT_TRUE(feet.load());
      first = feet.getNames().substr(0, feet.getNames().find(','));
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_PRESSER_FOOT_NAME,
                                                                      new PARI::CVariant(first))));
    });
    settle();
    ASSERT_FALSE(first.empty());
  }
  // The design edit page shown.
  void showEditPage() { showPage(6); }

  // The finger down, dragged by a step and up, at screen points; a drag
  // sends the movement since the last point, as the screen's input does.
  void down(int x, int y) { pointer(peg::eMsgLButtonDown, x, y, 0, 0); }
  void drag(int x, int y, int dx, int dy) { pointer(peg::eMsgPointerMove, x, y, dx, dy); }
  void up(int x, int y) { pointer(peg::eMsgLButtonUp, x, y, 0, 0); }
  void pointer(std::uint16_t type, int x, int y, int dx, int dy) {
    onWindow([&] {
      peg::PegMessage m(type, nullptr);
      m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      if (type == peg::eMsgPointerMove) m.setValue(1);
      m.userMove[0] = static_cast<std::int16_t>(dx);
      m.userMove[1] = static_cast<std::int16_t>(dy);
      kit_->queue().push(m);
    });
    settle();
  }

  // The window's combined design, as it stands once the control rested.
  const UICEby::SDesignSnapshot& designs() {
    onWindow([&] { win_->getCombinedDesign()->refresh(); });
    settle();
    return win_->getCombinedDesign()->getSnapshot();
  }
  // The value of a transformation kind of the selected design.
  double kindValue(std::int32_t kind) {
    const UICEby::SDesignSnapshot& now = designs();
    if (now.selected < 0) return -1e9;
    return now.designs.at(static_cast<std::size_t>(now.selected)).values.at(static_cast<std::size_t>(kind));
  }
  // A value model's value read on the window thread.
  float valueOf(UIF::CUIFValueModel* model) {
    float value = -1000.0f;
    onWindow([&] { value = model != nullptr ? model->getValue() : -1000.0f; });
    return value;
  }
  // The text the widget's model shows, "" without one.
  static std::string textOf(UIF::CUIFWidget* widget) {
    return textOf(widget != nullptr ? widget->getModel() : nullptr);
  }
  static std::string textOf(UIF::CUIFPresentationModel* model) {
    UIF::IUIFTextProvider* text = model != nullptr ? model->getTextProvider() : nullptr;
    const char* shown = text != nullptr ? text->getText() : nullptr;
    return shown != nullptr ? shown : "";
  }
  // Where a design point of a view falls on the screen (window thread).
  void onScreen(UIF::CUIFWidget* view, double x, double y, int& sx, int& sy) {
    double fx = 0.0;
    double fy = 0.0;
    win_->getDrawer()->mappingFor(view).toScreen(x, y, fx, fy);
    sx = static_cast<int>(fx + 0.5);
    sy = static_cast<int>(fy + 0.5);
  }
};

}  // namespace ebywindowtest
