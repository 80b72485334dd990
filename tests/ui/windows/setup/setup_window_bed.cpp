/*
 * Runs the setup window over a real component and turns everything it asks for into short texts
 * that tests can compare. A test shows a sub mode, touches the screen and reads sent(), which
 * returns the recorded changes, saves and mode requests in order of arrival and empties the
 * record. Widgets, models and the record are reached through onUi, and settle or a drain of the
 * virtual clock lets queued work finish before a result is read. SetupWithDevices adds scripted
 * storage devices through the two hooks around the component's life and also starts the
 * component's container.
 */
#include "ui/windows/setup/setup_window_bed.h"

#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/scripted_device.h"

namespace setupwindowtest {

// Changes of these three are recorded in every test; a fixture that needs others adds them with
// follow.
CSetupOrders::CSetupOrders() {
  for (const std::int32_t id : {kOffsetX, kOffsetY, kCalibrationDone}) setParamFilter(id, true);
}

void CSetupOrders::follow(std::initializer_list<std::int32_t> ids) {
  for (const std::int32_t id : ids) setParamFilter(id, true);
}

void CSetupOrders::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  // The temporary value is the one a change request carries; without one the text stays "none".
  // Trailing blanks are cut below, so the record reads like "change 75=50".
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  std::string text = "none";
  if (value != nullptr) (void)value->toString(text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  seen.push_back("change " + std::to_string(parameter->getId()) + "=" + text);
}

void CSetupOrders::onMessage(PARI::CMsgPARSaveParameterSettings&) { seen.emplace_back("save"); }

void CSetupOrders::onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) {
  seen.push_back("mode " + std::to_string(message.getRunMode()) + "/" + std::to_string(message.getSubMode()));
}

SetupWindow::SetupWindow() : WindowBed("setup") {}

SetupWindow::~SetupWindow() = default;

void SetupWindow::SetUp() {
  WindowBed::SetUp();
  // The hook runs before the component exists, so a derived fixture can put in place what the
  // component needs from its start.
  beforeComponent();
  onUi([this] {
    component_ = CSetupComponent::made();
    // The window gets a plain pointer to the component, so the component has to outlive it.
    window_ = std::make_unique<CUIWinSetup>(component_.get());
    orders_ = std::make_unique<CSetupOrders>();
  });
}

void SetupWindow::TearDown() {
  onUi([this] {
    // Widgets go first, then the root runs once for what is still queued, then the window and only
    // then the component it points to.
    window_->deleteWidgetsNow();
    (void)kit_->root().execute();
    window_.reset();
    orders_.reset();
    component_->terminateChildren();
    component_.reset();
  });
  // Lets work still pending from the teardown run before the hook takes away what it may need.
  oxf::VirtualClock::drain();
  afterComponent();
  WindowBed::TearDown();
}

void SetupWindow::beforeComponent() {}

void SetupWindow::afterComponent() {}

// The component enters the sub mode before the widgets are made, and the window is told last, when
// it has widgets to show it with.
void SetupWindow::showMode(std::int32_t subMode) {
  onUi([&] {
    component_->showMode(3, subMode);
    window_->createWidgets(&kit_->root());
    window_->showSubMode(subMode);
  });
  settle();
}

// The index of the card showing, found by comparing pointers; -1 when there is no such deck or it
// shows no card.
std::int32_t SetupWindow::shownCard(std::int32_t key) {
  std::int32_t card = -1;
  onUi([&] {
    UIF::CUIFCardDeck* deck = window_->findDeck(key);
    if (deck == nullptr || deck->getCurrentCard() == nullptr) return;
    for (std::size_t i = 0; i < deck->getCardCount(); ++i) {
      if (deck->getCard(i) == deck->getCurrentCard()) card = static_cast<std::int32_t>(i);
    }
  });
  return card;
}

// Moves the main deck without a touch. The widgets must exist, as the deck found is not checked
// for null.
void SetupWindow::showSetupCard(std::int32_t card) {
  onUi([&] {
    UIF::CUIFValueModel* cards = window_->findDeck(eSetupDeck)->getValueModel();
    cards->setValue(cards->getMin() + static_cast<float>(card));
  });
  settle();
}

std::vector<std::string> SetupWindow::sent() {
  // Orders still on their way are delivered first, or they would turn up in the next call's list.
  oxf::VirtualClock::drain();
  std::vector<std::string> seen;
  onUi([&] { seen.swap(orders_->seen); });
  return seen;
}

// An empty text means that nothing with a help page is at the point, so tests also use it to show
// that a control is absent.
std::string SetupWindow::helpAt(int x, int y) {
  std::string help;
  onUi([&] {
    peg::PegThing* found = kit_->root().thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(found); widget != nullptr && widget->getHelpPage() != nullptr) {
      help = widget->getHelpPage();
    }
  });
  return help;
}

// For whole numbers in 0 ... 100, with the given value as the temporary one. It hides the base
// class's functions of the same name; a fixture that wants those names them in a
// using-declaration.
void SetupWindow::publish(std::int32_t id, std::int32_t value) {
  auto* parameter = new PARI::CParameter(id, new PARI::CVariant(std::int32_t{50}));
  parameter->setMin(new PARI::CVariant(std::int32_t{0}));
  parameter->setMax(new PARI::CVariant(std::int32_t{100}));
  parameter->setTemp(new PARI::CVariant(value));
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
}

void SetupWindow::publishOffsets(std::int32_t x, std::int32_t y) {
  publish(kOffsetX, x);
  publish(kOffsetY, y);
}

// Sub mode 1 shows the menu; the added 35 puts the touch inside the tile. Orders caused by opening
// are dropped, so a test starts with an empty record.
void SetupWindow::openFromMenu(int tileX, int tileY) {
  showMode(1);
  touch(tileX + 35, tileY + 35);
  (void)sent();
}

bool SetupWindow::selectedAt(int x, int y) {
  bool selected = false;
  onUi([&] {
    peg::PegThing* found = kit_->root().thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(found)) selected = widget->isSelected();
  });
  return selected;
}

// A list of one, to be compared directly with the whole of a knob's stack.
std::vector<mirel1test::SKnobBinding> SetupWindow::binding(std::int32_t id, float angle, float step) {
  std::vector<mirel1test::SKnobBinding> made;
  onUi([&] { made.push_back({window_->getParameter(id), angle, step}); });
  return made;
}

std::vector<mirel1test::SKnobBinding> SetupWindow::stack(std::int32_t knob) {
  std::vector<mirel1test::SKnobBinding> made;
  onUi([&] { made = knobs_.stacks[knob]; });
  return made;
}

SetupWithDevices::SetupWithDevices() = default;

SetupWithDevices::~SetupWithDevices() = default;

SetupWithDevices::SEntries SetupWithDevices::entries() const { return {}; }

void SetupWithDevices::beforeComponent() {
  // Installed before the component is made, since this hook runs ahead of it.
  SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
  const SEntries held = entries();
  for (const auto& [name, count] :
       {std::pair{UICStp::CUICStpApp::kDeviceMyCombination, held.combinations},
        std::pair{UICStp::CUICStpApp::kDevicePersonal, held.personal},
        std::pair{UICStp::CUICStpApp::kDeviceMyDesign, held.myDesign},
        std::pair{UICStp::CUICStpApp::kDeviceEbyPcCard, held.stick}}) {
    const SDDI::TCatalogFolderPtr root = vyxtest::newMemoryRoot();
    // Entries are numbered from 1: a count of 2 gives the device's name followed by 1 and by 2.
    for (int i = 0; i < count; ++i) {
      // A stored combination counts with its thumbnail.
      vyxtest::addEntry(root, (std::string(name) + std::to_string(i + 1)).c_str(), {vyxtest::bytesProperty(44)});
    }
    devices_.emplace_back(name, SDD::TProviderPtr(new vyxtest::CScriptedDevice(name, root)));
  }
  // The manager gets plain pointers; devices_ holds the devices and must keep them while they are
  // registered.
  for (const auto& [name, device] : devices_) SDDI::IDeviceMGR::getInstance()->registerDevice(device.get());
  oxf::VirtualClock::drain();
}

void SetupWithDevices::SetUp() {
  SetupWindow::SetUp();
  ASSERT_TRUE(component_->getContainer().startBehavior(ui_->getReactiveThread()));
  // Initializing ends later, through the token, so the clock is drained and one finished token
  // required before start.
  component_->getContainer().initialize(tokens_.token());
  oxf::VirtualClock::drain();
  ASSERT_EQ(tokens_.done, 1) << "initialized";
  component_->getContainer().start();
  oxf::VirtualClock::drain();
}

void SetupWithDevices::TearDown() {
  // The container is shut down and its answer awaited while the component still exists; the base
  // class destroys it next.
  component_->getContainer().deinitialize(tokens_.token());
  oxf::VirtualClock::drain();
  SetupWindow::TearDown();
}

void SetupWithDevices::afterComponent() {
  // The manager goes before the devices whose pointers it was given.
  SDDI::IDeviceMGR::uninstall();
  devices_.clear();
}

std::vector<std::string> SetupWithDevices::requests(const char* name) {
  oxf::VirtualClock::drain();
  for (auto& [named, device] : devices_) {
    // The cast holds because beforeComponent puts only scripted devices in the list. Reading takes
    // the log, so a second call returns just the newer requests.
    if (named == name) return static_cast<vyxtest::CScriptedDevice&>(*device).log().take();
  }
  // An unknown name fails the test instead of passing as a device that got no requests.
  ADD_FAILURE() << name;
  return {};
}

void SetupWithDevices::forgetRequests() {
  for (const char* name : {UICStp::CUICStpApp::kDeviceMyCombination, UICStp::CUICStpApp::kDevicePersonal,
                           UICStp::CUICStpApp::kDeviceMyDesign, UICStp::CUICStpApp::kDeviceEbyPcCard}) {
    (void)requests(name);
  }
}

}  // namespace setupwindowtest
