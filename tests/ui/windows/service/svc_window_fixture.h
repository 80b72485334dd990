// The service window on its test bed (window_bed.h): the service component
// made, created, initialized and started on the screen thread as the
// machine's service sub-application takes it through its life, without
// windows of its own, and the window over it with a recording touch
// calibration. A test sets the sub mode as the
// sub-application does when the machine enters it; the machine's own answer
// to the window's requests (a sub mode entered after `CMsgEnterServiceMode`)
// is the test's to give. The orders of the test pages can be tapped as
// lines. The members are compiled once, in svc_window_bed.cpp (the
// test-support library vyx_test_windows).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/framework/uici/recording_action.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/main/uicmirel1/system_window_fixture.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/win_service.h"
#include "ui/windows/window_bed.h"

namespace svcwindowtest {

using CServiceComponent = mirel1test::CComponent<UICSrc::CUICSrcApp>;

class SvcWindow : public windowstest::WindowBed {
 protected:
  SvcWindow();
  ~SvcWindow() override;

  void SetUp() override;
  void TearDown() override;

  void build();
  // The sub mode set as the sub-application sets it.
  void enter(std::int32_t subMode);
  // The card a deck of the tree shows: its index for the menu deck, its
  // value (the sub mode) for the test-page deck; -1 for none.
  static std::int32_t shownIndex(UIF::CUIFCardDeck* deck);
  std::int32_t shownCard(std::int32_t key);
  // The card a deck's model asks for, by its index.
  std::int32_t deckValue(std::int32_t key);
  std::int32_t shownMenu();
  std::int32_t shownTestPage();
  // The menu deck set to a card, as a control would (no opener leads to
  // some cards).
  void showMenu(std::int32_t card);

  // From now on the orders of the test pages written as lines, in their
  // order with the bus's: the saves ("save"), the clears ("clear LAYER"),
  // the resets ("reset SCOPE") and the operator's answers ("confirmed 0" or
  // "1"); and the machine in the run mode Service, where the answers go
  // out.
  void tapTestPageOrders();
  // The tapped lines since the last call, and of the bus's only the test
  // commands and the reset of the stitch settings.
  std::vector<std::string> orders();

  vyxtest::CTokenWatch tokens_;
  uicitest::CRecordingAction* calibrate_ = nullptr;
  std::unique_ptr<CServiceComponent> component_;
  std::unique_ptr<UICMirel1::CUIWinService> window_;
};

}  // namespace svcwindowtest
