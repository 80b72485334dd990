// The sewing window's tests: the window over a sewing sub-application on the
// screen thread, built on a recording kit screen with the knob stacks of a
// main application (the sewing control initialized, so that it takes stitch
// selections), and what the tests read of its tree (decks, the card a deck
// shows, kit children in the order added, looks, the main page's controls)
// and publish to it (parameters as their owners publish them, kit timer
// ticks).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "parameters/pari/parameter.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/util/uicutil/win_msg_box_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/sewing/uicsew/sew_app_fixture.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/util/uicutil/small_models.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/windows/sewing/left_panel.h"
#include "ui/windows/sewing/main_page.h"
#include "ui/windows/sewing/sewing_looks.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/sewing_pictures.h"

#include "ui/windows/sewing/win_sewing.h"

namespace sewingtest {

using UIF::CUIFCardDeck;
using UIF::CUIFWidget;

inline CUIFWidget* cardOf(CUIFCardDeck* deck, std::size_t card) {
  return deck != nullptr && card < deck->getCardCount() ? deck->getCard(card)->getWidget() : nullptr;
}
// The number of the card the deck shows, -1 for none.
inline int shownCard(CUIFCardDeck* deck) {
  if (deck == nullptr) return -2;
  for (std::size_t i = 0; i < deck->getCardCount(); ++i) {
    if (deck->getCurrentCard() == deck->getCard(i)) return static_cast<int>(i);
  }
  return -1;
}
// The kit children of the thing, the first added first.
inline std::vector<peg::PegThing*> childrenOf(peg::PegThing* thing) {
  std::vector<peg::PegThing*> children;
  for (peg::PegThing* c = thing->first(); c != nullptr; c = c->next()) children.insert(children.begin(), c);
  return children;
}
// The first added kit child of the thing that is a card deck.
inline CUIFCardDeck* deckIn(peg::PegThing* thing) {
  if (thing == nullptr) return nullptr;
  for (peg::PegThing* c : childrenOf(thing)) {
    if (auto* deck = dynamic_cast<CUIFCardDeck*>(c)) return deck;
  }
  return nullptr;
}
inline const UICMirel1::builder::SLook& sewingLookOf(UICMirel1::sewing::ELook look) {
  return UICMirel1::sewing::sewingLook(look);
}
inline bool dressedWith(CUIFWidget* widget, UICMirel1::sewing::ELook look) {
  // Every aspect the look sets exists; the first state's background is its.
  const auto& record = UICMirel1::sewing::sewingLook(look);
  for (const auto& aspect : record.aspects) {
    if (widget->findVisualAspect(aspect.state) == nullptr) return false;
  }
  return true;
}

class SewingWindow : public vyxtest::SewAppRuntime {
 protected:
  void SetUp() override {
    SewAppRuntime::SetUp();
    kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    ui_->run([this] { main_ = std::make_unique<mirel1test::CKnobMainApp>(&knobs_); });
    beforeCreate();
    create();
  }
  // What a suite makes before the sub-application looks for it.
  virtual void beforeCreate() {}
  void afterCreate() override { window_ = std::make_unique<UICMirel1::CUIWinSewing>(app_.get()); }
  void beforeTerminate() override {
    if (selecting_) app_->getSewControl()->deinitialize(phases_.token());
    window_->destroyWidgets();
    settleKit();
    window_.reset();
    UICSew::CUICSewStitchSnapshot::s_patternTypeIcons.clear();
  }
  void TearDown() override {
    SewAppRuntime::TearDown();
    main_.reset();
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
  }

  void build() {
    ui_->run([this] {
      // The sewing control takes stitch selections once it is initialized.
      if (!selecting_) app_->getSewControl()->initialize(phases_.token());
      selecting_ = true;
      window_->createWidgets(&kit_->root());
      settleKit();
    });
  }
  // The kit's waiting messages handled (window thread).
  void settleKit() { (void)kit_->root().execute(); }
  // The kit's waiting messages, taken off the queue (window thread).
  std::vector<std::pair<std::uint16_t, peg::PegThing*>> takeQueued() {
    std::vector<std::pair<std::uint16_t, peg::PegThing*>> taken;
    std::vector<peg::PegMessage> kept;
    peg::PegMessage m;
    while (kit_->queue().pop(m)) {
      taken.emplace_back(m.type, m.target);
      kept.push_back(m);
    }
    for (const auto& k : kept) kit_->queue().push(k);
    return taken;
  }
  // Ticks of the kit's timers, each followed by what they sent (window
  // thread).
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      kit_->queue().timerTick();
      settleKit();
    }
  }
  void publish(PARI::CParameter* parameter) {
    ui_->run([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(parameter));
      settleKit();
    });
  }
  template <class T>
  void publish(std::int32_t id, T value) {
    publish(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  void publishRange(std::int32_t id, float low, float high) {
    publish(new PARI::CParameter(id, new PARI::CVariant(0.0f), new PARI::CVariant(low), new PARI::CVariant(high)));
  }

  // A single pattern in the narrow width class; a widget shows its children
  // only while its parameter has a value.
  void publishNarrowSinglePattern() {
    publishRange(PARI::SEW_MACHINE_RANGE_X, -6.0f, 6.0f);
    publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, 5.0f);
    publish(PARI::SEW_MODE_IS_COMBINATION, false);
    publish(PARI::SEW_SHOW_LENGTH_TYPE, 0);
  }

  // The frame's decks (window thread).
  CUIFCardDeck* rootDeck() { return deckIn(window_->getRootWidget()); }
  CUIFCardDeck* tutorialDeck() { return deckIn(cardOf(rootDeck(), 0)); }
  CUIFCardDeck* pageDeck() { return deckIn(cardOf(tutorialDeck(), 0)); }
  CUIFCardDeck* mainPageDeck() { return deckIn(cardOf(pageDeck(), 0)); }
  CUIFWidget* mainView() { return cardOf(mainPageDeck(), 0); }
  // The left panel's knob panel and its combination-mode deck.
  peg::PegThing* leftPanel() { return childrenOf(mainView()).front(); }
  peg::PegThing* knobPanel() { return leftPanel()->first(); }
  CUIFCardDeck* modeDeck() { return deckIn(knobPanel()); }
  CUIFCardDeck* lengthFeatureDeck() { return deckIn(cardOf(modeDeck(), 0)); }
  CUIFCardDeck* widthClassDeck() { return deckIn(cardOf(lengthFeatureDeck(), 0)); }
  CUIFCardDeck* segmentDeck() { return deckIn(cardOf(lengthFeatureDeck(), 1)); }
  // The main page's controls beside the left panel and the info control:
  // the selection region's deck, the mode switch, the delete-pattern deck
  // and the case deck (window thread).
  peg::PegThing* mainControl(std::size_t i) { return childrenOf(mainView()).at(2 + i); }
  peg::PegThing* regionCard() { return cardOf(dynamic_cast<CUIFCardDeck*>(mainControl(0)), 0); }
  CUIFCardDeck* rightDeck() { return dynamic_cast<CUIFCardDeck*>(childrenOf(regionCard()).at(0)); }
  CUIFCardDeck* tabDeck() { return dynamic_cast<CUIFCardDeck*>(childrenOf(regionCard()).at(1)); }
  std::vector<peg::PegThing*> sideStrip() { return childrenOf(childrenOf(regionCard()).at(2)); }
  CUIFCardDeck* memoryDeck() { return deckIn(cardOf(rightDeck(), 0)); }
  CUIFCardDeck* menuDeck() { return deckIn(cardOf(memoryDeck(), 0)); }
  CUIFCardDeck* memoryListDeck() { return deckIn(cardOf(memoryDeck(), 1)); }
  CUIFCardDeck* catalogDeck() { return deckIn(cardOf(rightDeck(), 1)); }
  CUIFCardDeck* memoryBackDeck() { return dynamic_cast<CUIFCardDeck*>(sideStrip().at(5)); }
  CUIFCardDeck* deleteDeck() { return dynamic_cast<CUIFCardDeck*>(mainControl(2)); }
  CUIFCardDeck* caseDeck() { return dynamic_cast<CUIFCardDeck*>(mainControl(3)); }
  std::vector<peg::PegThing*> keypad() { return childrenOf(childrenOf(cardOf(catalogDeck(), 2)).at(0)); }
  UICSew::CUICSewControl* control() { return app_->getSewControl(); }
  void openCategory(std::int32_t category) {
    ui_->run([&] {
      control()->getModelStitchCategory()->setValue(static_cast<float>(category));
      settleKit();
    });
  }
  void clickOn(peg::PegThing* thing) {
    auto* clickable = dynamic_cast<UIF::CUIFClickable*>(thing);
    ASSERT_NE(clickable, nullptr);
    clickable->click();
    settleKit();
  }

  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
  mirel1test::CKnobStacks knobs_;
  std::unique_ptr<mirel1test::CKnobMainApp> main_;
  std::unique_ptr<UICMirel1::CUIWinSewing> window_;
  vyxtest::CTokenWatch phases_;
  bool selecting_ = false;
};

// A float parameter: its value over its default and range.
inline PARI::CParameter* floatParameter(std::int32_t id, float value, float fallback, float low, float high) {
  auto* made = new PARI::CParameter(id, new PARI::CVariant(fallback), new PARI::CVariant(low),
                                    new PARI::CVariant(high));
  made->setTempFloat(value);
  return made;
}
inline PARI::CParameter* stringParameter(std::int32_t id, const std::string& value, const std::string& fallback) {
  auto* made = new PARI::CParameter(id, new PARI::CVariant(fallback));
  made->setTemp(new PARI::CVariant(value));
  return made;
}
inline PARI::CParameter* namesParameter(std::int32_t id, const std::vector<std::string>& names) {
  return new PARI::CParameter(id, new PARI::CVariant(names));
}

// The name of the background picture the widget's state draws.
inline std::string backgroundOf(CUIFWidget* widget, std::int32_t state) {
  UIF::CUIFVisualAspect* aspect = widget->findVisualAspect(state);
  if (aspect == nullptr || aspect->getBackgroundBitmap() == nullptr) return "";
  auto* picture = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(aspect->getBackgroundBitmap()->getProvider());
  return picture != nullptr ? picture->getName() : "";
}

// The sewing window's pages opened by setting the page deck's model, the
// widgets below a page found by their path of kit children, and the change
// requests a job on the window thread sends.
class SewingPages : public SewingWindow {
 protected:
  // The page deck shows the card (window thread).
  void show(std::int32_t card) {
    pageDeck()->getValueModel()->setValue(static_cast<float>(card));
    settleKit();
  }
  // The widget at the path of kit children (each the number of the child in
  // the order added) below the page (window thread).
  CUIFWidget* at(std::int32_t card, std::initializer_list<std::size_t> path) {
    peg::PegThing* thing = cardOf(pageDeck(), static_cast<std::size_t>(card));
    for (const std::size_t i : path) {
      if (thing == nullptr) return nullptr;
      const std::vector<peg::PegThing*> children = childrenOf(thing);
      thing = i < children.size() ? children[i] : nullptr;
    }
    return dynamic_cast<CUIFWidget*>(thing);
  }
  UIF::CUIFClickable* control(std::int32_t card, std::initializer_list<std::size_t> path) {
    return dynamic_cast<UIF::CUIFClickable*>(at(card, path));
  }
  void publishFloat(std::int32_t id, float value, float fallback, float low, float high) {
    publish(floatParameter(id, value, fallback, low, high));
  }
  // The change requests of the parameter a job sends (made and read on the
  // window thread).
  std::vector<PARI::TParameterConstPtr> requestsOf(std::int32_t id, const std::function<void()>& job) {
    std::unique_ptr<uicutiltest::CChangeRequests> requests;
    ui_->run([&] { requests = std::make_unique<uicutiltest::CChangeRequests>(id); });
    ui_->run([&] {
      job();
      settleKit();
    });
    oxf::VirtualClock::drain();
    std::vector<PARI::TParameterConstPtr> taken;
    ui_->run([&] {
      taken = requests->requests;
      requests.reset();
    });
    return taken;
  }
  // The floats of the requests.
  static std::vector<float> floatsOf(const std::vector<PARI::TParameterConstPtr>& requests) {
    std::vector<float> values;
    for (const auto& r : requests) values.push_back(r->getValue(PARI::TEMP, true)->getFloat());
    return values;
  }
  static std::vector<std::string> stringsOf(const std::vector<PARI::TParameterConstPtr>& requests) {
    std::vector<std::string> values;
    for (const auto& r : requests) values.push_back(r->getValue(PARI::TEMP, true)->getString());
    return values;
  }
};

}  // namespace sewingtest
