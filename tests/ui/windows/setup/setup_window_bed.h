// The setup window's test bed: the setup component and the window made on
// the screen thread, the change requests of the parameters it names, the
// save orders and the mode requests in arrival order, and the window shown
// as the sub-application shows a setup sub mode.
//
// `SetupWithDevices` adds the storage: the real device manager with the
// scripted devices "MyCombination", "Personal", "MyDesign" and
// "EBY_PC_CARD" (each holding the entries the test gives it), and the
// component started and initialized on a machine with the embroidery
// subsystems, so that its catalogs follow the devices.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/maci/mode_msgs.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/scripted_device.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/main/uicmirel1/system_window_fixture.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/win_setup.h"
#include "ui/windows/window_bed.h"

namespace setupwindowtest {

using UICMirel1::CUIWinSetup;
using namespace UICMirel1::setup;

// The setup component on a machine with every subsystem, the embroidery
// module's among them.
class CSetupOnEveryMachine : public UICStp::CUICStpApp {
 protected:
  bool isSubSystemRegistered(const char* /*name*/) const override { return true; }
};
using CSetupComponent = mirel1test::CComponent<CSetupOnEveryMachine>;

// The change requests of the two offsets, the save orders and the mode
// requests, in arrival order.
class CSetupOrders final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                           public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                           public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver {
 public:
  CSetupOrders() {
    for (const std::int32_t id : {kOffsetX, kOffsetY, kCalibrationDone}) setParamFilter(id, true);
  }
  // The change requests of more parameters, each its value's text (a
  // number's without its trailing blank).
  void follow(std::initializer_list<std::int32_t> ids) {
    for (const std::int32_t id : ids) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    std::string text = "none";
    if (value != nullptr) (void)value->toString(text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    seen.push_back("change " + std::to_string(parameter->getId()) + "=" + text);
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override {
    seen.push_back("mode " + std::to_string(message.getRunMode()) + "/" + std::to_string(message.getSubMode()));
  }
  std::vector<std::string> seen;
};

class SetupWindow : public windowstest::WindowBed {
 protected:
  SetupWindow() : WindowBed("setup") {}

  void SetUp() override {
    WindowBed::SetUp();
    beforeComponent();
    onUi([this] {
      component_ = CSetupComponent::made();
      window_ = std::make_unique<CUIWinSetup>(component_.get());
      orders_ = std::make_unique<CSetupOrders>();
    });
  }
  void TearDown() override {
    onUi([this] {
      window_->deleteWidgetsNow();
      (void)kit_->root().execute();
      window_.reset();
      orders_.reset();
      component_->terminateChildren();
      component_.reset();
    });
    oxf::VirtualClock::drain();
    afterComponent();
    WindowBed::TearDown();
  }
  // Once the threads run, before the component is made; once the window
  // and the component are gone, before the threads end.
  virtual void beforeComponent() {}
  virtual void afterComponent() {}

  // As the sub-application shows a setup sub mode: the component's models
  // first, then the build.
  void showMode(std::int32_t subMode) {
    onUi([&] {
      component_->showMode(3, subMode);
      window_->createWidgets(&kit_->root());
    });
    settle();
  }
  // The card a deck shows, by its index; -1 for none.
  std::int32_t shownCard(std::int32_t key) {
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
  void showSetupCard(std::int32_t card) {
    onUi([&] {
      UIF::CUIFValueModel* cards = window_->findDeck(eSetupDeck)->getValueModel();
      cards->setValue(cards->getMin() + static_cast<float>(card));
    });
    settle();
  }
  // What reached the owners and the machine control since the last call.
  std::vector<std::string> sent() {
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    onUi([&] { seen.swap(orders_->seen); });
    return seen;
  }
  // The help page of the widget the kit finds at the point.
  std::string helpAt(int x, int y) {
    std::string help;
    onUi([&] {
      peg::PegThing* found = kit_->root().thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
      if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(found); widget != nullptr && widget->getHelpPage() != nullptr) {
        help = widget->getHelpPage();
      }
    });
    return help;
  }
  // A long value as its owner publishes it, in 0 ... 100.
  static void publish(std::int32_t id, std::int32_t value) {
    auto* parameter = new PARI::CParameter(id, new PARI::CVariant(std::int32_t{50}));
    parameter->setMin(new PARI::CVariant(std::int32_t{0}));
    parameter->setMax(new PARI::CVariant(std::int32_t{100}));
    parameter->setTemp(new PARI::CVariant(value));
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
  }
  static void publishOffsets(std::int32_t x, std::int32_t y) {
    publish(kOffsetX, x);
    publish(kOffsetY, y);
  }

  // A number as its owner publishes it: its value, default and range.
  template <class V>
  void publishSetting(std::int32_t id, V value, V byDefault, V low, V high) {
    auto* made = new PARI::CParameter(id, new PARI::CVariant(byDefault), new PARI::CVariant(low),
                                      new PARI::CVariant(high));
    made->setTemp(new PARI::CVariant(value));
    WindowBed::publish(made);
  }
  // The menu, then its tile of the card.
  void openFromMenu(int tileX, int tileY) {
    showMode(1);
    touch(tileX + 35, tileY + 35);
    (void)sent();
  }
  // Whether the widget the kit finds at the point shows its selected look.
  bool selectedAt(int x, int y) {
    bool selected = false;
    onUi([&] {
      peg::PegThing* found = kit_->root().thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
      if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(found)) selected = widget->isSelected();
    });
    return selected;
  }
  // The knob binding of the parameter's model, and a knob's stack of them.
  std::vector<mirel1test::SKnobBinding> binding(std::int32_t id, float angle, float step) {
    std::vector<mirel1test::SKnobBinding> made;
    onUi([&] { made.push_back({window_->getParameter(id), angle, step}); });
    return made;
  }
  std::vector<mirel1test::SKnobBinding> stack(std::int32_t knob) {
    std::vector<mirel1test::SKnobBinding> made;
    onUi([&] { made = knobs_.stacks[knob]; });
    return made;
  }

  std::unique_ptr<CSetupComponent> component_;
  std::unique_ptr<CUIWinSetup> window_;
  std::unique_ptr<CSetupOrders> orders_;
};

class SetupWithDevices : public SetupWindow {
 protected:
  // How many entries each device holds as the test starts.
  struct SEntries {
    int combinations = 2;
    int personal = 3;
    int myDesign = 4;
    int stick = 5;
  };
  virtual SEntries entries() const { return {}; }

  void beforeComponent() override {
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    const SEntries held = entries();
    for (const auto& [name, count] :
         {std::pair{UICStp::CUICStpApp::kDeviceMyCombination, held.combinations},
          std::pair{UICStp::CUICStpApp::kDevicePersonal, held.personal},
          std::pair{UICStp::CUICStpApp::kDeviceMyDesign, held.myDesign},
          std::pair{UICStp::CUICStpApp::kDeviceEbyPcCard, held.stick}}) {
      const SDDI::TCatalogFolderPtr root = vyxtest::newMemoryRoot();
      for (int i = 0; i < count; ++i) {
        // A stored combination counts with its thumbnail.
        vyxtest::addEntry(root, (std::string(name) + std::to_string(i + 1)).c_str(), {vyxtest::bytesProperty(44)});
      }
      devices_.emplace_back(name, SDD::TProviderPtr(new vyxtest::CScriptedDevice(name, root)));
    }
    for (const auto& [name, device] : devices_) SDDI::IDeviceMGR::getInstance()->registerDevice(device.get());
    oxf::VirtualClock::drain();
  }
  void SetUp() override {
    SetupWindow::SetUp();
    ASSERT_TRUE(component_->getContainer().startBehavior(ui_->getReactiveThread()));
    component_->getContainer().initialize(tokens_.token());
    oxf::VirtualClock::drain();
    ASSERT_EQ(tokens_.done, 1) << "initialized";
    component_->getContainer().start();
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    component_->getContainer().deinitialize(tokens_.token());
    oxf::VirtualClock::drain();
    SetupWindow::TearDown();
  }
  void afterComponent() override {
    SDDI::IDeviceMGR::uninstall();
    devices_.clear();
  }
  // The requests each device got since the last call, by its name.
  std::vector<std::string> requests(const char* name) {
    oxf::VirtualClock::drain();
    for (auto& [named, device] : devices_) {
      if (named == name) return static_cast<vyxtest::CScriptedDevice&>(*device).log().take();
    }
    ADD_FAILURE() << name;
    return {};
  }
  void forgetRequests() {
    for (const char* name : {UICStp::CUICStpApp::kDeviceMyCombination, UICStp::CUICStpApp::kDevicePersonal,
                             UICStp::CUICStpApp::kDeviceMyDesign, UICStp::CUICStpApp::kDeviceEbyPcCard}) {
      (void)requests(name);
    }
  }

  vyxtest::CTokenWatch tokens_;
  std::vector<std::pair<std::string, SDD::TProviderPtr>> devices_;
};

}  // namespace setupwindowtest
