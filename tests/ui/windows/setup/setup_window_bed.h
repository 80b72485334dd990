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
//
// The members are compiled once, in setup_window_bed.cpp (the test-support
// library vyx_test_windows).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/maci/mode_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/sdd/sdd_events.h"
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
  CSetupOrders();
  // The change requests of more parameters, each its value's text (a
  // number's without its trailing blank).
  void follow(std::initializer_list<std::int32_t> ids);
  void onMessage(PARI::CMsgPARChangeParameter& message) override;
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override;
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override;
  std::vector<std::string> seen;
};

class SetupWindow : public windowstest::WindowBed {
 protected:
  SetupWindow();
  ~SetupWindow() override;

  void SetUp() override;
  void TearDown() override;
  // Once the threads run, before the component is made; once the window
  // and the component are gone, before the threads end.
  virtual void beforeComponent();
  virtual void afterComponent();

  // As the sub-application shows a setup sub mode: the component's models
  // first, then the build.
  void showMode(std::int32_t subMode);
  // The card a deck shows, by its index; -1 for none.
  std::int32_t shownCard(std::int32_t key);
  void showSetupCard(std::int32_t card);
  // What reached the owners and the machine control since the last call.
  std::vector<std::string> sent();
  // The help page of the widget the kit finds at the point.
  std::string helpAt(int x, int y);
  // A long value as its owner publishes it, in 0 ... 100.
  static void publish(std::int32_t id, std::int32_t value);
  static void publishOffsets(std::int32_t x, std::int32_t y);

  // A number as its owner publishes it: its value, default and range.
  template <class V>
  void publishSetting(std::int32_t id, V value, V byDefault, V low, V high) {
    auto* made = new PARI::CParameter(id, new PARI::CVariant(byDefault), new PARI::CVariant(low),
                                      new PARI::CVariant(high));
    made->setTemp(new PARI::CVariant(value));
    WindowBed::publish(made);
  }
  // The menu, then its tile of the card.
  void openFromMenu(int tileX, int tileY);
  // Whether the widget the kit finds at the point shows its selected look.
  bool selectedAt(int x, int y);
  // The knob binding of the parameter's model, and a knob's stack of them.
  std::vector<mirel1test::SKnobBinding> binding(std::int32_t id, float angle, float step);
  std::vector<mirel1test::SKnobBinding> stack(std::int32_t knob);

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
  SetupWithDevices();
  ~SetupWithDevices() override;
  virtual SEntries entries() const;

  void beforeComponent() override;
  void SetUp() override;
  void TearDown() override;
  void afterComponent() override;
  // The requests each device got since the last call, by its name.
  std::vector<std::string> requests(const char* name);
  void forgetRequests();

  vyxtest::CTokenWatch tokens_;
  std::vector<std::pair<std::string, SDD::TProviderPtr>> devices_;
};

}  // namespace setupwindowtest
