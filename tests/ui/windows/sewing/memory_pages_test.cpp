// The sewing window's combination and memory pages over a sewing
// sub-application whose sewing control is started over memory devices of
// stored combinations, personal patterns and utility patterns, each page
// opened by setting the page deck's model: the edit page's strip scrolled by
// both knobs and clamped, delete all once and back, the repeat's long press
// and remainder; the load and delete pages' modes, rows and empty rows; the
// utility buttons' pattern types and icons; the save pages' strips through
// a whole save and their self-clicking OK control, the storage-full refusal,
// the status cell on the grid's first cell and the delete page's scrolling;
// and the eleven lists of the window that scroll, each with more entries
// than rows: its controls shown and each disabled at its own end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "platform/peg/peg_message.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/scripted_device.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"
#include "ui/util/uicutil/manual_increment_encoder.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "ui/windows/sewing/memory_pages.h"
#include "ui/windows/sewing/sewing_window_fixture.h"

namespace memory_pages_test {
namespace {

using sewingtest::CUIFCardDeck;
using sewingtest::CUIFWidget;
using sewingtest::SewingPages;
using sewingtest::cardOf;
using sewingtest::childrenOf;
using sewingtest::dressedWith;
using sewingtest::namesParameter;
using sewingtest::shownCard;

using State = UICSew::CUICSewControl::EState;
using UICMirel1::sewing::kCombinationDeletePage;
using UICMirel1::sewing::kCombinationEditPage;
using UICMirel1::sewing::kCombinationLoadPage;
using UICMirel1::sewing::kCombinationSavePage;
using UICMirel1::sewing::kCombinationUtilityPage;
using UICMirel1::sewing::kPatternDeletePage;
using UICMirel1::sewing::kPatternSavePage;

// The page's children by their number: every list page has the list, its
// two scroll controls and the close control first.
constexpr std::size_t kList = 0;
constexpr std::size_t kEarlier = 1;
constexpr std::size_t kLater = 2;
constexpr std::size_t kClose = 3;
constexpr std::size_t kStatusStrip = 4;
constexpr std::size_t kDeleteState = 4;

// The sewer's answer to every question of the sewing control: go ahead.
class CGoAhead final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  std::int32_t create(std::int32_t, const char*, const PARI::TParameterPtr&, UICUtil::IUIWinMsgBox**) override {
    return 0;
  }
};

class MemoryPages : public SewingPages {
 protected:
  // How many entries each device holds when the window starts.
  virtual int combinations() const { return 3; }
  virtual int personals() const { return 3; }
  virtual int practicals() const { return 0; }

  void beforeCreate() override {
    UICUtil::IUIWinMsgBox::setFactory(new CGoAhead);
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    const auto device = [this](const char* name, int entries, const char* prefix) {
      const SDDI::TCatalogFolderPtr root = vyxtest::newMemoryRoot();
      for (int i = 0; i < entries; ++i) {
        const std::string entry = prefix + std::to_string(i + 1);
        vyxtest::addEntry(root, entry.c_str(), {vyxtest::longProperty(PARI::VYX_CATALOG_NODE_INDEX, i + 1)});
      }
      devices_.emplace_back(name, SDD::TProviderPtr(new vyxtest::CScriptedDevice(name, root)));
      return root;
    };
    (void)device("MyCombination", combinations(), "C");
    (void)device("Personal", personals(), "P");
    if (practicals() > 0) (void)device("Practical", practicals(), "S");
    const SDDI::TCatalogFolderPtr utility = device("Utility", 0, "");
    for (const auto& [name, type] : {std::pair{"securing", 31}, std::pair{"subdivision", 32},
                                     std::pair{"subdivider", 35}}) {
      vyxtest::addEntry(utility, name, {vyxtest::longProperty(PARI::SEW_PATTERN_TYPE, type)});
    }
    for (const auto& [name, d] : devices_) SDDI::IDeviceMGR::getInstance()->registerDevice(d.get());
    oxf::VirtualClock::drain();
  }
  void afterTerminate() override {
    UICUtil::IUIWinMsgBox::deleteFactory();
    SDDI::IDeviceMGR::uninstall();
    devices_.clear();
  }
  // The window built over a started sewing control in single-pattern or
  // combination mode, its catalogs listing.
  void start(bool combination) {
    publishNarrowSinglePattern();
    publish(PARI::SEW_MODE_IS_COMBINATION, combination);
    build();
    ui_->run([&] {
      for (UICUtil::CUIStorageDeviceCatalog* catalog : {sew()->getPersonalCatalog(), sew()->getCombinationsCatalog(),
                                                        sew()->getUtilityCatalog(), sew()->getStitchCatalog()}) {
        ASSERT_TRUE(catalog->resolveRelations());
        catalog->initialize(phases_.token());
      }
      sew()->activate(phases_.token());
      sew()->start();
    });
    settle();
  }
  // The window thread's and the devices' work done.
  void settle() {
    oxf::VirtualClock::drain();
    ui_->run([&] { settleKit(); });
    oxf::VirtualClock::drain();
  }
  // A job on the window thread, then everything it set off.
  template <class F>
  void onWindow(F job) {
    ui_->run([&] {
      job();
      settleKit();
    });
    settle();
  }
  UICSew::CUICSewControl* sew() { return SewingWindow::control(); }
  UIF::CUIFList* listOf(std::int32_t card) { return dynamic_cast<UIF::CUIFList*>(at(card, {kList})); }
  UIF::CUIFClickable* rowOf(std::int32_t card, std::size_t row) {
    return dynamic_cast<UIF::CUIFClickable*>(childrenOf(listOf(card)).at(row));
  }
  UICUtil::CUIStorageDeviceCatalog* combinationCatalog() { return sew()->getCombinationsCatalog(); }
  UICUtil::CUIStorageDeviceCatalog* personalCatalog() { return sew()->getPersonalCatalog(); }
  float saveState() { return sew()->getModelSaveProgress()->getValue(); }
  CUIFCardDeck* strip(std::int32_t card) { return dynamic_cast<CUIFCardDeck*>(at(card, {kStatusStrip})); }

  vyxtest::CScriptedDevice& scripted(const std::string& name) {
    for (auto& [named, d] : devices_) {
      if (named == name) return static_cast<vyxtest::CScriptedDevice&>(*d);
    }
    ADD_FAILURE() << name;
    return static_cast<vyxtest::CScriptedDevice&>(*devices_.front().second);
  }

  std::vector<std::pair<std::string, SDD::TProviderPtr>> devices_;
};

// Each control of the pages at its place among its siblings (a card by its
// number), with its look, its help page (none: nullptr) and its place on
// the screen once its page shows.
TEST_F(MemoryPages, EachControlLiesInItsOrderWithItsLookAndHelpPage) {
  using UICMirel1::sewing::ELook;
  struct SCase {
    std::int32_t card;
    std::vector<std::size_t> path;
    ELook look;
    const char* help;
    peg::PegRect at;
  };
  const auto r = [](int x, int y, int w, int h) { return peg::PegRect(x, y, x + w - 1, y + h - 1); };
  const std::vector<SCase> cases{
      {kCombinationEditPage, {0}, ELook::BUTTON_DELETE, "w4652", r(254, 114, 50, 50)},
      {kCombinationEditPage, {1}, ELook::STITCHINFOCOMBI, nullptr, r(144, 101, 89, 72)},
      {kCombinationEditPage, {1, 0}, ELook::BACK_SEWCOMBIALL, nullptr, r(182, 103, 45, 64)},
      {kCombinationEditPage, {1, 1}, ELook::PLAIN_SELECTABLE, "w4861", r(178, 102, 50, 66)},
      {kCombinationEditPage, {2}, ELook::BUTTON_MIRRORLEFT_RIGHT_2, "w4888", r(322, 80, 50, 50)},
      {kCombinationEditPage, {3}, ELook::BUTTON_PATTERNEND_X_UNDO, "w0200", r(322, 144, 50, 50)},
      {kCombinationEditPage, {3, 0}, ELook::SLASH_VALUE, nullptr, r(341, 158, 20, 21)},
      {kCombinationEditPage, {4}, ELook::SW_KNOB_HEIGHT, nullptr, r(19, 209, 56, 57)},
      {kCombinationEditPage, {5}, ELook::BUTTONSL2_VALUE_WHITE, "w4724", r(11, 51, 67, 79)},
      {kCombinationEditPage, {6}, ELook::BUTTONSW2_VALUE, "w4724", r(64, 0, 84, 47)},
      {kCombinationEditPage, {7}, ELook::PLAIN, nullptr, r(89, 43, 34, 229)},
      {kCombinationEditPage, {7, 0}, ELook::FILL_BLUE_A135, nullptr, r(89, 43, 34, 10000)},
      {kCombinationLoadPage, {kList}, ELook::PLAIN, nullptr, r(6, 8, 418, 260)},
      {kCombinationLoadPage, {kList, 2}, ELook::BUTTONLISTCOMBI, nullptr, r(6, 113, 414, 45)},
      {kCombinationLoadPage, {kEarlier}, ELook::SCROLLUP, "w0326", r(424, 80, 55, 50)},
      {kCombinationLoadPage, {kLater}, ELook::SCROLLDOWN, "w0219", r(424, 140, 55, 50)},
      {kCombinationLoadPage, {kClose}, ELook::BUTTON_CANCEL, nullptr, r(426, 216, 50, 50)},
      {kCombinationDeletePage, {kList, 0, 0}, ELook::DELETE, nullptr, r(380, 12, 40, 40)},
      {kCombinationDeletePage, {kClose}, ELook::BUTTON_CANCEL, nullptr, r(427, 216, 50, 50)},
      {kCombinationUtilityPage, {1}, ELook::BUTTON_SECURING_FIXED, "w0229", r(274, 169, 50, 50)},
      {kCombinationUtilityPage, {2}, ELook::BUTTON_SUBDIVISION, "w0233", r(274, 110, 50, 50)},
      {kCombinationUtilityPage, {3}, ELook::BUTTON_SUBDIVIDER, "w0453", r(274, 51, 50, 50)},
      {kCombinationUtilityPage, {4, 0}, ELook::BACK_SEWCOMBIADD, nullptr, r(182, 103, 45, 64)},
      {kCombinationSavePage, {kList, 0}, ELook::BUTTONLISTCOMBISAVE, nullptr, r(6, 66, 414, 45)},
      {kCombinationSavePage, {kEarlier}, ELook::SCROLLUP, "w0326", r(426, 87, 50, 50)},
      {kCombinationSavePage, {kStatusStrip}, ELook::PLAIN, nullptr, r(6, 9, 420, 51)},
      {kCombinationSavePage, {kStatusStrip, 0, 0}, ELook::BUTTONLISTCOMBISAVESHADOW, nullptr, r(6, 9, 420, 51)},
      {kCombinationSavePage, {kStatusStrip, 0, 0, 0}, ELook::PLAIN, nullptr, r(54, 20, 358, 24)},
      {kCombinationSavePage, {kStatusStrip, 0, 0, 1}, ELook::STORE, nullptr, r(11, 12, 40, 40)},
      {kPatternSavePage, {kList, 2}, ELook::BUTTONLISTSINGLESAVE, nullptr, r(322, 28, 80, 68)},
      {kPatternSavePage, {kStatusStrip, 0, 0, 0}, ELook::PLAIN, nullptr, r(66, 31, 47, 62)},
      {kPatternSavePage, {kStatusStrip, 0, 0, 1}, ELook::STORE, nullptr, r(103, 46, 35, 38)},
      {kPatternDeletePage, {kList, 0}, ELook::BUTTONLISTSINGLE_2, nullptr, r(54, 28, 80, 68)},
      {kPatternDeletePage, {kList, 0, 0}, ELook::DELETE, nullptr, r(101, 57, 31, 36)},
      {kPatternDeletePage, {kLater}, ELook::SCROLLDOWN, "w0219", r(426, 146, 50, 50)},
  };
  // The settings the edit page shows have values, and the scroll controls
  // stay shown as in this window.
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, true);
  for (const std::int32_t id : {PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::SEW_COMBINATION_REPEAT_REMAINDER}) {
    publishFloat(id, 1.0f, 1.0f, 0.0f, 9.0f);
  }
  publish(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false);
  publish(PARI::SEW_COMBINATION_OVERALL_LENGTH, 12.5f);
  publish(PARI::SEW_COMBINATION_OVERALL_WIDTH, 6.0f);
  start(true);
  for (const SCase& c : cases) {
    SCOPED_TRACE("card " + std::to_string(c.card) + " child " + std::to_string(c.path.front()));
    ui_->run([&] {
      show(c.card);
      // A deck's cards by their number, other widgets' kit children.
      peg::PegThing* thing = cardOf(pageDeck(), static_cast<std::size_t>(c.card));
      for (const std::size_t i : c.path) {
        auto* deck = dynamic_cast<CUIFCardDeck*>(thing);
        thing = deck != nullptr ? cardOf(deck, i) : childrenOf(thing).at(i);
      }
      auto* widget = dynamic_cast<CUIFWidget*>(thing);
      ASSERT_NE(widget, nullptr);
      EXPECT_TRUE(dressedWith(widget, c.look));
      if (c.help == nullptr) {
        EXPECT_EQ(widget->getHelpPage(), nullptr);
      } else {
        EXPECT_STREQ(widget->getHelpPage(), c.help);
      }
      EXPECT_EQ(widget->real(), c.at);
    });
  }
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
}

// ---- combination edit ----

// Both knobs push the strip's own scroll model at 2000 degrees across its
// range 0 to 10000 - 229; a turn moves the strip by 360/2000 of it, the ends
// hold however far the knob goes, and leaving gives the knobs back.
TEST_F(MemoryPages, OnTheEditPageBothKnobsScrollTheStripWithinItsRangeAndLeavingGivesThemBack) {
  start(true);
  ui_->run([&] {
    const std::vector<mirel1test::SKnobBinding> before1 = knobs_.stacks[1];
    const std::vector<mirel1test::SKnobBinding> before2 = knobs_.stacks[2];
    show(kCombinationEditPage);
    auto* strip = dynamic_cast<UIF::CUIFPanel*>(at(kCombinationEditPage, {7, 0}));
    ASSERT_NE(strip, nullptr);
    UIF::CUIFValueModel* scroll = strip->getScrollModel();
    EXPECT_FLOAT_EQ(scroll->getMin(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->getMax(), 9771.0f);
    for (const std::int32_t knob : {1, 2}) {
      ASSERT_FALSE(knobs_.stacks[knob].empty());
      EXPECT_EQ(knobs_.stacks[knob].back(), (mirel1test::SKnobBinding{scroll, 2000.0f, 0.0f})) << knob;
    }
    UICUtil::CUIManualIncrementEncoder::CActionIncrementValue turn(scroll, 2000.0f, 0.0f);
    const float perTurn = turn.getValuePerRotation();
    EXPECT_NEAR(perTurn, 9771.0f * 360.0f / 2000.0f, 0.01f);
    struct SStep {
      float turns;
      float value;
    };
    constexpr std::array<SStep, 4> steps{{{1.0f, 1758.78f}, {100.0f, 9771.0f}, {-1.0f, 9771.0f - 1758.78f},
                                          {-100.0f, 0.0f}}};
    for (const SStep& s : steps) {
      SCOPED_TRACE(s.turns);
      turn.apply(s.turns * perTurn);
      settleKit();
      EXPECT_NEAR(scroll->getValue(), s.value, 0.05f);
      // The strip's top edge lies at the window's minus the value.
      EXPECT_EQ(strip->real().top, 43 - static_cast<int>(std::trunc(scroll->getValue())));
    }
    show(0);
    EXPECT_EQ(knobs_.stacks[1], before1);
    EXPECT_EQ(knobs_.stacks[2], before2);
  });
}

// Held, delete all runs once and shows the main page; hidden, it is let go
// and does not repeat.
TEST_F(MemoryPages, HoldingDeleteAllRunsItOnceAndReturnsToTheMainPage) {
  start(true);
  auto runs = uiftest::make(new uiftest::CCountingAction);
  ui_->run([&] {
    show(kCombinationEditPage);
    auto* removeAll = dynamic_cast<UIF::CUIFButton*>(at(kCombinationEditPage, {0}));
    ASSERT_NE(removeAll, nullptr);
    EXPECT_STREQ(removeAll->getHelpPage(), "w4652");
    removeAll->addAction(runs.get());
    (void)removeAll->message(uiftest::pointer(peg::eMsgLButtonDown, removeAll, 25, 25));
    settleKit();
    EXPECT_EQ(runs->runs, 1);
    EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), 0.0f);
    tick(24);
    EXPECT_EQ(runs->runs, 1);
  });
}

// The repeat counts up at the press and, held 10 ticks, asks for its
// default; its remainder's "/" and value only while the remainder is off
// its default.
TEST_F(MemoryPages, TheRepeatsLongPressEndsAtItsDefaultAndItsRemainderShowsOnlyWhileSelected) {
  publishFloat(PARI::SEW_COMBINATION_REPEAT_COUNT, 2.0f, 1.0f, 1.0f, 9.0f);
  start(true);
  UIF::CUIFButton* repeat = nullptr;
  ui_->run([&] {
    show(kCombinationEditPage);
    repeat = dynamic_cast<UIF::CUIFButton*>(at(kCombinationEditPage, {3}));
  });
  ASSERT_NE(repeat, nullptr);
  const std::vector<float> sent = floatsOf(requestsOf(PARI::SEW_COMBINATION_REPEAT_COUNT, [&] {
    (void)repeat->message(uiftest::pointer(peg::eMsgLButtonDown, repeat, 25, 25));
    tick(10);
    (void)repeat->message(uiftest::pointer(peg::eMsgLButtonUp, repeat, 25, 25));
  }));
  EXPECT_EQ(sent, (std::vector<float>{3.0f, 1.0f}));
  for (const auto& [value, selected] : {std::pair{1.0f, false}, std::pair{2.0f, true}}) {
    publishFloat(PARI::SEW_COMBINATION_REPEAT_REMAINDER, value, 1.0f, 0.0f, 9.0f);
    ui_->run([&, selected = selected] {
      CUIFWidget* remainder = at(kCombinationEditPage, {3, 0});
      ASSERT_NE(remainder, nullptr);
      EXPECT_EQ(remainder->getState(), selected ? 2 : 0);
      EXPECT_EQ(remainder->currentVisualAspect()->labelText()->getColor().isValid(), selected);
    });
  }
}

// ---- combination load and delete ----

// Showing the load page enters the load mode; a row loads its combination
// and shows the main page; a row after the last one has no entry, is not
// drawn and ignores touches.
TEST_F(MemoryPages, TheLoadPageEntersTheLoadModeAndARowSelectsAndReturnsButAnEmptyRowDoesNothing) {
  start(true);
  onWindow([&] { show(kCombinationLoadPage); });
  ui_->run([&] {
    EXPECT_EQ(sew()->getState(), State::eLoadSave);
    EXPECT_EQ(listOf(kCombinationLoadPage)->getRowCount(), 5);
    EXPECT_EQ(listOf(kCombinationLoadPage)->getScrollStep(), 5);
    UIF::CUIFClickable* empty = rowOf(kCombinationLoadPage, 3);
    EXPECT_FALSE(empty->isVisible());
    // A touch there reaches the list, not the row.
    EXPECT_NE(kit_->root().thingAt({100, 8 + 157 + 20}), empty);
  });
  onWindow([&] { rowOf(kCombinationLoadPage, 1)->click(); });
  ui_->run([&] {
    EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), 0.0f);
    EXPECT_EQ(sew()->getState(), State::eSelectOrRemovePattern) << "loaded and left the mode";
  });
}

// Showing the delete page posts the begin of the delete mode (again at
// each showing); a row posts the remove-pattern event and then selects its
// entry, which the mode deletes; the page stays.
TEST_F(MemoryPages, TheDeletePageEntersTheDeleteModeAndARowDeletesItsEntryWhileThePageStays) {
  start(true);
  onWindow([&] { show(kCombinationDeletePage); });
  ui_->run([&] {
    EXPECT_EQ(sew()->getState(), State::eDeleteCombi);
    EXPECT_EQ(sew()->getRegisteredCatalog(), combinationCatalog());
    EXPECT_EQ(combinationCatalog()->getMax(), 2.0f);
  });
  onWindow([&] { rowOf(kCombinationDeletePage, 0)->click(); });
  ui_->run([&] {
    EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), static_cast<float>(kCombinationDeletePage));
    EXPECT_EQ(sew()->getState(), State::eDeleteCombi);
    EXPECT_EQ(combinationCatalog()->getMax(), 1.0f) << "one stored combination fewer";
  });
  // The remove-pattern event comes first: out of the delete mode the page's
  // row still posts it, and the combination mode takes it.
  onWindow([&] { sew()->postEscape(); });
  ui_->run([&] { EXPECT_EQ(sew()->getState(), State::eSelectOrRemovePattern); });
  onWindow([&] { rowOf(kCombinationDeletePage, 0)->click(); });
  ui_->run([&] { EXPECT_EQ(sew()->getState(), State::eWaitCombinationChanged); });
  // The close control leaves the mode and the page (the page shown anew
  // once the control no longer waits for the changed combination).
  oxf::VirtualClock::advance(1000);
  onWindow([&] {
    show(0);
    show(kCombinationDeletePage);
  });
  ui_->run([&] { EXPECT_EQ(sew()->getState(), State::eDeleteCombi); });
  onWindow([&] { dynamic_cast<UIF::CUIFClickable*>(at(kCombinationDeletePage, {kClose}))->click(); });
  ui_->run([&] {
    EXPECT_EQ(sew()->getState(), State::eSelectOrRemovePattern);
    EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), 0.0f);
  });
}

// ---- combination utility ----

// Each button sends its pattern type to the sewing control, which finds
// the utility entry of that type; the page stays; selection type 5
// disables all three.
TEST_F(MemoryPages, TheUtilityButtonsSelectTheirPatternTypeAndTheSelectionTypeFiveDisablesThem) {
  struct SCase {
    std::size_t button;
    const char* help;
    const char* entry;
  };
  constexpr std::array<SCase, 3> cases{{{1, "w0229", "securing"}, {2, "w0233", "subdivision"},
                                        {3, "w0453", "subdivider"}}};
  start(true);
  onWindow([&] { show(kCombinationUtilityPage); });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.entry);
    UIF::CUIFClickable* button = nullptr;
    ui_->run([&] {
      button = control(kCombinationUtilityPage, {c.button});
      ASSERT_NE(button, nullptr);
      EXPECT_STREQ(button->getHelpPage(), c.help);
      EXPECT_TRUE(button->isEnabled());
    });
    ASSERT_NE(button, nullptr);
    onWindow([&] { button->click(); });
    // The pattern read and inserted, the control selects again.
    oxf::VirtualClock::advance(1000);
    settle();
    ui_->run([&] {
      UICUtil::CUIStorageDeviceCatalog* utility = sew()->getUtilityCatalog();
      const std::int32_t chosen = static_cast<std::int32_t>(utility->getValue());
      ASSERT_GE(chosen, 0);
      EXPECT_EQ(utility->getNodeAt(chosen)->getName(), c.entry);
      EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), static_cast<float>(kCombinationUtilityPage));
    });
  }
  onWindow([&] { sew()->setSelectionType(5); });
  ui_->run([&] {
    for (const SCase& c : cases) EXPECT_FALSE(control(kCombinationUtilityPage, {c.button})->isEnabled()) << c.entry;
  });
}

// Showing the page registers the three types' icons; a type registered
// before keeps its first icon.
TEST_F(MemoryPages, TheUtilityPageRegistersTheIconsOnceAndTheFirstRegistrationStays) {
  start(false);
  auto& icons = UICSew::CUICSewStitchSnapshot::s_patternTypeIcons;
  UIF::IUIFBitmapProvider* earlier = UICMirel1::sewing::sewingPicture("STORE");
  ui_->run([&] {
    icons.clear();
    icons.setIcon(32, earlier);
  });
  onWindow([&] { show(kCombinationUtilityPage); });
  ui_->run([&] {
    EXPECT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons.findIcon(31), UICMirel1::sewing::sewingPicture("SECURINGFUNCTION"));
    EXPECT_EQ(icons.findIcon(32), earlier);
    EXPECT_EQ(icons.findIcon(35), UICMirel1::sewing::sewingPicture("SUBDIVIDER"));
  });
}

// ---- save pages ----

// Showing the combination save page enters the save mode with the save
// control shown, each time; a save goes 0 -> 1 (the hourglass) -> 2, when
// the OK control, one tick later, posts the escape and shows the main page.
TEST_F(MemoryPages, ASaveGoesThroughTheHourglassAndTheOkControlClicksItselfBackToTheMainPage) {
  start(true);
  auto hourglass = uiftest::make(new uiftest::CCountingAction);
  ui_->run([&] { cardOf(strip(kCombinationSavePage), 1)->addShowAction(hourglass.get()); });
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    onWindow([&] { show(kCombinationSavePage); });
    UIF::CUIFClickable* save = nullptr;
    ui_->run([&] {
      EXPECT_EQ(sew()->getState(), State::eSaveCombi);
      EXPECT_FLOAT_EQ(saveState(), 0.0f);
      ASSERT_EQ(shownCard(strip(kCombinationSavePage)), 0);
      save = dynamic_cast<UIF::CUIFClickable*>(cardOf(strip(kCombinationSavePage), 0)->first());
    });
    ASSERT_NE(save, nullptr);
    onWindow([&] { save->click(); });
    ui_->run([&] {
      EXPECT_EQ(hourglass->runs, visit + 1);
      ASSERT_FLOAT_EQ(saveState(), 2.0f);
      EXPECT_EQ(shownCard(strip(kCombinationSavePage)), 2);
      EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), static_cast<float>(kCombinationSavePage))
          << "not before a tick";
      tick(1);
    });
    settle();
    ui_->run([&] {
      EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), 0.0f);
      EXPECT_EQ(sew()->getState(), State::eSelectOrRemovePattern);
      EXPECT_EQ(combinationCatalog()->getMax(), static_cast<float>(combinations() + visit));
    });
  }
}

// While the setup runs over the sewing mode the busy card covers every page;
// when it ends the save page left under it shows again and enters the save
// mode anew (its escape ran meanwhile).
TEST_F(MemoryPages, TheBusyCardCoversTheSetupAndTheSavePageReentersItsModeAfterIt) {
  start(true);
  onWindow([&] { show(kCombinationSavePage); });
  ui_->run([&] { ASSERT_EQ(sew()->getState(), State::eSaveCombi); });
  onWindow([&] { app_->onEnterSetup(); });
  MMU::CRcPtr<UICSew::CUICSewControl::CAction> escape;
  ui_->run([&] {
    EXPECT_EQ(shownCard(rootDeck()), 1);
    EXPECT_TRUE(dressedWith(cardOf(rootDeck(), 1), UICMirel1::sewing::ELook::SWGBACKGROUND_HOURGLASS));
    escape = uiftest::make(sew()->createAction(4));
  });
  onWindow([&] { escape->execute(nullptr); });
  ui_->run([&] { ASSERT_NE(sew()->getState(), State::eSaveCombi); });
  onWindow([&] { app_->onExitSetup(); });
  ui_->run([&] {
    EXPECT_EQ(shownCard(rootDeck()), 0);
    EXPECT_EQ(shownCard(pageDeck()), kCombinationSavePage);
    EXPECT_EQ(sew()->getState(), State::eSaveCombi) << "the begin event posted again";
    escape = {};
  });
}

// With the storage full the save control is refused and stays; with room
// again the same touch stores.
TEST_F(MemoryPages, WithTheStorageFullTheStripKeepsTheSaveControl) {
  start(true);
  onWindow([&] { show(kCombinationSavePage); });
  const auto touchSave = [&] {
    onWindow([&] { dynamic_cast<UIF::CUIFClickable*>(cardOf(strip(kCombinationSavePage), 0)->first())->click(); });
  };
  scripted("MyCombination").setSpace(0.0, 5000.0);
  touchSave();
  ui_->run([&] {
    EXPECT_FLOAT_EQ(saveState(), 0.0f);
    EXPECT_EQ(shownCard(strip(kCombinationSavePage)), 0);
    EXPECT_EQ(combinationCatalog()->getMax(), static_cast<float>(combinations() - 1));
  });
  scripted("MyCombination").setSpace(1000.0, 5000.0);
  touchSave();
  ui_->run([&] {
    EXPECT_FLOAT_EQ(saveState(), 2.0f);
    EXPECT_EQ(combinationCatalog()->getMax(), static_cast<float>(combinations()));
  });
}

// A save that stores nothing (the device refuses the new entry; a pattern
// save without a current pattern) shows the save control again instead of
// the hourglass for good.
TEST_F(MemoryPages, ASaveThatStoresNothingShowsTheSaveControlAgain) {
  struct SCase {
    bool combination;
    std::int32_t card;
    const char* device;
  };
  constexpr std::array<SCase, 2> cases{{{true, kCombinationSavePage, "MyCombination"},
                                        {false, kPatternSavePage, "Personal"}}};
  start(true);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.device);
    publish(PARI::SEW_MODE_IS_COMBINATION, c.combination);
    settle();
    scripted(c.device).script("createCatalogEntry", {vyxtest::CScriptedDevice::EAnswer::eError});
    auto hourglass = uiftest::make(new uiftest::CCountingAction);
    ui_->run([&] { cardOf(strip(c.card), 1)->addShowAction(hourglass.get()); });
    onWindow([&] { show(c.card); });
    onWindow([&] { dynamic_cast<UIF::CUIFClickable*>(cardOf(strip(c.card), 0)->first())->click(); });
    ui_->run([&] {
      EXPECT_EQ(hourglass->runs, 1) << "the hourglass while it tried";
      EXPECT_FLOAT_EQ(saveState(), 0.0f);
      EXPECT_EQ(shownCard(strip(c.card)), 0);
      EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), static_cast<float>(c.card));
      show(0);
    });
    scripted(c.device).clearScripts();
  }
}

// The pattern save page's status cell lies on the grid's first cell (the
// first entry in the second) and follows the save state: the save control,
// the hourglass, the OK control that returns a tick later.
TEST_F(MemoryPages, ThePatternSavePagesStatusCellIsTheGridsFirstCellAndFollowsTheSaveState) {
  start(false);
  onWindow([&] { show(kPatternSavePage); });
  ui_->run([&] {
    EXPECT_EQ(sew()->getState(), State::eSaveSingle);
    CUIFCardDeck* cell = strip(kPatternSavePage);
    ASSERT_NE(cell, nullptr);
    const peg::PegRect r = cell->real();
    EXPECT_EQ(std::tuple(r.left, r.top, r.width(), r.height()), std::tuple(64, 28, 86, 74));
    UIF::CUIFList* list = listOf(kPatternSavePage);
    EXPECT_EQ(list->getRowCount(), 11);
    EXPECT_EQ(rowOf(kPatternSavePage, 0)->real().left, 64 + 86);
    EXPECT_TRUE(rowOf(kPatternSavePage, 0)->isVisible());
    EXPECT_FALSE(rowOf(kPatternSavePage, 3)->isVisible()) << "three patterns only";
    for (const auto& [state, card] : {std::pair{1.0f, 1}, std::pair{2.0f, 2}}) {
      sew()->getModelSaveProgress()->setValue(state);
      settleKit();
      EXPECT_EQ(shownCard(cell), card);
    }
    tick(1);
  });
  settle();
  ui_->run([&] {
    EXPECT_FLOAT_EQ(pageDeck()->getValueModel()->getValue(), 0.0f);
    EXPECT_EQ(sew()->getState(), State::eSelectPattern);
  });
}

// A delete page with thirteen patterns: twelve on the first screen, the
// scroll-down control enabled; one click shows the thirteenth in the first
// cell.
class MemoryPagesWithThirteenPatterns : public MemoryPages {
 protected:
  int personals() const override { return 13; }
};

TEST_F(MemoryPagesWithThirteenPatterns, TheDeletePageScrollsByTwelve) {
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, true);
  start(false);
  onWindow([&] { show(kPatternDeletePage); });
  ui_->run([&] {
    EXPECT_EQ(sew()->getState(), State::eDeleteSingle);
    auto* earlier = control(kPatternDeletePage, {kEarlier});
    auto* later = control(kPatternDeletePage, {kLater});
    EXPECT_FALSE(earlier->isEnabled());
    EXPECT_TRUE(later->isEnabled());
    later->click();
    settleKit();
    EXPECT_EQ(listOf(kPatternDeletePage)->getOffset(), 12);
    EXPECT_TRUE(earlier->isEnabled());
    EXPECT_FALSE(later->isEnabled());
    EXPECT_TRUE(rowOf(kPatternDeletePage, 0)->isVisible());
    EXPECT_FALSE(rowOf(kPatternDeletePage, 1)->isVisible());
    // The delete state's deck shows its empty card, which is no card at all.
    auto* state = dynamic_cast<CUIFCardDeck*>(at(kPatternDeletePage, {kDeleteState}));
    EXPECT_EQ(shownCard(state), -1);
    EXPECT_NE(kit_->root().thingAt({451, 131}), cardOf(state, 1)->first());
  });
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
}

// Every list of the window with more entries than rows: its scroll
// controls shown, the earlier one disabled on the first screen and the
// later one enabled; after the later one is clicked through, the reverse.
class ListsWithMoreEntriesThanRows : public MemoryPages {
 protected:
  int combinations() const override { return 13; }
  int personals() const override { return 13; }
  int practicals() const override { return 20; }
  // The scroll controls of the list: the earlier (help page "w0326") and
  // the later ("w0219"), beside it or its own children (window thread).
  static std::pair<UIF::CUIFClickable*, UIF::CUIFClickable*> scrollControlsOf(UIF::CUIFList* list) {
    std::pair<UIF::CUIFClickable*, UIF::CUIFClickable*> found{nullptr, nullptr};
    std::vector<peg::PegThing*> near = childrenOf(list->parent());
    const std::vector<peg::PegThing*> inside = childrenOf(list);
    near.insert(near.end(), inside.begin(), inside.end());
    for (peg::PegThing* c : near) {
      auto* widget = dynamic_cast<CUIFWidget*>(c);
      const char* help = widget != nullptr ? widget->getHelpPage() : nullptr;
      if (help == nullptr) continue;
      if (std::string(help) == "w0326") found.first = dynamic_cast<UIF::CUIFClickable*>(c);
      if (std::string(help) == "w0219") found.second = dynamic_cast<UIF::CUIFClickable*>(c);
    }
    return found;
  }
};

// A list: how it is shown (the page, the category and the selection type of
// the main view, the needle deck's card), where it is and its rows.
struct SListShown {
  const char* what;
  std::int32_t page;
  std::int32_t category;
  std::int32_t selectionType;
  int rows;
};

TEST_F(ListsWithMoreEntriesThanRows, EachListShowsItsScrollControlsDisabledAtItsEnds) {
  constexpr std::array<SListShown, 11> lists{{
      {"memory list, selection type 1", 0, UICMirel1::sewing::kPersonalCategory, 1, 6},
      {"memory list, selection type 2", 0, UICMirel1::sewing::kPersonalCategory, 2, 4},
      {"stitch list, selection type 1", 0, UICMirel1::sewing::kPracticalCategory, 1, 9},
      {"stitch list, selection type 2", 0, UICMirel1::sewing::kPracticalCategory, 2, 6},
      {"stitch list, selection type 3", 0, UICMirel1::sewing::kPracticalCategory, 3, 15},
      {"combination load", kCombinationLoadPage, -1, 0, 5},
      {"combination delete", kCombinationDeletePage, -1, 0, 5},
      {"needle list", 6, -1, 0, 9},
      {"combination save", kCombinationSavePage, -1, 0, 4},
      {"pattern save", kPatternSavePage, -1, 0, 11},
      {"pattern delete", kPatternDeletePage, -1, 0, 12},
  }};
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, true);
  start(false);
  publish(namesParameter(PARI::VYX_NEEDLE_AVAILABLE_NAMES,
                         {"60", "65", "70", "75", "80", "90", "100", "110", "120", "130"}));
  publish(PARI::VYX_NEEDLE_NAME, std::string("60"));
  for (const SListShown& shown : lists) {
    const std::string what = shown.what;
    const bool combination = shown.page == kCombinationLoadPage || shown.page == kCombinationDeletePage ||
                             shown.page == kCombinationSavePage;
    publish(PARI::SEW_MODE_IS_COMBINATION, combination);
    settle();
    onWindow([&] {
      show(0);
      if (shown.category >= 0) {
        sew()->getModelStitchCategory()->setValue(static_cast<float>(shown.category));
      }
    });
    onWindow([&] {
      if (shown.category < 0) return;
      sew()->setSelectionType(shown.selectionType);
      settleKit();
      // The memory menu's load control opens the memory lists.
      if (shown.category == UICMirel1::sewing::kPersonalCategory) memoryDeck()->getValueModel()->setValue(1.0f);
    });
    onWindow([&] {
      show(shown.page);
      if (shown.page != 6) return;
      // The needle list, card 1 of the page's own deck.
      CUIFCardDeck* needles = nullptr;
      for (peg::PegThing* c : childrenOf(cardOf(pageDeck(), 6))) {
        if (auto* deck = dynamic_cast<CUIFCardDeck*>(c)) needles = deck;
      }
      ASSERT_NE(needles, nullptr);
      needles->getValueModel()->setValue(1.0f);
    });
    ui_->run([&] {
      // The shown list of the page's (or the main view's region's) rows.
      UIF::CUIFList* list = nullptr;
      std::vector<peg::PegThing*> walk{cardOf(pageDeck(), static_cast<std::size_t>(shown.page))};
      while (!walk.empty() && list == nullptr) {
        peg::PegThing* at = walk.back();
        walk.pop_back();
        auto* widget = dynamic_cast<CUIFWidget*>(at);
        if (widget == nullptr || !widget->isVisible()) continue;
        auto* candidate = dynamic_cast<UIF::CUIFList*>(at);
        if (candidate != nullptr && candidate->getRowCount() == shown.rows) list = candidate;
        for (peg::PegThing* c : childrenOf(at)) walk.push_back(c);
      }
      ASSERT_NE(list, nullptr) << what;
      const auto [earlier, later] = scrollControlsOf(list);
      ASSERT_NE(earlier, nullptr) << what;
      ASSERT_NE(later, nullptr) << what;
      EXPECT_TRUE(earlier->isVisible()) << what;
      EXPECT_TRUE(later->isVisible()) << what;
      EXPECT_EQ(list->getOffset(), 0) << what;
      EXPECT_FALSE(earlier->isEnabled()) << what << ": on the first screen";
      EXPECT_TRUE(later->isEnabled()) << what << ": on the first screen";
      for (int click = 0; click < 10 && later->isEnabled(); ++click) {
        later->click();
        settleKit();
      }
      EXPECT_GT(list->getOffset(), 0) << what;
      EXPECT_EQ(list->getOffset() % shown.rows, 0) << what << ": a screen a click";
      EXPECT_TRUE(earlier->isEnabled()) << what << ": on the last screen";
      EXPECT_FALSE(later->isEnabled()) << what << ": on the last screen";
      EXPECT_TRUE(earlier->isVisible()) << what;
      EXPECT_TRUE(later->isVisible()) << what;
      // Back to the first screen for the next showing.
      for (int click = 0; click < 10 && earlier->isEnabled(); ++click) {
        earlier->click();
        settleKit();
      }
      EXPECT_EQ(list->getOffset(), 0) << what;
    });
  }
  onWindow([&] { show(0); });
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
}

}  // namespace
}  // namespace memory_pages_test
