// The system-mode window over the real messages: when it opens, which card
// its sub-mode model selects, when it closes, and the pairing of a wireless
// foot control.
#include "ui/util/uicutil/win_system_mode.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "kit_screen.h"
#include "ui/framework/uif/widget_fixture.h"

namespace win_system_mode_test {
namespace {

using UICUtil::IUIWinSystemMode;

using CTestWindow = uicutiltest::TTestWindow<IUIWinSystemMode>;

// What the machine side sends, and the acceptances it receives as "ID yes".
struct CMachine final : WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver {
  // Keeps the acceptance as text: the ID "WFC-9" with a true answer becomes "WFC-9 yes".
  void onMessage(WFCI::CMsgWFCAcceptNewFootControl& message) override {
    accepted.push_back(message.getID() + (message.getAccept() ? " yes" : " no"));
  }
  MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
  KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender keys;
  WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedSender pedals;
  WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedSender detected;
  std::vector<std::string> accepted;
};

// The window lives on the thread "UI" and the machine's senders and receiver on "Machine", so each
// test step sends on one thread and then lets the other handle what follows.
class UIWinSystemMode : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    KICI::detail::forgetLastKeyStates();
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    ui_ = &thread("UI", 10);
    machine_ = &thread("Machine", 12);
    // The senders and the receiver are made on the machine thread, and TearDown destroys them
    // there too.
    machine_->run([&] { parts_ = std::make_unique<CMachine>(); });
    ui_->run([&] {
      window_ = std::make_unique<CTestWindow>();
      // As the main application flags them.
      for (std::int32_t subMode : {143, 149, 150, 152, 153, 154, 155, 156, 146, 147, 148, 157, 104}) {
        window_->setSubModeFlag(subMode, true);
      }
    });
  }
  void TearDown() override {
    // The window goes first, and the dispatch after it removes its tree while the kit still
    // exists; only then do the machine side and the kit go.
    dropWindow();
    dispatchAll();
    machine_->run([&] { parts_.reset(); });
    kit_.reset();
    KICI::detail::forgetLastKeyStates();
    ChannelRuntime::TearDown();
  }
  // The window goes; its trees' flags stay for the trees that go after it.
  void dropWindow() {
    ui_->run([&] {
      // Adds to the flags instead of replacing them, because the table test drops one window for
      // each case. The null check covers TearDown after a test that has dropped its window
      // already.
      if (window_ != nullptr) kept_.insert(kept_.end(), window_->trees.begin(), window_->trees.end());
      window_.reset();
    });
  }
  void dispatchAll() {
    ui_->run([&] { (void)kit_->root().execute(); });
  }
  // Sends a run mode and a sub mode from the machine side and then handles the kit's messages, so
  // a tree that the change has closed is gone before the next check.
  void mode(std::int32_t runMode, std::int32_t subMode) {
    machine_->run([&] { (void)parts_->modes.send(runMode, subMode); });
    dispatchAll();
  }
  void key(bool pressed) {
    machine_->run([&] { (void)parts_->keys.send(IUIWinSystemMode::kMachineStateKey, pressed); });
    dispatchAll();
  }
  void closeButton() {
    ui_->run([&] { window_->getCloseAction()->execute(nullptr); });
    dispatchAll();
  }
  // Returns the acceptances that this one press has caused: the press is sent in one run and the
  // answers are read in a second, after the window has had its turn.
  std::vector<std::string> pedal(const std::string& id) {
    machine_->run([&] { (void)parts_->pedals.send(id); });
    std::vector<std::string> accepted;
    // The swap also empties the machine's list, so the next press starts from nothing.
    machine_->run([&] { accepted.swap(parts_->accepted); });
    return accepted;
  }

  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  vyxtest::CRunner* ui_ = nullptr;
  vyxtest::CRunner* machine_ = nullptr;
  std::unique_ptr<CMachine> parts_;
  std::unique_ptr<CTestWindow> window_;
  std::vector<std::shared_ptr<bool>> kept_;
};

enum class EEvent { eMode, eKeyPressed, eKeyReleased, eAction, eCloseButton };

// The two modes are read for eMode alone; the other events leave them at 0.
struct SStep {
  EEvent event;
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
};

// One row of the state table: the steps, and what the window must show after the last of them.
struct SCase {
  const char* what;
  std::vector<SStep> steps;
  bool open;
  float card;  // the sub-mode model's value; meaningful while open
  // The sub mode that holds the window open, or 161 if none does. Since 161 is also the card of
  // the machine-state pages, a closed window and one that shows just the pages both give 161 here.
  std::int32_t holding;
  // Counts the trees over the whole case; it stays at 1 when a step changes only the card.
  int built;
};

TEST_F(UIWinSystemMode, OpensClosesAndSelectsTheCardAsItsStateTableSays) {
  using E = EEvent;
  // Traced for a held sub mode: 152 opens its card and holds the window, and key 600 shows the
  // pages (card 161) while 152 goes on holding. A second press of the key then changes nothing,
  // but the close button brings card 152 back. Without a held sub mode, the second press and the
  // close button both close the window. The tree is built once in each of these cases.
  const std::vector<SCase> cases{
      {"a flagged sub mode opens its card", {{E::eMode, 0, 149}}, true, 149.0f, 149, 1},
      {"a flagged sub mode without a card opens the bare window", {{E::eMode, 0, 157}}, true, 157.0f, 157, 1},
      {"an unflagged sub mode stays closed", {{E::eMode, 0, 144}}, false, 0.0f, 161, 0},
      {"a sub mode above the flags stays closed", {{E::eMode, 0, 170}}, false, 0.0f, 161, 0},
      {"a second flagged sub mode changes only the card",
       {{E::eMode, 0, 149}, {E::eMode, 0, 156}},
       true,
       156.0f,
       156,
       1},
      {"an unflagged mode closes", {{E::eMode, 0, 149}, {E::eMode, 0, 0}}, false, 149.0f, 161, 1},
      {"key 600 opens the machine-state pages", {{E::eKeyPressed}}, true, 161.0f, 161, 1},
      {"key 600 again closes them", {{E::eKeyPressed}, {E::eKeyPressed}}, false, 161.0f, 161, 1},
      {"the action toggles as the key does", {{E::eAction}, {E::eAction}}, false, 161.0f, 161, 1},
      {"a released key changes nothing", {{E::eKeyReleased}}, false, 0.0f, 161, 0},
      {"key 600 over a held sub mode shows the pages and keeps them",
       {{E::eMode, 0, 152}, {E::eKeyPressed}, {E::eKeyPressed}},
       true,
       161.0f,
       152,
       1},
      {"the close button over a held sub mode brings its card back",
       {{E::eMode, 0, 152}, {E::eKeyPressed}, {E::eCloseButton}},
       true,
       152.0f,
       152,
       1},
      {"the close button on the pages alone closes", {{E::eKeyPressed}, {E::eCloseButton}}, false, 161.0f, 161, 1},
      {"an unflagged mode closes the pages over a held sub mode",
       {{E::eMode, 0, 152}, {E::eKeyPressed}, {E::eMode, 0, 0}},
       false,
       161.0f,
       161,
       1},
      {"a flagged mode over the pages alone shows its card",
       {{E::eKeyPressed}, {E::eMode, 0, 104}},
       true,
       104.0f,
       104,
       1},
  };
  for (const SCase& c : cases) {
    // Each case gets a new window, so that flags, held sub mode and build count start afresh.
    dropWindow();
    ui_->run([&] {
      window_ = std::make_unique<CTestWindow>();
      for (std::int32_t subMode : {149, 152, 156, 157, 104}) window_->setSubModeFlag(subMode, true);
    });
    // Removes the previous case's tree from the screen before the new window takes its first step.
    dispatchAll();
    for (const SStep& step : c.steps) {
      switch (step.event) {
        case E::eMode:
          mode(step.runMode, step.subMode);
          break;
        case E::eKeyPressed:
          key(true);
          break;
        case E::eKeyReleased:
          key(false);
          break;
        case E::eAction:
          ui_->run([&] { window_->getShowMachineStateAction()->execute(0.0f); });
          dispatchAll();
          break;
        case E::eCloseButton:
          closeButton();
          break;
      }
    }
    EXPECT_EQ(window_->isOpen(), c.open) << c.what;
    // An open window has its tree, and a closed one must have lost it, not merely be hidden.
    EXPECT_EQ(window_->treeAlive(), c.open) << c.what;
    if (c.open) {
      EXPECT_EQ(window_->getSubModeModel()->getValue(), c.card) << c.what;
    }
    EXPECT_EQ(window_->getCurrentSubMode(), c.holding) << c.what;
    EXPECT_EQ(window_->built(), c.built) << c.what;
  }
}

// The flagged run mode is enough: sub mode 3 isn't flagged, yet the window opens and the sub-mode
// model takes the 3.
TEST_F(UIWinSystemMode, AFlaggedRunModeOpensAndSetsTheRunModeModel) {
  ui_->run([&] { window_->setRunModeFlag(6, true); });
  mode(6, 3);
  EXPECT_TRUE(window_->isOpen());
  EXPECT_EQ(window_->getRunModeModel()->getValue(), 6.0f);
  EXPECT_EQ(window_->getSubModeModel()->getValue(), 3.0f);
}

// The setters must ignore 8, 161 and -1, and the modes sent afterwards must find no flag. Sub mode
// 161 is also the value that stands for the machine-state pages, so sending it must not open them
// either.
TEST_F(UIWinSystemMode, FlagsOutsideTheirRangesAreIgnored) {
  ui_->run([&] {
    window_->setRunModeFlag(8, true);
    window_->setRunModeFlag(-1, true);
    window_->setSubModeFlag(161, true);
    window_->setSubModeFlag(-1, true);
  });
  for (const auto& [runMode, subMode] : std::array<std::pair<int, int>, 3>{{{8, 0}, {-1, 0}, {0, 161}}}) {
    mode(runMode, subMode);
    EXPECT_FALSE(window_->isOpen()) << runMode << "/" << subMode;
  }
}

// Detection alone only stores the ID. A press is answered while sub mode 157 holds the window, but
// neither before it nor under 156.
TEST_F(UIWinSystemMode, APedalPressAcceptsTheFootControlOnlyWhilePairing) {
  machine_->run([&] { (void)parts_->detected.send("WFC-7"); });
  dispatchAll();
  EXPECT_EQ(window_->getDetectedFootControl(), "WFC-7");
  EXPECT_TRUE(pedal("WFC-7").empty()) << "not pairing";
  mode(0, 156);
  EXPECT_TRUE(pedal("WFC-7").empty()) << "another held sub mode";
  mode(0, 157);
  // The detected foot control was "WFC-7", so the answer "WFC-9 yes" shows that the ID comes from
  // the press and not from the stored detection.
  EXPECT_EQ(pedal("WFC-9"), (std::vector<std::string>{"WFC-9 yes"})) << "the pressing foot control's ID";
}

TEST_F(UIWinSystemMode, DestroyingTheWindowWhileASubModeHoldsItTakesItsTreeDown) {
  mode(0, 149);
  ASSERT_TRUE(window_->treeAlive());
  // A copy of the shared flag, because the window's own list is gone by the time the flag is read.
  const std::shared_ptr<bool> gone = window_->trees.back();
  dropWindow();
  dispatchAll();
  EXPECT_TRUE(*gone);
}

// The first three checks call each getter twice and expect the same object, so a widget may ask
// again without getting a second action or model.
TEST_F(UIWinSystemMode, OffersItsModelsAndActions) {
  ui_->run([&] {
    EXPECT_EQ(window_->getShowMachineStateAction(), window_->getShowMachineStateAction());
    EXPECT_EQ(window_->getParamTrackerModel(), window_->getParamTrackerModel());
    EXPECT_EQ(window_->getSaveRestoreParamsAction(), window_->getSaveRestoreParamsAction());
    EXPECT_EQ(window_->getRunModeModel()->getMax(), 7.0f);
    EXPECT_EQ(window_->getSubModeModel()->getMax(), 161.0f);
    // Unlike the getters, this makes an action for the caller, and the pointer here holds it. Its
    // type, 2, is the first argument.
    MMU::CRcPtr<UICI::IUIAction> change(window_->createChangeSystemModeAction(2, 45));
    // The cast is unchecked and holds only as long as createChangeSystemModeAction() returns this
    // very class.
    EXPECT_EQ(static_cast<UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*>(change.get())->getType(),
              2u);
  });
}

}  // namespace
}  // namespace win_system_mode_test
