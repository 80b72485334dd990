// The service window on its test bed (window_bed.h): the service component
// made, created, initialized and started on the screen thread as the
// machine's service sub-application takes it through its life, without
// windows of its own, and the window over it with a recording touch
// calibration. A test sets the sub mode as the
// sub-application does when the machine enters it; the machine's own answer
// to the window's requests (a sub mode entered after `CMsgEnterServiceMode`)
// is the test's to give. The orders of the test pages can be tapped as
// lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "scripts/srci/service_test_msgs.h"
#include "system/symi/run_modes.h"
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
  SvcWindow() : WindowBed("service") {}

  void SetUp() override {
    WindowBed::SetUp();
    calibrate_ = new uicitest::CRecordingAction;
    calibrate_->addRef();
    onUi([this] { component_ = CServiceComponent::made(); });
    ASSERT_TRUE(component_->getContainer().startBehavior(ui_->getReactiveThread()));
    component_->getContainer().initialize(tokens_.token());
    oxf::VirtualClock::drain();
    component_->getContainer().start();
    oxf::VirtualClock::drain();
    ASSERT_EQ(tokens_.done, 1) << "initialized";
    onUi([this] { window_ = std::make_unique<UICMirel1::CUIWinService>(component_.get(), calibrate_); });
  }
  void TearDown() override {
    onUi([this] {
      if (window_ != nullptr) window_->deleteWidgetsNow();
      (void)kit_->root().execute();
      window_.reset();
    });
    if (component_ != nullptr) {
      component_->getContainer().deinitialize(tokens_.token());
      oxf::VirtualClock::drain();
      onUi([this] {
        component_->terminateChildren();
        component_.reset();
      });
    }
    oxf::VirtualClock::drain();
    calibrate_->release();
    WindowBed::TearDown();
  }

  void build() {
    onUi([this] { window_->createWidgets(&kit_->root()); });
    settle();
  }
  // The sub mode set as the sub-application sets it.
  void enter(std::int32_t subMode) {
    onUi([&] { component_->getModelSYMSubMode()->setSubMode(subMode); });
    settle();
  }
  // The card a deck of the tree shows: its index for the menu deck, its
  // value (the sub mode) for the test-page deck; -1 for none.
  static std::int32_t shownIndex(UIF::CUIFCardDeck* deck) {
    if (deck == nullptr || deck->getCurrentCard() == nullptr) return -1;
    for (std::size_t card = 0; card < deck->getCardCount(); ++card) {
      if (deck->getCard(card) == deck->getCurrentCard()) return static_cast<std::int32_t>(card);
    }
    return -1;
  }
  std::int32_t shownCard(std::int32_t key) {
    std::int32_t card = -1;
    onUi([&] { card = shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(window_->find(key))); });
    return card;
  }
  // The card a deck's model asks for, by its index.
  std::int32_t deckValue(std::int32_t key) {
    std::int32_t card = -1;
    onUi([&] {
      auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(key));
      if (deck == nullptr) return;
      UIF::CUIFValueModel* cards = deck->getValueModel();
      card = static_cast<std::int32_t>(cards->getValue() - cards->getMin());
    });
    return card;
  }
  std::int32_t shownMenu() { return shownCard(UICMirel1::service::eMenuDeck); }
  std::int32_t shownTestPage() {
    std::int32_t value = -1;
    onUi([&] {
      UIF::CUIFCardDeck* pages = window_->getTestPages();
      UIF::CUIFWidget* shown = pages != nullptr ? pages->getCurrentWidget() : nullptr;
      if (shown != nullptr) value = static_cast<std::int32_t>(shown->getValueFloat());
    });
    return value;
  }
  // The menu deck set to a card, as a control would (no opener leads to
  // some cards).
  void showMenu(std::int32_t card) {
    onUi([&] {
      UIF::CUIFValueModel* cards = window_->getMenuDeck()->getValueModel();
      cards->setValue(cards->getMin() + static_cast<float>(card));
    });
    settle();
  }

  // From now on the orders of the test pages written as lines, in their
  // order with the bus's: the saves ("save"), the clears ("clear LAYER"),
  // the resets ("reset SCOPE") and the operator's answers ("confirmed 0" or
  // "1"); and the machine in the run mode Service, where the answers go
  // out.
  void tapTestPageOrders() {
    tapChannel<PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
               PARI::CMsgPARSaveParameterSettings>([](PARI::CMsgPARSaveParameterSettings&) { return "save"; });
    tapChannel<PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
               PARI::CMsgPARClearParameterLayer>(
        [](PARI::CMsgPARClearParameterLayer& message) { return "clear " + std::to_string(message.getLayer()); });
    tapChannel<PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
               PARI::CMsgPARResetParameterToFactory>([](PARI::CMsgPARResetParameterToFactory& message) {
      return "reset " + std::to_string(message.getAppScope());
    });
    tapChannel<SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver, SRCI::CMsgSRCTestUserConfirmed>(
        [](SRCI::CMsgSRCTestUserConfirmed& message) {
          return "confirmed " + std::to_string(message.getConfirmation());
        });
    onUi([] {
      MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
      (void)sender.send(SYMI::eService, 1);
    });
  }
  // The tapped lines since the last call, and of the bus's only the test
  // commands and the reset of the stitch settings.
  std::vector<std::string> orders() {
    std::vector<std::string> kept;
    for (std::string& line : sentInOrder()) {
      if (line.rfind("Msg", 0) != 0 || line.rfind("MsgSrcCommand", 0) == 0 ||
          line.rfind("MsgSewResetStitchSettings", 0) == 0) {
        kept.push_back(std::move(line));
      }
    }
    return kept;
  }

  vyxtest::CTokenWatch tokens_;
  uicitest::CRecordingAction* calibrate_ = nullptr;
  std::unique_ptr<CServiceComponent> component_;
  std::unique_ptr<UICMirel1::CUIWinService> window_;
};

}  // namespace svcwindowtest
