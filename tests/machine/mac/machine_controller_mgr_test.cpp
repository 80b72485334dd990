// The machine controller's manager: it makes and deletes the mode
// controller, loads the controller's stored white list while the
// configuration is read, hands its calibration and prepare phases to
// scripts as messages with the phase's token, and checks at the start
// whether a service is due.
#include "machine/mac/machine_controller_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "machine/mac/mode_change_restrictor.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "mode_controller_fixture.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/msg_bus_runtime.h"
#include "support/real_persistence.h"

namespace {

using mactest::Lines;

// Notes every phase message: "calibrate <post> token" / "prepare <mode> token".
class CPhaseListener final : public MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateReceiver,
                             public MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeReceiver {
 public:
  void onCMsgMACSystemDoCalibrate(MACI::CMsgMACSystemDoCalibrate& m) override {
    log.add(std::string("calibrate ") + (m.getPostCalibrate() ? "post " : "") +
            (m.getConfirmationToken().isNull() ? "no token" : "token"));
  }
  void onCMsgMACPrepareModeChange(MACI::CMsgMACPrepareModeChange& m) override {
    log.add("prepare " + SYMI::getRunModeName(m.getRunMode(), m.getSubMode()) +
            (m.getConfirmationToken().isNull() ? " no token" : " token"));
  }
  vyxtest::CStringLog log;
};

// The service warning the start check publishes, and the publisher of the
// count since the last service that it reads.
class CServiceWarning final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CServiceWarning() { setParamFilter(PARI::VYX_STITCHES_OVER_MAINTENANCE, true); }
  ~CServiceWarning() override { setAllParamFilters(false); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    const PARI::CVariant* const value = message.getParameter()->getValue(PARI::TEMP, true);
    published = value != nullptr ? std::optional<std::int32_t>(value->getLong()) : std::nullopt;
  }
  void publishSinceService(std::int32_t count) {
    (void)send(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE, new PARI::CVariant(count))));
  }
  std::optional<std::int32_t> published;
};

class MachineControllerManager : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    manager_ = std::make_unique<MAC::CMachineControllerMGR>();
    manager_->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    tester_ = &thread("TESTER", 15);
    tester_->run([this] { listener_ = std::make_unique<CPhaseListener>(); });
  }
  void TearDown() override {
    runner_->run([this] { manager_->doTerminate(); });
    tester_->run([this] { listener_.reset(); });
    runner_.reset();
    oxf::VirtualClock::drain();
    manager_.reset();
    bus_.stop();
    ChannelRuntime::TearDown();
  }

  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<MAC::CMachineControllerMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> runner_;
  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CPhaseListener> listener_;
  mactest::CPhaseAnswers answers_;
};

TEST_F(MachineControllerManager, OwnsTheModeControllerFromCreationToTermination) {
  EXPECT_EQ(manager_->getMachineController(), nullptr);
  runner_->run([this] { manager_->doCreateSubSystem(); });
  EXPECT_NE(manager_->getMachineController(), nullptr);
  runner_->run([this] { manager_->doTerminate(); });
  EXPECT_EQ(manager_->getMachineController(), nullptr);
}

TEST_F(MachineControllerManager, HandsItsPhasesToScriptsWithTheirTokens) {
  answers_.since = oxf::VirtualClock::nowMs();
  runner_->run([this] {
    manager_->doCalibrate(answers_.token());
    manager_->doPostCalibrate(answers_.token());
    manager_->doPrepareModeChange(SYMI::eService, 38, answers_.token());
  });
  EXPECT_EQ(listener_->log.entries(),
            (Lines{"calibrate token", "calibrate post token", "prepare Service::SensorKnobs token"}));
  EXPECT_EQ(answers_.log.entries(), (Lines{"done@0", "done@0", "done@0"}))
      << "each phase is done once its message has been handled";
}

TEST_F(MachineControllerManager, TellsTheMachineObserverEachRunModeAndEndsItsWorkWithTheToken) {
  runner_->run([this] { manager_->doCreateSubSystem(); });
  MAC::CMachineObserver* const observer = manager_->getMachineObserver();
  ASSERT_NE(observer, nullptr);
  struct SCase {
    const char* name;
    std::function<void(SYMI::TConfirmationTokenPtr)> enter;
    MAC::CMachineObserver::EGroup group;
  };
  SYMI::ISubSystemMGR& manager = *manager_;
  const SCase cases[] = {
      {"Embroidery", [&](auto token) { manager.doEnterEmbroideryMode(SYMI::eSubModeDefault, token); },
       MAC::CMachineObserver::eEmbroideryGroup},
      {"Service", [&](auto token) { manager.doEnterServiceMode(SYMI::eSubModeDefault, token); },
       MAC::CMachineObserver::eNoGroup},
      {"Setup", [&](auto token) { manager.doEnterSetupMode(SYMI::eSubModeDefault, token); },
       MAC::CMachineObserver::eEmbroideryGroup},
      {"StitchRegulator", [&](auto token) { manager.doEnterStitchRegulatorMode(SYMI::eSubModeDefault, token); },
       MAC::CMachineObserver::eRegulatorGroup},
      {"Sewing", [&](auto token) { manager.doEnterSewingMode(SYMI::eSubModeDefault, token); },
       MAC::CMachineObserver::eSewingGroup},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    runner_->run([&] { c.enter(answers_.token()); });
    EXPECT_EQ(observer->getCurrentGroup(), c.group);
    EXPECT_EQ(answers_.log.take(), (Lines{"done@0"})) << "the token is released at once";
  }
  runner_->run([this] { manager_->doStart(); });
  EXPECT_TRUE(manager_->getMaintenanceWatchDog()->isChecked());
  runner_->run([&] { observer->initialize(SYMI::TConfirmationTokenPtr()); });
  runner_->run([this] { manager_->doPrepareTerminate(answers_.token()); });
  EXPECT_STREQ(observer->getActiveLeafName(), "CMachineObserver_Deinitialized");
  EXPECT_EQ(answers_.log.take(), (Lines{"done@0"})) << "released with the handled event";
}

TEST_F(MachineControllerManager, TheStartPublishesTheServiceWarningWhenTheCountIsBeyondTheInterval) {
  struct SCase {
    const char* name;
    std::int32_t sinceService;
    std::optional<std::int32_t> warning;  // 252 as published by the start
  };
  // The watchdog's default service interval: 2,000,000 stitches.
  const SCase cases[] = {
      {"one stitch beyond the interval", 2000001, 1},
      {"at the interval", 2000000, std::nullopt},
  };
  std::unique_ptr<CServiceWarning> warning;
  tester_->run([&] { warning = std::make_unique<CServiceWarning>(); });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    warning->published.reset();
    runner_->run([this] { manager_->doCreateSubSystem(); });
    tester_->run([&] { warning->publishSinceService(c.sinceService); });
    runner_->run([this] { manager_->doStart(); });
    EXPECT_TRUE(manager_->getMaintenanceWatchDog()->isChecked());
    EXPECT_EQ(warning->published, c.warning);
    runner_->run([this] { manager_->doTerminate(); });
  }
  tester_->run([&] { warning.reset(); });
}

std::string factoryWhiteList() {
  std::ifstream in(vyxtest::factoryDir() + "/MAC/ModeChangeWhiteList1.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string factoryObject(const char* file) {
  std::ifstream in(vyxtest::factoryDir() + "/MAC/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The manager over the real persistence manager, whose catalog holds the
// white list's class (or another one) and the classes of the machine
// observer and the maintenance watchdog.
class MachineControllerConfiguration : public MachineControllerManager {
 protected:
  void SetUp() override {
    MachineControllerManager::SetUp();
    root_.emplace();
    persistence_.emplace();
  }
  void TearDown() override {
    persistence_.reset();
    root_.reset();
    MachineControllerManager::TearDown();
  }
  // Reads the configuration with the stored object (none when empty) and
  // resolves the relations; answers both results.
  // The observer's and the watchdog's factory objects are there unless
  // left out.
  std::pair<bool, bool> readAndResolve(const std::string& stored, const char* catalogClass = "ModeChangeWhiteList",
                                       bool startPersistence = true, bool observerStored = true,
                                       bool watchDogStored = true) {
    persistence_->writeCatalog({{1801, "MACHistory", "UserSettings.oba", "MACHistory"},
                                {1802, "MAC", "UserSettings.oba", "MAC"},
                                {1803, catalogClass, "MachineConfig.oba", catalogClass},
                                {1804, "MAC_CMachineObserver", "MachineConfig.oba", "MAC_CMachineObserver"},
                                {1805, "MAC_CMaintenanceWatchDog", "UserSettings.oba", "MAC_CMaintenanceWatchDog"}});
    if (!stored.empty()) root_->write(std::string(catalogClass) + "1.xml", stored);
    root_->write("MACHistory1.xml", factoryObject("MACHistory1.xml"));
    root_->write("MAC1.xml", factoryObject("MAC1.xml"));
    if (observerStored) root_->write("MAC_CMachineObserver1.xml", factoryObject("MAC_CMachineObserver1.xml"));
    if (watchDogStored) {
      root_->write("MAC_CMaintenanceWatchDog1.xml", factoryObject("MAC_CMaintenanceWatchDog1.xml"));
    }
    if (startPersistence) persistence_->start();
    std::pair<bool, bool> results{false, false};
    runner_->run([&] {
      manager_->doCreateSubSystem();
      results.first = manager_->doReadConfiguration();
      results.second = manager_->doResolveRelations();
    });
    return results;
  }
  const MAC::CModeChangeRestrictor::TWhiteMap& whiteMap() {
    return static_cast<MAC::CModeController*>(manager_->getMachineController())->getRestrictor().getWhiteMap();
  }

  std::optional<vyxtest::CDataRoot> root_;
  std::optional<vyxtest::CRealPersistence> persistence_;
};

TEST_F(MachineControllerConfiguration, TheFactoryWhiteListIsLoadedWhole) {
  const std::string stored = factoryWhiteList();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(readAndResolve(stored), std::make_pair(true, true));
  ASSERT_EQ(whiteMap().size(), 7u) << "one entry per run mode that can be entered";
  for (const auto& [from, entry] : whiteMap()) {
    EXPECT_EQ(entry->ToModes, std::vector<std::uint16_t>(7, 1)) << "from " << from;
  }
}

TEST_F(MachineControllerConfiguration, TheLoadDecidesTheReadingOfTheConfiguration) {
  const std::string twoEntries =
      "<root>\n<ModeChangeWhiteList ID=\"1\">\n<WhiteMap>\n"
      "<e><Key>0 </Key><Value v=\"CWhiteListEntry\"><ToModes><e>0 </e><e>1 </e></ToModes></Value></e>\n"
      "<e><Key>6 </Key><Value v=\"CWhiteListEntry\"><ToModes><e>1 </e></ToModes></Value></e>\n"
      "</WhiteMap>\n</ModeChangeWhiteList>\n</root>\n";
  struct SCase {
    const char* name;
    std::string stored;
    const char* catalogClass;
    bool persistence;
    bool read;
    bool resolved;
    std::size_t entries;
    bool observerStored = true;
    bool watchDogStored = true;
  };
  for (const SCase& c : {
           SCase{"two entries", twoEntries, "ModeChangeWhiteList", true, true, true, 2},
           SCase{"a damaged object", "<root>\n<ModeChangeWhiteList ID=\"1\">\n<WhiteMap>\n", "ModeChangeWhiteList",
                 true, false, true, 0},
           SCase{"no stored object", "", "ModeChangeWhiteList", true, false, true, 0},
           SCase{"class not in the catalog", "", "MAC_RotaryHookConfiguration", true, false, true, 0},
           SCase{"no persistence manager", twoEntries, "ModeChangeWhiteList", false, false, false, 0},
           SCase{"no stored observer configuration (no EEPROM)", twoEntries, "ModeChangeWhiteList", true, false,
                 true, 2, false, true},
           SCase{"no stored watchdog", twoEntries, "ModeChangeWhiteList", true, false, true, 2, true, false},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EXPECT_EQ(readAndResolve(c.stored, c.catalogClass, c.persistence, c.observerStored, c.watchDogStored),
              std::make_pair(c.read, c.resolved));
    EXPECT_EQ(whiteMap().size(), c.entries);
  }
}

}  // namespace
