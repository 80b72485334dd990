/*
 * Brings up the service component and its window for a test, then gives the test ways to drive and
 * read them. Work on widgets and models goes through onUi(), and the calls that change what shows
 * settle before they return. SetUp() makes the window but not its widgets, so build() has to come
 * before any menu or page is entered or read. The readers return -1 when the deck they ask is not
 * there.
 */
#include "ui/windows/service/svc_window_fixture.h"

#include <utility>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/srci/service_test_msgs.h"
#include "system/symi/run_modes.h"

namespace svcwindowtest {

SvcWindow::SvcWindow() : WindowBed("service") {}

SvcWindow::~SvcWindow() = default;

// The component is initialized and started before the window is made on it. A failed ASSERT
// returns from here early and leaves window_ null.
void SvcWindow::SetUp() {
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

// Takes down in reverse: the window goes before the component and the action it was given as
// pointers. GoogleTest runs this even after a fatal failure in SetUp(), hence the null checks.
void SvcWindow::TearDown() {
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

void SvcWindow::build() {
  onUi([this] { window_->createWidgets(&kit_->root()); });
  settle();
}

void SvcWindow::enter(std::int32_t subMode) {
  onUi([&] { component_->getModelSYMSubMode()->setSubMode(subMode); });
  settle();
}

// Finds the index by comparing card pointers, so it tells the card really shown, whatever the
// deck's value model holds.
std::int32_t SvcWindow::shownIndex(UIF::CUIFCardDeck* deck) {
  if (deck == nullptr || deck->getCurrentCard() == nullptr) return -1;
  for (std::size_t card = 0; card < deck->getCardCount(); ++card) {
    if (deck->getCard(card) == deck->getCurrentCard()) return static_cast<std::int32_t>(card);
  }
  return -1;
}

std::int32_t SvcWindow::shownCard(std::int32_t key) {
  std::int32_t card = -1;
  onUi([&] { card = shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(window_->find(key))); });
  return card;
}

// Reads the value model, not the shown card, and counts from the model's minimum: with a minimum
// of 1, a value of 3 gives 2.
std::int32_t SvcWindow::deckValue(std::int32_t key) {
  std::int32_t card = -1;
  onUi([&] {
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(key));
    if (deck == nullptr) return;
    UIF::CUIFValueModel* cards = deck->getValueModel();
    card = static_cast<std::int32_t>(cards->getValue() - cards->getMin());
  });
  return card;
}

std::int32_t SvcWindow::shownMenu() { return shownCard(UICMirel1::service::eMenuDeck); }

// Gives the current widget's own value, which tests compare with the sub mode, not its place in
// the deck.
std::int32_t SvcWindow::shownTestPage() {
  std::int32_t value = -1;
  onUi([&] {
    UIF::CUIFCardDeck* pages = window_->getTestPages();
    UIF::CUIFWidget* shown = pages != nullptr ? pages->getCurrentWidget() : nullptr;
    if (shown != nullptr) value = static_cast<std::int32_t>(shown->getValueFloat());
  });
  return value;
}

void SvcWindow::showMenu(std::int32_t card) {
  onUi([&] {
    UIF::CUIFValueModel* cards = window_->getMenuDeck()->getValueModel();
    cards->setValue(cards->getMin() + static_cast<float>(card));
  });
  settle();
}

void SvcWindow::tapTestPageOrders() {
  tapChannel<PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
             PARI::CMsgPARSaveParameterSettings>([](PARI::CMsgPARSaveParameterSettings&) { return "save"; });
  tapChannel<PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver, PARI::CMsgPARClearParameterLayer>(
      [](PARI::CMsgPARClearParameterLayer& message) { return "clear " + std::to_string(message.getLayer()); });
  tapChannel<PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
             PARI::CMsgPARResetParameterToFactory>([](PARI::CMsgPARResetParameterToFactory& message) {
    return "reset " + std::to_string(message.getAppScope());
  });
  tapChannel<SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver, SRCI::CMsgSRCTestUserConfirmed>(
      [](SRCI::CMsgSRCTestUserConfirmed& message) { return "confirmed " + std::to_string(message.getConfirmation()); });
  onUi([] {
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
    (void)sender.send(SYMI::eService, 1);
  });
}

// Keeps each line that does not begin with "Msg", plus two kinds that do: "confirmed 0" and
// "MsgSrcCommand 0" stay, "MsgEnterServiceMode 38" is dropped. The order of sending is kept.
std::vector<std::string> SvcWindow::orders() {
  std::vector<std::string> kept;
  for (std::string& line : sentInOrder()) {
    if (line.rfind("Msg", 0) != 0 || line.rfind("MsgSrcCommand", 0) == 0 ||
        line.rfind("MsgSewResetStitchSettings", 0) == 0) {
      kept.push_back(std::move(line));
    }
  }
  return kept;
}

}  // namespace svcwindowtest
