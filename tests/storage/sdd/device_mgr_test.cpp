// The storage device manager: registrations and unregistrations, look-ups
// and listings of the devices, and the notification callbacks, all in the
// order in which they were queued on the manager's thread.
#include "storage/sdd/device_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/fake_device_provider.h"
#include "support/storage_devices.h"
#include "support/system_runtime.h"
#include "system/thm/thread_mgr.h"

namespace device_mgr_test {
namespace {

using oxf::VirtualClock;
using vyxtest::CDeviceClient;
using vyxtest::CDeviceWatcher;
using vyxtest::CFakeProvider;
using vyxtest::CStringLog;
using TLines = std::vector<std::string>;

class DeviceManager : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    manager_ = SDDI::IDeviceMGR::getInstance();
  }
  void TearDown() override {
    VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    SystemRuntime::TearDown();
  }

  SDD::TProviderPtr provider(const std::string& name, bool available = true) {
    return SDD::TProviderPtr(new CFakeProvider(name, calls_, available));
  }
  static CFakeProvider& fake(const SDD::TProviderPtr& p) { return static_cast<CFakeProvider&>(*p); }
  // The watcher's lines since the last look.
  static TLines seen(CDeviceWatcher& watcher) {
    TLines lines = watcher.lines();
    watcher.clear();
    return lines;
  }
  // The device of the name, asked for and waited for.
  SDDI::ILogicDevice* deviceNamed(const char* name) {
    CDeviceWatcher watcher;
    manager_->getDeviceByName(name, &watcher);
    VirtualClock::drain();
    return watcher.device();
  }
  TLines known() {
    CDeviceWatcher watcher;
    manager_->getKnownDevices(&watcher);
    VirtualClock::drain();
    return watcher.lines();
  }

  CStringLog calls_;
  SDDI::IDeviceMGR* manager_ = nullptr;
};

TEST_F(DeviceManager, RunsOnTheThreadOwnerSDD) {
  EXPECT_STREQ(manager_->getName(), "SDD");
  const THM::CConfigurationItem* item = THM::CThreadMgr::instance().getConfigurationItem("SDD");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getPriority(), 22u);
  EXPECT_EQ(static_cast<SDD::CDeviceMGR*>(manager_)->getRegistration().getReactiveThread(),
            manager_->getThread());
}

TEST_F(DeviceManager, AFirstRegistrationMakesAnActiveDeviceAndTellsEveryone) {
  CDeviceWatcher watcher;
  manager_->registerNotificationCB(&watcher);
  const SDD::TProviderPtr card = provider("PC_CARD");
  manager_->registerDevice(card.get());
  VirtualClock::drain();
  EXPECT_EQ(seen(watcher), (TLines{"known", "activated PC_CARD"}))
      << "the known devices at once, before any activation";
  EXPECT_EQ(known(), TLines{"known PC_CARD"});
  EXPECT_NE(watcher.device(), static_cast<SDDI::ILogicDevice*>(nullptr));
  EXPECT_NE(static_cast<void*>(watcher.device()), static_cast<void*>(card.get()))
      << "clients see the automaton, never the provider";
}

TEST_F(DeviceManager, AnUnregisteredDeviceStaysKnownButPassive) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  manager_->registerDevice(card.get());
  CDeviceWatcher watcher;
  manager_->registerNotificationCB(&watcher);
  VirtualClock::drain();
  SDDI::ILogicDevice* const device = deviceNamed("PC_CARD");
  watcher.clear();
  manager_->unregisterDevice(card.get());
  VirtualClock::drain();
  EXPECT_EQ(seen(watcher), TLines{"passivated PC_CARD"});
  EXPECT_EQ(known(), TLines{"known"});
  EXPECT_EQ(deviceNamed("PC_CARD"), device);
  CDeviceClient client;
  device->openCatalog(&client);
  VirtualClock::drain();
  EXPECT_EQ(client.lines(), TLines{"error"});
  EXPECT_EQ(device->getFreeSpace(), -1.0);
}

// Answers the known devices by asking again from within its notification.
class CAskingWatcher final : public SDDI::IDeviceNotificationCB {
 public:
  explicit CAskingWatcher(SDDI::IDeviceMGR& manager) : manager_(manager) {}
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) override {
    answers.deviceNotificationReceiveKnownDevices(devices);
  }
  void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override {
    answers.deviceNotificationOnActivated(device);
    manager_.getKnownDevices(this);
  }
  void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override {
    answers.deviceNotificationOnPassivated(device);
    manager_.getKnownDevices(this);
  }
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice*) override {}

  CDeviceWatcher answers;

 private:
  SDDI::IDeviceMGR& manager_;
};

TEST_F(DeviceManager, AClientThatAsksFromItsNotificationFindsTheNewState) {
  CAskingWatcher watcher(*manager_);
  const SDD::TProviderPtr card = provider("PC_CARD");
  manager_->registerDevice(card.get());
  VirtualClock::drain();
  manager_->registerNotificationCB(&watcher);
  manager_->unregisterDevice(card.get());
  VirtualClock::drain();
  manager_->registerDevice(provider("PC_CARD").get());
  VirtualClock::drain();
  EXPECT_EQ(watcher.answers.lines(), (TLines{"known PC_CARD", "passivated PC_CARD", "known",
                                               "activated PC_CARD", "known PC_CARD"}));
}

TEST_F(DeviceManager, AListingQueuedBehindARegistrationSeesTheStateBeforeIt) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  const SDD::TProviderPtr other = provider("OTHER");
  manager_->registerDevice(card.get());
  manager_->registerDevice(other.get());
  VirtualClock::drain();
  SDDI::ILogicDevice* const holder = deviceNamed("OTHER");
  CDeviceClient client;
  CDeviceWatcher watcher;
  // OTHER's provider holds the manager's thread while the test queues.
  fake(other).closeGate();
  holder->openCatalog(&client);
  VirtualClock::drain();
  manager_->unregisterDevice(card.get());
  manager_->getKnownDevices(&watcher);
  fake(other).openGate();
  VirtualClock::drain();
  EXPECT_EQ(seen(watcher), TLines{"known PC_CARD OTHER"}) << "taken before the passivation";
  EXPECT_EQ(known(), TLines{"known OTHER"});

  fake(other).closeGate();
  holder->openCatalog(&client);
  VirtualClock::drain();
  manager_->registerDevice(card.get());
  manager_->getKnownDevices(&watcher);
  fake(other).openGate();
  VirtualClock::drain();
  EXPECT_EQ(seen(watcher), TLines{"known OTHER"}) << "taken before the activation";
  EXPECT_EQ(known(), TLines{"known PC_CARD OTHER"});
}

TEST_F(DeviceManager, ANameRegisteredAgainKeepsItsDeviceWithTheNewProvider) {
  CDeviceWatcher watcher;
  manager_->registerNotificationCB(&watcher);
  const SDD::TProviderPtr first = provider("PC_CARD");
  manager_->registerDevice(first.get());
  VirtualClock::drain();
  SDDI::ILogicDevice* const device = watcher.device();
  manager_->unregisterDevice(first.get());
  const SDD::TProviderPtr second = provider("PC_CARD");
  fake(second).setSpace(11.0, 12.0);
  manager_->registerDevice(second.get());
  VirtualClock::drain();
  EXPECT_EQ(watcher.device(), device);
  EXPECT_EQ(seen(watcher),
            (TLines{"known", "activated PC_CARD", "passivated PC_CARD", "activated PC_CARD"}));
  EXPECT_EQ(device->getFreeSpace(), 11.0);
}

TEST_F(DeviceManager, ANameRegisteredWhileActiveIsAnnouncedAgainButKeepsItsProvider) {
  CDeviceWatcher watcher;
  const SDD::TProviderPtr first = provider("PC_CARD");
  const SDD::TProviderPtr second = provider("PC_CARD");
  fake(second).setSpace(1.0, 2.0);
  manager_->registerDevice(first.get());
  manager_->registerNotificationCB(&watcher);
  manager_->registerDevice(second.get());
  VirtualClock::drain();
  EXPECT_EQ(seen(watcher), (TLines{"known PC_CARD", "activated PC_CARD"}));
  EXPECT_EQ(watcher.device()->getFreeSpace(), 1000.0) << "the first provider's";
  EXPECT_EQ(second->getRefCount(), 1);
}

TEST_F(DeviceManager, UnregisteringANameNeverRegisteredChangesNothing) {
  CDeviceWatcher watcher;
  manager_->registerNotificationCB(&watcher);
  VirtualClock::drain();
  watcher.clear();
  manager_->unregisterDevice(provider("NOBODY").get());
  VirtualClock::drain();
  EXPECT_TRUE(watcher.lines().empty());
  EXPECT_EQ(deviceNamed("NOBODY"), nullptr);
  EXPECT_EQ(calls_.entries(), TLines{"NOBODY gone"}) << "the queued event held the provider";
}

TEST_F(DeviceManager, NotificationCallbacksAreListedOnceAndCanLeave) {
  CDeviceWatcher watcher;
  manager_->registerNotificationCB(&watcher);
  manager_->registerNotificationCB(&watcher);
  manager_->registerDevice(provider("PC_CARD").get());
  VirtualClock::drain();
  EXPECT_EQ(seen(watcher), (TLines{"known", "known", "activated PC_CARD"}));
  manager_->unregisterNotificationCB(&watcher);
  manager_->registerDevice(provider("EBY_PC_CARD").get());
  VirtualClock::drain();
  EXPECT_TRUE(watcher.lines().empty());
}

TEST_F(DeviceManager, NamesCompareExactly) {
  manager_->registerDevice(provider("EBY_PC_CARD").get());
  VirtualClock::drain();
  ASSERT_NE(deviceNamed("EBY_PC_CARD"), nullptr);
  EXPECT_EQ(deviceNamed("EBY_PC_CARD")->getName(), "EBY_PC_CARD");
  EXPECT_EQ(deviceNamed("eby_pc_card"), nullptr);
  EXPECT_EQ(deviceNamed("EBY_PC_CAR"), nullptr);
}

TEST_F(DeviceManager, DevicesAreListedInTheOrderOfTheirFirstRegistration) {
  manager_->registerDevice(provider("PC_CARD").get());
  manager_->registerDevice(provider("PC_CARD/Backup").get());
  manager_->registerDevice(provider("UNAVAILABLE", false).get());
  manager_->registerDevice(provider("EBY_PC_CARD").get());
  VirtualClock::drain();
  EXPECT_EQ(known(), TLines{"known PC_CARD PC_CARD/Backup EBY_PC_CARD"});
}

TEST_F(DeviceManager, TurnsAwayNullArgumentsOnTheCallersThread) {
  CDeviceWatcher watcher;
  const char* const source = "sdd/defaultconfig/cdeviceregistration";
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager_->getDeviceByName(nullptr, &watcher); }),
            source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager_->getKnownDevices(nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager_->registerDevice(nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager_->unregisterDevice(nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager_->registerNotificationCB(nullptr); }), source);
}

TEST_F(DeviceManager, GoingLetsEveryProviderGo) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  manager_->registerDevice(card.get());
  manager_->registerDevice(provider("EBY_PC_CARD").get());
  VirtualClock::drain();
  SDDI::IDeviceMGR::uninstall();
  EXPECT_EQ(calls_.entries(), TLines{"EBY_PC_CARD gone"});
  EXPECT_EQ(card->getRefCount(), 1);
  SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
}

TEST_F(DeviceManager, IsInstalledOnce) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SDDI::IDeviceMGR::install(nullptr); }),
            "sddi/defaultconfig/idevicemgr");
  SDD::CDeviceMGR second;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SDDI::IDeviceMGR::install(&second); }),
            "sddi/defaultconfig/idevicemgr");
  EXPECT_EQ(SDDI::IDeviceMGR::getInstance(), manager_);
}

}  // namespace
}  // namespace device_mgr_test
