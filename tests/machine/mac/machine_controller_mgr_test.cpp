// The machine controller's manager: it makes its parts in their order and
// deletes them again, loads the controller's stored white list while the
// configuration is read, hands its calibration and prepare phases to
// scripts as messages with the phase's token, checks at the start whether a
// service is due, and, once the system is initialized, publishes its
// figures and starts the delivery of messages before the start-up scripts
// run.
#include "machine/mac/machine_controller_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msgi/msg_channel.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "machine/mac/mode_change_restrictor.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "mode_controller_fixture.h"
#include "scripts/cmdi/cmd.h"
#include "sensors/pdoi/power_down_observer.h"
#include "sensors/pdoi/power_down_observer_mgr.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "storage/plai/persistence_mgr.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/msg_bus_runtime.h"
#include "support/persistence_double.h"
#include "support/real_persistence.h"
#include "support/stream_forms.h"
#include "support/test_io_points.h"
#include "support/zip_archive.h"
#include "system/sym/manager_slot.h"
#include "system/symi/passive_sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace machine_controller_mgr_test {
namespace {

using mactest::Lines;

// Notes every phase message: "calibrate <post> token" / "prepare <mode> token".
class CPhaseListener final : public MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateReceiver,
                             public MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeReceiver {
 public:
  // The handler looks at the token but keeps no copy. The phase can therefore finish as soon as
  // the message has been handled, which is what the "done" entries in the phase test rely on.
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
  // The filter lets through the warning parameter alone, so the count this object publishes itself
  // does not come back to it. The destructor takes the filter off again.
  CServiceWarning() { setParamFilter(PARI::VYX_STITCHES_OVER_MAINTENANCE, true); }
  ~CServiceWarning() override { setAllParamFilters(false); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    const PARI::CVariant* const value = message.getParameter()->getValue(PARI::TEMP, true);
    // A message without a temporary value leaves published empty. The test can thus tell "no
    // value" from a published 0.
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
    // Delivery is switched on for every test of this fixture, because the phases reach the
    // listener as channel messages. The test of the start-up scripts resets it again to see the
    // manager switch it on.
    MSGI::startMessageDelivery();
    bus_.start();
    manager_ = std::make_unique<MAC::CMachineControllerMGR>();
    manager_->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    tester_ = &thread("TESTER", 15);
    // The listener is made on the tester's thread and TearDown destroys it there as well.
    tester_->run([this] { listener_ = std::make_unique<CPhaseListener>(); });
  }
  void TearDown() override {
    // This runs whatever the test did before, so doTerminate has to bear being called with no
    // parts created and being called a second time after the test has terminated the manager
    // itself.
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
  // TearDown terminates once more after this, so the second call meets a manager whose parts are
  // already gone.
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
  // Sub mode 38 of the service mode appears by its name, which getRunModeName supplies. The post
  // calibration uses the same message as the calibration and differs by its flag alone.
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
  // The order of the cases matters: every group differs from the one before it (embroidery, none,
  // embroidery, regulator, sewing). An enter call that failed to reach the observer would leave
  // the previous group standing and be noticed from the second case on.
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
    // take() empties the log, so one "done" here belongs to this case and a token released twice
    // or late would show up.
    EXPECT_EQ(answers_.log.take(), (Lines{"done@0"})) << "the token is released at once";
  }
  runner_->run([this] { manager_->doStart(); });
  EXPECT_TRUE(manager_->getMaintenanceWatchDog()->isChecked());
  // The group checks above work on an observer that has not been initialised. Its statechart is
  // initialised here, with an empty token as nobody waits for it, so that the preparation of the
  // end has something to bring to its deinitialised state.
  runner_->run([&] { observer->initialize(SYMI::TConfirmationTokenPtr()); });
  // The token is held by the event sent to the observer, so the phase counts as done once that
  // event has been handled and not merely sent.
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
      {"at the interval: nothing due", 2000000, 0},
  };
  std::unique_ptr<CServiceWarning> warning;
  tester_->run([&] { warning = std::make_unique<CServiceWarning>(); });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the value of the case before could stand in for one that the start did not
    // publish.
    warning->published.reset();
    // Each case creates and terminates its own parts, so it gets a new watchdog and isChecked()
    // below speaks of this start.
    runner_->run([this] { manager_->doCreateSubSystem(); });
    // The count has to be out before doStart, because the watchdog's check runs within the start.
    tester_->run([&] { warning->publishSinceService(c.sinceService); });
    runner_->run([this] { manager_->doStart(); });
    EXPECT_TRUE(manager_->getMaintenanceWatchDog()->isChecked());
    EXPECT_EQ(warning->published, c.warning);
    runner_->run([this] { manager_->doTerminate(); });
  }
  tester_->run([&] { warning.reset(); });
}

// A file that cannot be opened yields an empty string and no error, which is why the caller
// asserts that the text is not empty before it uses it.
std::string factoryWhiteList() {
  std::ifstream in(vyxtest::factoryDir() + "/MAC/ModeChangeWhiteList1.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Does the same for any object of the controller's factory directory, given its file name, which
// is the class name followed by "1.xml". A missing file gives an empty string here too.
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
    // The data root comes before the persistence manager that reads from it, and TearDown takes
    // them away in the opposite order. Both are optionals so that a test can call TearDown and
    // SetUp itself and get fresh ones for each of its cases.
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
                                       bool watchDogStored = true, bool macSetStored = true) {
    // The catalog and the files must be in place before the persistence manager starts. Only the
    // third row varies: with another class name there, the white list's class is missing from the
    // catalog while the other classes stay known.
    persistence_->writeCatalog({{1801, "MACHistory", "UserSettings.oba", "MACHistory"},
                                {1802, "MAC", "UserSettings.oba", "MAC"},
                                {1803, catalogClass, "MachineConfig.oba", catalogClass},
                                {1804, "MAC_CMachineObserver", "MachineConfig.oba", "MAC_CMachineObserver"},
                                {1805, "MAC_CMaintenanceWatchDog", "UserSettings.oba", "MAC_CMaintenanceWatchDog"},
                                {1806, "MAC_RotaryHookConfiguration", "MachineConfig.oba",
                                 "MAC_RotaryHookConfiguration"}});
    // An empty string writes no file at all, so it stands for an object that was never stored,
    // which differs from a stored but damaged one.
    if (!stored.empty()) root_->write(std::string(catalogClass) + "1.xml", stored);
    // The history is stored in every case. The set "MAC" is read only after the history was, so
    // leaving out MAC1.xml makes exactly that second read fail.
    root_->write("MACHistory1.xml", factoryObject("MACHistory1.xml"));
    if (macSetStored) root_->write("MAC1.xml", factoryObject("MAC1.xml"));
    if (observerStored) root_->write("MAC_CMachineObserver1.xml", factoryObject("MAC_CMachineObserver1.xml"));
    if (watchDogStored) {
      root_->write("MAC_CMaintenanceWatchDog1.xml", factoryObject("MAC_CMaintenanceWatchDog1.xml"));
    }
    if (startPersistence) persistence_->start();
    std::pair<bool, bool> results{false, false};
    // The relations are resolved even when the reading failed, so the two results are independent:
    // a damaged white list answers false and true, a persistence manager that was not started
    // answers false twice.
    runner_->run([&] {
      manager_->doCreateSubSystem();
      results.first = manager_->doReadConfiguration();
      results.second = manager_->doResolveRelations();
    });
    return results;
  }
  const MAC::CModeChangeRestrictor::TWhiteMap& whiteMap() {
    // Needs a created subsystem, since the controller pointer is null before doCreateSubSystem and
    // after doTerminate. The reference points into the controller and ends with it.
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
    // The comparison covers the length as well as the values, so a list cut short by the load
    // fails even if all its entries are 1.
    EXPECT_EQ(entry->ToModes, std::vector<std::uint16_t>(7, 1)) << "from " << from;
  }
}

TEST_F(MachineControllerConfiguration, TheLoadDecidesTheReadingOfTheConfiguration) {
  // Two entries, for the keys 0 and 6, with lists of different length. The count of 2 tells this
  // object from the factory's seven entries and from an empty map.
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
    bool macSetStored = true;
  };
  // The columns after the class are: persistence started, reading succeeds, relations resolve,
  // entries loaded. In the last three cases the white list is intact and its two entries are
  // there, yet the reading fails because another stored object is missing; one failed read does
  // not undo the others.
  for (const SCase& c : {
           SCase{"two entries", twoEntries, "ModeChangeWhiteList", true, true, true, 2},
           SCase{"a damaged object", "<root>\n<ModeChangeWhiteList ID=\"1\">\n<WhiteMap>\n", "ModeChangeWhiteList",
                 true, false, true, 0},
           SCase{"no stored object", "", "ModeChangeWhiteList", true, false, true, 0},
           SCase{"class not in the catalog", "", "MAC_SomeOtherClass", true, false, true, 0},
           SCase{"no persistence manager", twoEntries, "ModeChangeWhiteList", false, false, false, 0},
           SCase{"no stored observer configuration (no EEPROM)", twoEntries, "ModeChangeWhiteList", true, false,
                 true, 2, false, true},
           SCase{"no stored watchdog", twoEntries, "ModeChangeWhiteList", true, false, true, 2, true, false},
           SCase{"no stored set MAC", twoEntries, "ModeChangeWhiteList", true, false, true, 2, true, true, false},
       }) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so each pass first takes that fixture down
    // and builds a new one. This keeps files and loaded entries of one case out of the next, and
    // the last pass is cleaned up by the framework's own TearDown.
    TearDown();
    SetUp();
    EXPECT_EQ(readAndResolve(c.stored, c.catalogClass, c.persistence, c.observerStored, c.watchDogStored,
                             c.macSetStored),
              std::make_pair(c.read, c.resolved));
    EXPECT_EQ(whiteMap().size(), c.entries);
  }
}

}  // namespace

namespace {

// Notes the figures the system's start publishes, "<id> <value>" in order.
class CFigureListener final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Subscribes to the seven ids in kIds and nothing else, so other parameters published during the
  // start do not disturb the expected lines.
  CFigureListener() {
    for (const std::int32_t id : kIds) setParamFilter(id, true);
  }
  ~CFigureListener() override { setAllParamFilters(false); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
    std::string text = "none";
    if (value != nullptr) {
      // The variant is read by the getter that fits the parameter: two ids are texts, one is a
      // bool and the rest are read as a long. A new id of another kind added to kIds needs a case
      // of its own here.
      switch (parameter->getId()) {
        case PARI::VYX_SW_VERSION_TEXT:
        case PARI::VYX_BOOTLOADER_VERSION:
          text = value->getString();
          break;
        case PARI::VYX_SIMULATION:
          text = value->getBool() ? "true" : "false";
          break;
        default:
          text = std::to_string(value->getLong());
      }
    }
    log.add(std::to_string(parameter->getId()) + " " + text);
  }
  static constexpr std::int32_t kIds[] = {PARI::VYX_SW_VERSION,    PARI::VYX_SW_VERSION_TEXT,
                                          PARI::VYX_BOOTLOADER_VERSION, PARI::VYX_FLASH_SIZE_KB,
                                          PARI::VYX_FLASH_FREE_SIZE_KB, PARI::VYX_RAM_SIZE_KB,
                                          PARI::VYX_SIMULATION};
  vyxtest::CStringLog log;
};

// Builds an expected line in the same form as CFigureListener writes it, an id, a blank and the
// value.
std::string line(std::int32_t id, const std::string& value) { return std::to_string(id) + " " + value; }

TEST_F(MachineControllerManager, TheSystemsStartPublishesTheSevenFiguresInTheirOrder) {
  struct SCase {
    const char* name;
    MAC::CSystemFigures figures;
    Lines published;
  };
  // The version number is major * 10000 + minor * 100 + patch: 1, 23, 45 gives 12345, and the text
  // pads each part to two digits. Sizes are whole kilobytes, rounded down: 46000000 / 1024 =
  // 44921.875 gives 44921, and 1023 bytes give 0. In the second case 4096 GiB are 4294967296 KB,
  // more than a 32-bit signed value holds, so the largest such value, 2147483647, is published.
  const SCase cases[] = {
      {"version 1.23.45, 46000000 bytes of memory",
       {1, 23, 45, "Undefined Bootloader Version", 8ULL * 1024 * 1024 * 1024, 3ULL * 1024 * 1024, 46000000},
       {line(PARI::VYX_SW_VERSION, "12345"), line(PARI::VYX_SW_VERSION_TEXT, "V01.23.45"),
        line(PARI::VYX_BOOTLOADER_VERSION, "Undefined Bootloader Version"),
        line(PARI::VYX_FLASH_SIZE_KB, "8388608"), line(PARI::VYX_FLASH_FREE_SIZE_KB, "3072"),
        line(PARI::VYX_RAM_SIZE_KB, "44921"), line(PARI::VYX_SIMULATION, "true")}},
      {"no memory total, a volume beyond what a long holds",
       {33, 20, 31, "B", 4096ULL * 1024 * 1024 * 1024, 1023, 0},
       {line(PARI::VYX_SW_VERSION, "332031"), line(PARI::VYX_SW_VERSION_TEXT, "V33.20.31"),
        line(PARI::VYX_BOOTLOADER_VERSION, "B"), line(PARI::VYX_FLASH_SIZE_KB, "2147483647"),
        line(PARI::VYX_FLASH_FREE_SIZE_KB, "0"), line(PARI::VYX_RAM_SIZE_KB, "0"),
        line(PARI::VYX_SIMULATION, "true")}},
  };
  std::unique_ptr<CFigureListener> listener;
  tester_->run([&] { listener = std::make_unique<CFigureListener>(); });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    manager_->setSystemFigures(c.figures);
    // No subsystem is created in this test, so the figures must be published without any of the
    // manager's parts.
    runner_->run([this] { manager_->onSystemInitialized(); });
    oxf::VirtualClock::drain();
    EXPECT_EQ(listener->log.take(), c.published);
  }
  tester_->run([&] { listener.reset(); });
}

TEST_F(MachineControllerManager, TheBusClientTakesExactlyTheElevenModeMessageTypes) {
  // The bus client's part of the initialisation (the mode controller's
  // needs the system manager).
  runner_->run([this] {
    manager_->doCreateSubSystem();
    // An empty token is enough here, as the test checks the subscription and not the end of the
    // phase.
    manager_->getMessageBusClient()->initialize(SYMI::TConfirmationTokenPtr());
  });
  // Sorted, these are the types 13 to 23 without a gap. The loop below asks for 0 to 40, so the
  // neighbours 12 and 24 are checked to be off as well.
  const std::set<std::int32_t> taken = {23, 15, 13, 19, 20, 18, 17, 16, 14, 21, 22};
  MAC::CMessageBusClient* const client = manager_->getMessageBusClient();
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->isSubscribed());
  for (std::int32_t type = 0; type <= 40; ++type) {
    EXPECT_EQ(client->isMsgTypeEnabled(type), taken.count(type) == 1) << "type " << type;
  }
  mactest::CPhaseAnswers answers;
  // The bus client is the one part that was initialised, so the preparation must also cope with
  // parts that never started and still release the token.
  runner_->run([&] { manager_->doPrepareTerminate(answers.token()); });
  oxf::VirtualClock::drain();
  EXPECT_FALSE(client->isSubscribed()) << "prepare-terminate leaves the bus";
  EXPECT_EQ(answers.log.entries(), (Lines{"done@0"}));
}

// The key source is a free function and keeps its state in these two variables, which the test
// sets anew on each pass. Questions are counted only while gHeldAtSecondQuery is set, and from the
// third one on the key reads as not held again.
bool gHeldAtSecondQuery = false;
int gKeyQueries = 0;
// Not held at the first question, held at the second: the calibration key.
bool heldAtSecondQuery() { return gHeldAtSecondQuery && ++gKeyQueries == 2; }

TEST_F(MachineControllerManager, TheStartDeletesTheInvestigatorUnlessACalibrationStillNeedsIt) {
  for (const bool calibration : {false, true}) {
    SCOPED_TRACE(calibration ? "calibration pending" : "investigation done");
    gHeldAtSecondQuery = calibration;
    // A count left over from an earlier pass would make the second question something other than
    // number 2, and the key would never read as held.
    gKeyQueries = 0;
    // Set before the investigator is initialised, so that the questions asked from there on go to
    // the test's function.
    MAC::CStartupKeyState::setKeyHeldSource(&heldAtSecondQuery);
    runner_->run([this] {
      manager_->doCreateSubSystem();
      manager_->getInvestigator()->initialize(SYMI::TConfirmationTokenPtr());
    });
    ASSERT_NE(manager_->getInvestigator(), nullptr);
    runner_->run([this] { manager_->getInvestigator()->onSystemManagerDone(); });
    // Lets the welcome time pass on the virtual clock, and the drain then handles what fell due.
    // Only after that is the investigation far enough for doStart to decide whether the
    // investigator can go.
    oxf::VirtualClock::advance(MAC::CStartupModeInvestigator::kWelcomeMs);
    oxf::VirtualClock::drain();
    runner_->run([this] { manager_->doStart(); });
    EXPECT_EQ(manager_->getInvestigator() != nullptr, calibration);
    // In the pass without calibration doStart has already deleted the investigator, so the
    // preparation runs with that part missing. The empty token shows that it does not depend on
    // one either.
    runner_->run([this] {
      manager_->doPrepareTerminate(SYMI::TConfirmationTokenPtr());
    });
    oxf::VirtualClock::drain();
    runner_->run([this] { manager_->doTerminate(); });
    EXPECT_EQ(manager_->getInvestigator(), nullptr);
    EXPECT_EQ(manager_->getMessageBusClient(), nullptr);
    EXPECT_EQ(manager_->getMachineController(), nullptr);
  }
  // The source is static and would otherwise stay in force for the tests that follow.
  MAC::CStartupKeyState::setKeyHeldSource(nullptr);
}

// The rotary-hook output as a test point.
class MachineControllerRotaryHook : public MachineControllerConfiguration {
 protected:
  void SetUp() override {
    MachineControllerConfiguration::SetUp();
    // An I/O point manager may already exist in the process. The fixture makes one only if there
    // is none and remembers that, so that TearDown deletes its own and leaves a foreign one alone.
    ownsPoints_ = IOPI::getIOPointMGR() == nullptr;
    if (ownsPoints_) IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  }
  void TearDown() override {
    (void)IOPI::getIOPointMGR()->unregisterIOPoint(MAC::CRotaryHookConfiguration::kPointName);
    // The point is unregistered just before, while the manager still exists. The result is ignored
    // because the test has usually removed the point already.
    if (ownsPoints_) IOPI::deleteIOPointMGR();
    MachineControllerConfiguration::TearDown();
  }
  bool ownsPoints_ = false;
};

TEST_F(MachineControllerRotaryHook, TheStoredSelectionReachesTheOutputWhenThePointIsThere) {
  struct SCase {
    const char* name;
    const char* stored;  // none when null
    bool point;
    std::uint32_t value;
  };
  // The last case selects the hook but registers no point, so its expected 7 is the value the test
  // put into the output beforehand, left untouched.
  const SCase cases[] = {
      {"selected, with the point", "1 ", true, 1},
      {"not selected, with the point", "0 ", true, 0},
      {"nothing stored: the default", nullptr, true, 0},
      {"selected, without the point", "1 ", false, 7},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    vyxtest::CTestDigitalOutput output;
    // 7 is neither of the values the configuration writes, so a write of 0 can be told from no
    // write at all.
    output.value = 7;
    // The output lives on the stack of this pass, so it has to be unregistered at the end of the
    // loop body before it goes out of scope.
    if (c.point) IOPI::getIOPointMGR()->registerIOPoint(MAC::CRotaryHookConfiguration::kPointName, &output);
    // readAndResolve does not write this object itself, so without this step the configuration
    // stays at its default, and that default, 0, is still written to the point.
    if (c.stored != nullptr) {
      root_->write("MAC_RotaryHookConfiguration1.xml",
                   std::string("<root>\n<MAC_RotaryHookConfiguration ID=\"1\">\n<RotaryHookSelect>") + c.stored +
                       "</RotaryHookSelect>\n</MAC_RotaryHookConfiguration>\n</root>\n");
    }
    EXPECT_EQ(readAndResolve(factoryWhiteList()), std::make_pair(true, true)) << "the hook never fails the reading";
    EXPECT_EQ(output.value, c.value);
    (void)IOPI::getIOPointMGR()->unregisterIOPoint(MAC::CRotaryHookConfiguration::kPointName);
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the order of the phases' steps

// A start-up script's command: notes, when its script is initialised (which
// runs the scripts' own set-up, synchronously, inside the start), whether
// channel messages are delivered and whether the version figure is out.
class CStartUpProbe final : public CMDI::ICmd {
 public:
  static constexpr const char* kClassName = "CStartUpProbe";
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext&) override {}
  // The note is taken at initialisation and not at execution, because that is the earliest moment
  // at which a start-up script could already depend on delivery and on the version.
  void onInitialize() override {
    log().add(std::string("delivery ") + (MSGI::isMessageDeliveryStarted() ? "on" : "held") + ", version " +
              (PARI::getLastParameterChanged(PARI::VYX_SW_VERSION).isNull() ? "not published" : "published"));
  }
  void doExecute() override { notifySuccessful(); }
  // The log is static because the command factory makes the probe and the test never holds the
  // instance.
  static vyxtest::CStringLog& log() {
    static vyxtest::CStringLog seen;
    return seen;
  }
};

TEST_F(MachineControllerManager, TheSystemsStartPublishesTheFiguresAndStartsDeliveryBeforeTheStartUpScripts) {
  vyxtest::CDataRoot root;
  PLA::CZIPFileHandler zip;
  CMDI::registerCommands();
  CMDI::getCmdFactory().registerCreator(CStartUpProbe::kClassName, []() -> CMDI::ICmd* { return new CStartUpProbe; });
  // The archive carries one script with one command, the probe, so exactly one line is expected in
  // the log.
  root.write("startupscripts.zip",
             vyxtest::makeZip({vyxtest::CZipMember("probe.xml", vyxtest::script({{CStartUpProbe::kClassName, ""}}))}));
  // The start-up holds channel messages back until the system is initialized.
  MSGI::detail::resetMessageDelivery();
  // The last published values outlive a test. A version left over from another one would make the
  // probe report "published" even if the scripts ran before the figures were out.
  PARI::detail::forgetLastParameterValues();
  (void)CStartUpProbe::log().take();
  manager_->setSystemFigures({1, 23, 45, "B", 0, 0, 0});
  runner_->run([this] { manager_->onSystemInitialized(); });
  // Asked before the clock is drained, so delivery must have been started within
  // onSystemInitialized itself.
  EXPECT_TRUE(MSGI::isMessageDeliveryStarted());
  oxf::VirtualClock::drain();
  EXPECT_EQ(CStartUpProbe::log().take(), (Lines{"delivery on, version published"}));
}

// The statecharts in the host monitor's list, in its order: the names of
// those of the machine controller ("MAC::...").
std::vector<std::string> machineControllerStatecharts() {
  // The list is obtained the way the host gets it: written into a byte buffer and read back as
  // records of thread, name and state. The writer has a scope of its own, so it is finished before
  // the buffer is read.
  std::string bytes;
  {
    SERI::CBinaryBufferWriter writer(bytes);
    TCSI::CObservablesAdmin::instance().writeReactives(writer);
  }
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  std::vector<std::string> names;
  while (reader.isGood() && reader.getRemaining() > 0) {
    std::uint32_t thread = 0;
    std::string name;
    std::string state;
    reader.readULong(thread).readString(name).readString(state);
    // The name is cut from "MAC::" on, which drops whatever stands before it, and names without it
    // are passed over. The state of the reader is checked first, so a record that breaks off is
    // not taken and ends the loop.
    const std::size_t at = name.find("MAC::");
    if (reader.isGood() && at != std::string::npos) names.push_back(name.substr(at));
  }
  return names;
}

TEST_F(MachineControllerManager, CreationMakesThePartsInTheirOrder) {
  runner_->run([this] {
    manager_->doCreateSubSystem();
    // Started, each statechart reports its name.
    (void)static_cast<MAC::CModeController*>(manager_->getMachineController())->startBehavior();
    manager_->getInvestigator()->initialize(SYMI::TConfirmationTokenPtr());
    manager_->getMachineObserver()->initialize(SYMI::TConfirmationTokenPtr());
  });
  // The investigator is listed before the key states it makes.
  EXPECT_EQ(machineControllerStatecharts(),
            (Lines{"MAC::CModeController", "MAC::CStartupModeInvestigator", "MAC::CStartupKeyState",
                   "MAC::CStartupKeyState", "MAC::CMachineObserver"}));
  EXPECT_EQ(manager_->getInvestigator()->getKeyStateA().getFunctionCode(),
            MAC::CStartupModeInvestigator::kServiceKeyFunction);
  // The parts are deleted here without a preparation of the end, and their statecharts must leave
  // the host's list all the same.
  runner_->run([this] { manager_->doTerminate(); });
  EXPECT_EQ(machineControllerStatecharts(), Lines{}) << "termination deletes every part";
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the order of the end

// The power-down observer's manager: the test looks on when a callback
// leaves it.
class CPowerDownWatch final : public SYMI::TPassiveSubSystemMGR<PDOI::IPowerDownObserverMGR>,
                              public PDOI::IPowerDownObserver {
 public:
  // The object is both the manager and the observer it hands out, so registering it in one slot is
  // enough for the machine observer to find it.
  CPowerDownWatch() : TPassiveSubSystemMGR({"PDO", 0}) {}
  PDOI::IPowerDownObserver* getPowerDownObserver() override { return this; }
  bool registerPowerDown(PDOI::IPowerDownCB*) override {
    // Counted even when no hook is set; startParts uses the count to make sure that the observer
    // has joined before a test watches it leave.
    ++registered;
    if (onJoin) onJoin();
    return true;
  }
  bool unregisterPowerDown(PDOI::IPowerDownCB*) override {
    if (onLeave) onLeave();
    return true;
  }
  int registered = 0;
  std::function<void()> onJoin;
  std::function<void()> onLeave;
};

// The message bus: the test looks on when a handler leaves it.
class CBusWatch final : public SYMI::TPassiveSubSystemMGR<MSBI::IMsgBusMGR>, public MSBI::IMsgBus {
 public:
  CBusWatch() : TPassiveSubSystemMGR({"MSB", 0}) {}
  MSBI::IMsgBus* getBus() override { return this; }
  // The sender hands its reference over with the message, so the message is released here although
  // nobody receives it.
  bool send(MSBI::IMsg* msg) override {
    msg->release();
    return true;
  }
  // The hook runs before the handler gets its confirmation, and the confirmation follows within
  // the same call. The initialisation test sees the client as subscribed already at the hook, so
  // isSubscribed() does not wait for it.
  void subscribeMsgHandler(MSBI::IMsgHandler* handler, std::int32_t) override {
    if (onJoin) onJoin();
    handler->onSubscribed(true);
  }
  // Here too the hook comes before the confirmation, so a test sees which parts stand while the
  // client is still leaving.
  void unsubscribeMsgHandler(MSBI::IMsgHandler* handler) override {
    if (onLeave) onLeave();
    handler->onUnsubscribed(true);
  }
  std::function<void()> onJoin;
  std::function<void()> onLeave;
};

// The manager whose parts stand as after the start-up (read from the factory
// configuration, so that the machine observer keeps its counts at a power
// down; initialised as far as no system manager is needed), with the
// power-down observer and the bus watched.
class MachineControllerPhases : public MachineControllerConfiguration {
 protected:
  void SetUp() override {
    MachineControllerConfiguration::SetUp();
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(&powerDown_, "test");
    // The slot holds one manager at a time: the real bus is remembered and taken out before the
    // watched one goes in. This must happen before the parts are initialised, as the bus client
    // joins the bus it finds then.
    realBus_ = SYM::TManagerSlot<MSBI::IMsgBusMGR>::peek();
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::clear(realBus_);
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(&bus_, "test");
  }
  void TearDown() override {
    // The parts end first; the real bus goes with the runtime.
    powerDown_.onJoin = powerDown_.onLeave = nullptr;
    // The hooks capture local variables of the test body by reference. Those are gone by now, and
    // the termination below would call the hooks again if they were still set.
    bus_.onJoin = bus_.onLeave = nullptr;
    // The parts are ended while the watched managers are still in their slots, so that they leave
    // the same objects they joined. The base class terminates once more, which then finds nothing
    // to delete.
    runner_->run([this] { manager_->doTerminate(); });
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::clear(&bus_);
    // The real bus is back in its slot before the base class stops the bus runtime.
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(realBus_, "test");
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(&powerDown_);
    MachineControllerConfiguration::TearDown();
  }
  // Brings up the bus client, the investigator and the machine observer, but not the mode
  // controller. A failed ASSERT returns from this method only, and the test body goes on after it.
  void startParts() {
    ASSERT_EQ(readAndResolve(factoryWhiteList()), std::make_pair(true, true));
    runner_->run([this] {
      manager_->getMessageBusClient()->initialize(SYMI::TConfirmationTokenPtr());
      manager_->getInvestigator()->initialize(SYMI::TConfirmationTokenPtr());
      manager_->getMachineObserver()->initialize(SYMI::TConfirmationTokenPtr());
    });
    oxf::VirtualClock::drain();
    ASSERT_EQ(powerDown_.registered, 1) << "the observer keeps its counts at a power-down";
    ASSERT_TRUE(manager_->getMessageBusClient()->isSubscribed());
  }
  // The parts that still stand.
  std::string standing() {
    // Lists the parts in the order in which the termination deletes them, so the text loses names
    // from the front. The callback is reached through the mode controller and therefore counts as
    // gone when the controller is.
    std::string parts;
    const auto add = [&parts](bool stands, const char* name) {
      if (stands) parts += parts.empty() ? name : std::string(", ") + name;
    };
    auto* const controller = static_cast<MAC::CModeController*>(manager_->getMachineController());
    add(manager_->getMachineObserver() != nullptr, "observer");
    add(controller != nullptr && controller->getChangeRunModeCB() != nullptr, "callback");
    add(manager_->getMessageBusClient() != nullptr, "bus client");
    add(controller != nullptr, "mode controller");
    add(manager_->getMaintenanceWatchDog() != nullptr, "watchdog");
    add(manager_->getInvestigator() != nullptr, "investigator");
    return parts;
  }

  CPowerDownWatch powerDown_;
  // Hides the bus runtime of the same name in the base class. Within this class and its tests bus_
  // is the watched bus, while the base class's SetUp and TearDown go on using the runtime.
  CBusWatch bus_;
  MSBI::IMsgBusMGR* realBus_ = nullptr;
};

// The system manager as the mode controller sees it: the test looks on when
// the mode master registers.
class CSystemManagerWatch final : public MAC::ISystemManagerAccess {
 public:
  // Calls the hook at the moment of registration and keeps no reference to the callback. The other
  // two calls do nothing, so no run mode is changed in these tests.
  void registerModeMaster(SYMI::IChangeRunModeCB*) override {
    if (onMaster) onMaster();
  }
  void receiveEvChangeRunMode(std::int32_t, std::int32_t, SYMI::IChangeRunModeCB*) override {}
  void terminate() override {}
  std::function<void()> onMaster;
};

// Whether the statechart has started.
const char* startedOrNot(const oxf::OMReactive& statechart) {
  // A statechart that has not started has an empty active state name.
  return *statechart.getActiveStateName() != '\0' ? "started" : "not started";
}

// Initialisation registers the mode master and starts the mode controller,
// then puts the bus client on the bus, then starts the investigation, then
// the machine observer; the phase is done when every part has released the
// token.
TEST_F(MachineControllerPhases, InitializationStartsThePartsInTheirOrder) {
  auto watch = std::make_unique<CSystemManagerWatch>();
  // The reference is taken before the pointer is moved into the manager, which owns the object
  // from then on. It is the test's one way to reach the hook afterwards.
  CSystemManagerWatch& system = *watch;
  manager_->setSystemManagerAccess(std::move(watch));
  ASSERT_EQ(readAndResolve(factoryWhiteList()), std::make_pair(true, true));
  // Hides the fixture's standing(): this one tells how far each part has started and not whether
  // it exists. It dereferences the parts without a check and so needs them all to be created.
  const auto standing = [this] {
    MAC::CStartupModeInvestigator* const investigator = manager_->getInvestigator();
    return std::string("mode controller ") +
           startedOrNot(*static_cast<MAC::CModeController*>(manager_->getMachineController())) + ", bus client " +
           (manager_->getMessageBusClient()->isSubscribed() ? "on the bus" : "off the bus") + ", investigator " +
           startedOrNot(*investigator) + " (key states " + startedOrNot(investigator->getKeyStateA()) + ", " +
           startedOrNot(investigator->getKeyStateB()) + "), observer " + startedOrNot(*manager_->getMachineObserver());
  };
  Lines seen;
  system.onMaster = [&] { seen.push_back("mode master registers: " + standing()); };
  bus_.onJoin = [&] { seen.push_back("bus client joins the bus: " + standing()); };
  powerDown_.onJoin = [&] { seen.push_back("observer registers for the power-down: " + standing()); };
  runner_->run([&] { manager_->doInitialize(answers_.token()); });
  // The observer's registration and the release of the last token come as events, so the three
  // snapshots are complete only after the drain.
  oxf::VirtualClock::drain();
  // Each snapshot proves the step before it: the mode master registers while nothing has started,
  // the client joins when the mode controller runs, and the observer registers when the
  // investigator and both its key states run as well.
  EXPECT_EQ(seen, (Lines{"mode master registers: mode controller not started, bus client off the bus, investigator not "
                         "started (key states not started, not started), observer not started",
                         "bus client joins the bus: mode controller started, bus client on the bus, investigator not "
                         "started (key states not started, not started), observer not started",
                         "observer registers for the power-down: mode controller started, bus client on the bus, "
                         "investigator started (key states started, started), observer started"}));
  EXPECT_EQ(answers_.log.entries(), (Lines{"done@0"}));
  // The manager still holds the watch after the test body ends, and the hook refers to the local
  // list seen.
  system.onMaster = nullptr;
}

// Termination deletes the machine observer, the change-run-mode callback,
// the bus client, the mode controller, the watchdog and the investigator in
// this order: each part goes while the parts after it still stand.
TEST_F(MachineControllerPhases, TerminationDeletesThePartsInTheirOrder) {
  startParts();
  Lines seen;
  powerDown_.onLeave = [&] { seen.push_back("observer ends; standing: " + standing()); };
  bus_.onLeave = [&] { seen.push_back("bus client ends; standing: " + standing()); };
  runner_->run([this] { manager_->doTerminate(); });
  // The observer is missing from its own snapshot, so the manager's pointer is already null while
  // the observer is being destroyed; the same holds for the bus client. Code that runs in these
  // destructors cannot reach its own part through the manager.
  EXPECT_EQ(seen, (Lines{"observer ends; standing: callback, bus client, mode controller, watchdog, investigator",
                         "bus client ends; standing: mode controller, watchdog, investigator"}));
  EXPECT_EQ(standing(), "");
}

// The end's preparation tells the investigator (its key states, then
// itself) and then the machine observer to end their work, each releasing
// the phase's token when it has, and the bus client leaves the bus.
TEST_F(MachineControllerPhases, ThePreparationOfTheEndEndsTheInvestigationBeforeTheObserversWork) {
  startParts();
  Lines seen;
  MAC::CStartupModeInvestigator* const investigator = manager_->getInvestigator();
  powerDown_.onLeave = [&] {
    seen.push_back(std::string("observer ends its work; investigator ") + investigator->getActiveLeafName() +
                   ", key states " + investigator->getKeyStateA().getActiveLeafName() + " " +
                   investigator->getKeyStateB().getActiveLeafName());
  };
  bus_.onLeave = [&] { seen.push_back("bus client leaves the bus"); };
  // Starts as true so that the check below would fail if the phase were not run at all.
  bool doneAtOnce = true;
  runner_->run([&] {
    manager_->doPrepareTerminate(answers_.token());
    // Read in the same run as the call, before the thread can handle the events the call has sent.
    doneAtOnce = !answers_.log.entries().empty();
  });
  EXPECT_FALSE(doneAtOnce) << "the parts end their work after the call";
  oxf::VirtualClock::drain();
  // The bus client comes first because it leaves within the call, whereas the investigator and the
  // observer end their work when their events are handled, in the order in which they were told.
  EXPECT_EQ(seen, (Lines{"bus client leaves the bus",
                         "observer ends its work; investigator CStartupModeInvestigator_InvestigationDone, "
                         "key states CStartupKeyState_Deinitialized CStartupKeyState_Deinitialized"}));
  EXPECT_EQ(answers_.log.entries(), (Lines{"done@0"})) << "once every part has released the token";
  EXPECT_STREQ(manager_->getMachineObserver()->getActiveLeafName(), "CMachineObserver_Deinitialized");
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the order of the reads

// Stored objects as the factory brings them, each load noted by class; with
// `refuse` no load succeeds.
class CNotedStore final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    const std::string name = object.getClassName();
    // Noted before the refusal, so the list holds the attempts and not the successes. This is what
    // lets the test see that the reads go on after a failure.
    loads.push_back(name);
    if (refuse) return false;
    return vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, factoryObject((name + "1.xml").c_str()), object) ==
           SERI::eStateOk;
  }
  Lines loads;
  bool refuse = false;
};

// The five reads run in their order, each whatever the ones before answered
// (the set "MAC" only after "MACHistory" was read); the result is the AND of
// the first four.
TEST_F(MachineControllerManager, TheConfigurationIsReadInItsOrderEachReadWhateverTheOthersAnswered) {
  struct SCase {
    const char* name;
    bool refuse;
    bool read;
    Lines loads;
  };
  // The two lists differ by "MAC" alone, which is not tried once "MACHistory" has been refused.
  // The rotary hook is refused in the second case as well, but its answer does not count towards
  // the result.
  const SCase cases[] = {
      {"everything stored", false, true,
       {"MACHistory", "MAC", "ModeChangeWhiteList", "MAC_CMachineObserver", "MAC_CMaintenanceWatchDog",
        "MAC_RotaryHookConfiguration"}},
      {"nothing stored", true, false,
       {"MACHistory", "ModeChangeWhiteList", "MAC_CMachineObserver", "MAC_CMaintenanceWatchDog",
        "MAC_RotaryHookConfiguration"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CNotedStore store;
    store.refuse = c.refuse;
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    // Starts as the opposite of the expected answer, so a phase that did not run cannot pass by
    // chance.
    bool read = !c.read;
    runner_->run([&] {
      manager_->doCreateSubSystem();
      read = manager_->doReadConfiguration();
    });
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(store.loads, c.loads);
    runner_->run([this] { manager_->doTerminate(); });
    // The store lives on the stack of this pass and leaves the slot before it is destroyed, after
    // the parts that were read from it have been terminated.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  }
}

}  // namespace
}  // namespace machine_controller_mgr_test
