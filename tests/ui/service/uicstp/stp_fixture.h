// Test support for the setup component: the system runtime with the message
// bus, the real storage device manager with the scripted devices
// "MyCombination" and "Personal", and the setup sub-application (with the
// activation its machine's class adds) and its window adapter, brought up on
// the window thread and down again by the test.
//
// The trees: "MyCombination" holds c1 and c2 with a thumbnail and c3
// without; "Personal" holds p1, the folder F with p2 and, in F, the folder G
// with p3. `personalEntries` sets how many entries a flat "Personal" holds
// instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "support/scripted_device.h"
#include "core/msgi/channel_fixture.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/service/uicstp/stp_app.h"
#include "ui/service/uicstp/stp_win.h"

namespace uicstptest {

// The component with the two phases its machine's class adds, and the
// subsystems the test says are registered.
class CTestSetupApp final : public UICStp::CUICStpApp {
 public:
  void activate(UICI::CUIConfirmationTokenPtr token) override { getContainer().initialize(std::move(token)); }
  void deactivate(UICI::CUIConfirmationTokenPtr token) override { getContainer().deinitialize(std::move(token)); }
  bool isSubSystemRegistered(const char* name) const override { return registered.count(name) != 0; }
  std::set<std::string> registered;
};

class CTestSetupWindow final : public UICStp::CUICStpWinSetup {
 public:
  using CUICStpWinSetup::CUICStpWinSetup;
  void close() override {}
};

class SetupRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("WinThread", 10);
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    combinations_ = SDD::TProviderPtr(new vyxtest::CScriptedDevice(UICStp::CUICStpApp::kDeviceMyCombination, {}));
    personal_ = SDD::TProviderPtr(new vyxtest::CScriptedDevice(UICStp::CUICStpApp::kDevicePersonal, {}));
    renewTrees();
    SDDI::IDeviceMGR::getInstance()->registerDevice(combinations_.get());
    SDDI::IDeviceMGR::getInstance()->registerDevice(personal_.get());
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    if (app_ != nullptr) bringDown();
    SDDI::IDeviceMGR::uninstall();
    combinations_ = {};
    personal_ = {};
    personalRoot_ = {};
    oxf::VirtualClock::drain();
    bus_.stop();
    ChannelRuntime::TearDown();
  }

  // Fresh trees on both devices (see the header comment), their logs
  // emptied.
  void renewTrees(std::int32_t personalEntries = -1) {
    using vyxtest::addEntry;
    using vyxtest::addFolder;
    SDDI::TCatalogFolderPtr combinations = vyxtest::newMemoryRoot();
    addEntry(combinations, "c1", {vyxtest::bytesProperty(44)});
    addEntry(combinations, "c2", {vyxtest::bytesProperty(44)});
    addEntry(combinations, "c3", {vyxtest::longProperty(195, 3)});
    device(combinations_).setRoot(combinations);
    SDDI::TCatalogFolderPtr personal = vyxtest::newMemoryRoot();
    if (personalEntries < 0) {
      addEntry(personal, "p1");
      const SDDI::TCatalogFolderPtr f = addFolder(personal, "F");
      addEntry(f, "p2");
      addEntry(addFolder(f, "G"), "p3");
    } else {
      for (std::int32_t i = 0; i < personalEntries; ++i) addEntry(personal, ("p" + std::to_string(i)).c_str());
    }
    device(personal_).setRoot(personal);
    personalRoot_ = personal;
    device(combinations_).log().take();
    device(personal_).log().take();
  }
  static vyxtest::CScriptedDevice& device(const SDD::TProviderPtr& provider) {
    return static_cast<vyxtest::CScriptedDevice&>(*provider);
  }
  vyxtest::CScriptedDevice& combinations() { return device(combinations_); }
  vyxtest::CScriptedDevice& personal() { return device(personal_); }

  // Runs the job on the window thread, then lets the others go on.
  void onUi(const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::drain();
  }
  // Creates, starts and initializes a new sub-application and its adapter,
  // on the window thread.
  void bringUp(std::set<std::string> registered = {}) {
    bool made = false;
    onUi([&] {
      app_ = std::make_unique<CTestSetupApp>();
      app_->registered = std::move(registered);
      made = app_->create() && app_->getContainer().create() && app_->resolveRelations() &&
             app_->startBehavior(ui_->getReactiveThread());
    });
    ASSERT_TRUE(made);
    vyxtest::CPhaseRecorder phase;
    app_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase.token(), nullptr)));
    oxf::VirtualClock::drain();
    ASSERT_EQ(phase.done, 1);
    onUi([&] { window_ = std::make_unique<CTestSetupWindow>(app_.get()); });
  }
  void bringDown() {
    onUi([&] { window_.reset(); });
    vyxtest::CPhaseRecorder phase;
    app_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase.token(), nullptr)));
    oxf::VirtualClock::drain();
    onUi([&] { app_->terminate(); });
    onUi([&] { app_.reset(); });
  }
  void show(std::int32_t subMode) {
    onUi([&] { app_->showMode(3, subMode); });
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* ui_ = nullptr;
  SDD::TProviderPtr combinations_;
  SDD::TProviderPtr personal_;
  // The tree of "Personal" that the device hands out.
  SDDI::TCatalogFolderPtr personalRoot_;
  std::unique_ptr<CTestSetupApp> app_;
  std::unique_ptr<CTestSetupWindow> window_;
};

}  // namespace uicstptest
