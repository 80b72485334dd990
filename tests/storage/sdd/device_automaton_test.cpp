// The device request automaton: requests forwarded on the manager's thread
// while a provider is attached and refused while none is, the observers told
// after the client, providers attached and released.
#include "storage/sdd/device_automaton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/sdd_trace.h"
#include "support/assertion_catcher.h"
#include "support/fake_device_provider.h"
#include "support/storage_devices.h"
#include "support/system_runtime.h"

namespace device_automaton_test {
namespace {

using oxf::VirtualClock;
using SDD::CDeviceAutomaton;
using vyxtest::CDeviceClient;
using vyxtest::CFakeProvider;
using vyxtest::CStringLog;
using TLines = std::vector<std::string>;

class DeviceAutomaton : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    thread_ = std::make_unique<oxf::OMThread>("SDD");
    thread_->start();
  }
  void TearDown() override {
    VirtualClock::drain();
    automata_.clear();
    thread_->end();
    thread_.reset();
    SystemRuntime::TearDown();
  }

  // A provider of the name, held by the test.
  SDD::TProviderPtr provider(const std::string& name, bool available = true) {
    return SDD::TProviderPtr(new CFakeProvider(name, calls_, available));
  }
  static CFakeProvider& fake(const SDD::TProviderPtr& p) { return static_cast<CFakeProvider&>(*p); }
  CDeviceAutomaton& automaton(const SDD::TProviderPtr& p) {
    automata_.push_back(std::make_unique<CDeviceAutomaton>(p.get(), thread_.get()));
    return *automata_.back();
  }
  // The provider's calls since the last look.
  TLines calls() { return calls_.take(); }

  CStringLog calls_;
  std::unique_ptr<oxf::OMThread> thread_;
  std::vector<std::unique_ptr<CDeviceAutomaton>> automata_;
};

TEST_F(DeviceAutomaton, StartsActiveWithAnAvailableProviderAndSaysSo) {
  vyxtest::CLineCapture trace;
  SDD::traceSource().setLevel(TCSI::eTraceInfo);
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  SDD::traceSource().resetLevel();
  EXPECT_TRUE(device.isActive()) << "when its constructor returns";
  EXPECT_TRUE(trace.has("SDD/Info/Default> DEVICE STARTED"));
  EXPECT_EQ(card->getRefCount(), 2) << "the test's and the automaton's";
  EXPECT_EQ(device.getName(), "PC_CARD");
}

TEST_F(DeviceAutomaton, StartsPassiveWithAnUnavailableProviderWhichItLetsGo) {
  const SDD::TProviderPtr card = provider("PC_CARD", false);
  CDeviceAutomaton& device = automaton(card);
  EXPECT_FALSE(device.isActive());
  EXPECT_EQ(card->getRefCount(), 1);
  CDeviceClient client;
  device.openCatalog(&client);
  VirtualClock::drain();
  EXPECT_EQ(client.lines(), TLines{"error"});
  EXPECT_TRUE(calls().empty());
}

TEST_F(DeviceAutomaton, PassiveRefusesEveryRequestKeepsItsNameAndHasNoSpace) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  device.passivate(card.get());
  VirtualClock::drain();
  EXPECT_FALSE(device.isActive());
  EXPECT_EQ(card->getRefCount(), 1) << "released";

  CDeviceClient client;
  const SDDI::TCatalogFolderPtr root = vyxtest::newFolder("\\", nullptr);
  const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry("a.xml", root.get()));
  const PARI::CRwParamSet filter;
  device.openCatalog(&client);
  device.openCatalogPF(&filter, &client);
  device.createCatalogEntry("b.xml", {}, root, &client);
  device.createCatalogFolder("X", root, &client);
  device.deleteCatalogEntry("a.xml", root, &client);
  device.deleteCatalogFolder("X", root, &client);
  device.changeCatalogEntry(entry, {}, false, &client);
  device.changeCatalogFolder(root, {}, &client);
  device.makeUniqueName(root, &client);
  device.openCatalogEntryReader(entry, &client);
  device.openCatalogEntryWriter(entry, &client);
  VirtualClock::drain();
  EXPECT_EQ(client.lines(), TLines(11, "error"));
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(device.getName(), "PC_CARD");
  for (double space : {device.getFreeSpace(), device.getTotalSpace(), device.getFreeMediumSpace(),
                       device.getMediumSpace()}) {
    EXPECT_EQ(space, -1.0);
  }
}

TEST_F(DeviceAutomaton, ActiveAnswersTheSpaceQueriesFromItsProvider) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  fake(card).setSpace(300.0, 900.0);
  CDeviceAutomaton& device = automaton(card);
  EXPECT_EQ(device.getFreeSpace(), 300.0);
  EXPECT_EQ(device.getFreeMediumSpace(), 300.0);
  EXPECT_EQ(device.getTotalSpace(), 900.0);
  EXPECT_EQ(device.getMediumSpace(), 900.0);
}

TEST_F(DeviceAutomaton, ActivatedAgainForwardsToTheNewProvider) {
  const SDD::TProviderPtr first = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(first);
  device.passivate(first.get());
  const SDD::TProviderPtr second = provider("PC_CARD");
  fake(second).setSpace(7.0, 8.0);
  device.activate(second.get());
  CDeviceClient client;
  device.openCatalog(&client);
  VirtualClock::drain();
  EXPECT_TRUE(device.isActive());
  EXPECT_EQ(client.lines(), TLines{"folder \\"});
  EXPECT_EQ(calls(), (TLines{"PC_CARD openCatalog", "PC_CARD openCatalog done"}));
  EXPECT_EQ(device.getFreeSpace(), 7.0);
  EXPECT_EQ(second->getRefCount(), 2);
  EXPECT_EQ(first->getRefCount(), 1);
}

TEST_F(DeviceAutomaton, ActivateWhileActiveKeepsTheFirstProvider) {
  const SDD::TProviderPtr first = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(first);
  const SDD::TProviderPtr second = provider("PC_CARD");
  device.activate(second.get());
  VirtualClock::drain();
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(second->getRefCount(), 1) << "no reference taken";
  fake(second).setSpace(1.0, 2.0);
  EXPECT_EQ(device.getFreeSpace(), 1000.0) << "still the first provider's";
}

TEST_F(DeviceAutomaton, ObserversAreListedOnceAndEveryRegistrationIsAnswered) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  device.passivate(card.get());
  CDeviceClient observer;
  CDeviceClient stranger;
  device.registerObserver(&observer);
  device.registerObserver(&observer);
  device.unregisterObserver(&stranger);
  VirtualClock::drain();
  EXPECT_EQ(observer.lines(), (TLines{"success", "success"}));
  EXPECT_EQ(stranger.lines(), TLines{"success"});
  EXPECT_EQ(device.getObservers(), std::vector<SDDI::ILogicDeviceClientCB*>{&observer});
  EXPECT_FALSE(device.isActive()) << "registration leaves the state as it was";
  device.unregisterObserver(&observer);
  VirtualClock::drain();
  EXPECT_TRUE(device.getObservers().empty());
}

TEST_F(DeviceAutomaton, ObserversHearOfAChangeAfterTheClientsAnswer) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  CStringLog answers;
  CDeviceClient client(&answers, "client");
  CDeviceClient observer(&answers, "observer");
  device.registerObserver(&observer);
  device.registerObserver(&client);
  VirtualClock::drain();
  (void)answers.take();
  const SDDI::TCatalogFolderPtr folder = vyxtest::newFolder("F", nullptr);
  device.createCatalogEntry("n.xml", {}, folder, &client);
  VirtualClock::drain();
  EXPECT_EQ(answers.entries(),
            (TLines{"client entry n.xml", "observer changed F", "client changed F"}));
}

TEST_F(DeviceAutomaton, EveryModifyingRequestTellsTheFolderWhoseContentChanged) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  CDeviceClient observer;
  device.registerObserver(&observer);
  VirtualClock::drain();
  observer.clear();
  CDeviceClient client;
  const SDDI::TCatalogFolderPtr root = vyxtest::newFolder("\\", nullptr);
  const SDDI::TCatalogFolderPtr folder = vyxtest::newFolder("F", root.get());
  const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry("a.xml", folder.get()));
  device.createCatalogFolder("X", folder, &client);
  device.deleteCatalogEntry("a.xml", folder, &client);
  device.deleteCatalogFolder("X", folder, &client);
  device.changeCatalogEntry(entry, {}, false, &client);
  device.changeCatalogFolder(folder, {}, &client);
  device.makeUniqueName(folder, &client);
  device.openCatalog(&client);
  device.openCatalogEntryReader(entry, &client);
  device.openCatalogEntryWriter(entry, &client);
  VirtualClock::drain();
  EXPECT_EQ(observer.lines(),
            (TLines{"changed F", "changed F", "changed F", "changed F", "changed \\"}))
      << "the changed entry's and folder's parents; nothing for names, catalogs, readers, writers";
}

TEST_F(DeviceAutomaton, ChangesReachTheProviderUnderTheParentFoldersLock) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  const SDDI::TCatalogFolderPtr root = vyxtest::newFolder("\\", nullptr);
  const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry("a.xml", root.get()));
  CDeviceClient client;
  device.changeCatalogEntry(entry, {}, true, &client);
  VirtualClock::drain();
  EXPECT_TRUE(fake(card).changedUnderParentLock());
  EXPECT_EQ(client.lines(), TLines{"entry a.xml"});
}

TEST_F(DeviceAutomaton, AChangeOfNothingIsDroppedUnanswered) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  CDeviceClient observer;
  device.registerObserver(&observer);
  CDeviceClient client;
  device.changeCatalogEntry({}, {}, false, &client);
  device.changeCatalogFolder({}, {}, &client);
  VirtualClock::drain();
  EXPECT_TRUE(client.lines().empty());
  EXPECT_EQ(observer.lines(), TLines{"success"});
  EXPECT_TRUE(calls().empty());
}

TEST_F(DeviceAutomaton, AChangeOfARootIsRefused) {
  vyxtest::CLineCapture trace;
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  CDeviceClient client;
  device.changeCatalogFolder(vyxtest::newFolder("\\", nullptr), {}, &client);
  VirtualClock::drain();
  EXPECT_EQ(client.lines(), TLines{"error"});
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(trace.has("PC_CARD: refused to change \"\\\", which has no parent folder"));
}

TEST_F(DeviceAutomaton, RequestsOfAllDevicesAreCarriedOutOneAfterTheOtherInQueueOrder) {
  const SDD::TProviderPtr a = provider("A");
  const SDD::TProviderPtr b = provider("B");
  CDeviceAutomaton& first = automaton(a);
  CDeviceAutomaton& second = automaton(b);
  fake(a).closeGate();
  CDeviceClient client;
  std::thread([&] { first.openCatalog(&client); }).join();
  std::thread([&] { second.openCatalog(&client); }).join();
  VirtualClock::drain();
  EXPECT_EQ(calls(), TLines{"A openCatalog"}) << "B waits while A's provider works";
  fake(a).openGate();
  VirtualClock::drain();
  EXPECT_EQ(calls(), (TLines{"A openCatalog done", "B openCatalog", "B openCatalog done"}));
}

TEST_F(DeviceAutomaton, RefusesBrokenArgumentsOnTheCallersThread) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  CDeviceAutomaton& device = automaton(card);
  CDeviceClient client;
  const PARI::CRwParamSet filter;
  const char* const source = "sdd/defaultconfig/cdeviceautomaton";
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.openCatalog(nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.openCatalogPF(nullptr, &client); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.openCatalogPF(&filter, nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.openCatalogEntryReader({}, &client); }),
            source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.openCatalogEntryWriter({}, &client); }),
            source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.registerObserver(nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.activate(nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { device.passivate(nullptr); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { CDeviceAutomaton none(nullptr, thread_.get()); }),
            source);
  VirtualClock::drain();
  EXPECT_TRUE(client.lines().empty());
}

TEST_F(DeviceAutomaton, GoingThrowsItsQueuedRequestsAwayAndReleasesItsProvider) {
  const SDD::TProviderPtr card = provider("PC_CARD");
  fake(card).closeGate();
  CDeviceClient client;
  automaton(card).openCatalog(&client);
  automaton(provider("OTHER")).openCatalog(&client);
  VirtualClock::drain();
  automata_.back().reset();
  fake(card).openGate();
  VirtualClock::drain();
  EXPECT_EQ(client.lines(), TLines{"folder \\"}) << "OTHER's request went unanswered";
  EXPECT_EQ(calls(), (TLines{"PC_CARD openCatalog", "OTHER gone", "PC_CARD openCatalog done"}));
}

}  // namespace
}  // namespace device_automaton_test
