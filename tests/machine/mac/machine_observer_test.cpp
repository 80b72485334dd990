// The machine observer: what it counts in each run mode, when it writes the
// counts into the EEPROM and publishes them, what a killed process leaves in
// the EEPROM image, the change requests of the counts and references, and
// the stitches counted on the drive's thread while the minute tick runs.
#include "machine/mac/machine_observer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/fsai/file_access.h"
#include "support/eeprom_image.h"
#include "support/persistence_double.h"
#include "support/power_down_double.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"
#include "system/symi/run_modes.h"

namespace machine_observer_test {
namespace {

using MAC::CMachineObserver;
using Published = std::map<std::int32_t, std::int32_t>;

// The name comes from the observer's own constant, so the tests keep sending the window it counts
// even if that constant changes.
const std::string kWindow = CMachineObserver::kWindowName;
// A second window name that must differ from kWindow. Entries into it prove that the observer
// looks at the name and does not count every window message.
const std::string kOtherWindow = "CCV_NeedleTop";

// The twelve counter parameters in the order they are published.
constexpr std::array<std::int32_t, 12> kCounterIds{
    PARI::VYX_TIME_POWER_ON,           PARI::VYX_TIME_WORKING,
    PARI::VYX_TIME_STANDBY,            PARI::VYX_TIME_SEWING,
    PARI::VYX_TIME_EMBROIDERY,         PARI::VYX_TIME_KLV,
    PARI::VYX_STITCHES_TOTAL,          PARI::VYX_STITCHES_TOTAL_SEWING,
    PARI::VYX_STITCHES_TOTAL_EMBROIDERY, PARI::VYX_STITCHES_TOTAL_KLV,
    PARI::VYX_STITCHES_SINCE_LAST_LUBRICATION, PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE};

// An EEPROM in memory: the counter record and the header words, with
// failures on demand; counts the writes of the record.
class CEepromDouble final : public FSAI::IEepromDevice {
 public:
  // A word that was never set is created by the map as 0 and answered as read successfully, so a
  // test without header words starts with both references at 0. On a demanded failure the value
  // stays untouched.
  bool readHeaderWord(std::int32_t index, std::int32_t& value) override {
    if (failReads) return false;
    value = words[index];
    return true;
  }
  // A refused write returns before the map is changed, so a test can compare the words afterwards
  // and find the former references.
  bool writeHeaderWord(std::int32_t index, std::int32_t value) override {
    if (failHeaderWrites) return false;
    words[index] = value;
    return true;
  }
  // Shares failReads with the header words: one switch makes the counts and the references
  // unreadable together.
  bool readOperationCounters(FSAI::COperationCounters& counters) override {
    if (failReads) return false;
    counters = record;
    return true;
  }
  // This write cannot be made to fail. Since recordWrites rises even when the same counts are
  // written again, a needless write shows up in the tests although the record looks unchanged.
  bool writeOperationCounters(const FSAI::COperationCounters& counters) override {
    record = counters;
    ++recordWrites;
    return true;
  }
  // The parameter and service data are refused outright, because these tests go through the
  // counter record and the header words alone.
  bool readParamData(std::string&) override { return false; }
  bool readServiceData(std::uint32_t, std::string&, std::uint32_t) override { return false; }
  bool writeParamData(const std::string&) override { return false; }
  bool writeServiceData(std::uint32_t, const std::string&) override { return false; }

  FSAI::COperationCounters record;
  std::map<std::int32_t, std::int32_t> words;
  int recordWrites = 0;
  bool failReads = false;
  bool failHeaderWrites = false;
};

// The data root's volume with a chosen free space; nothing else is used.
class CVolumeDouble final : public FSAI::IAbstractFactory {
 public:
  // The figure is in bytes, and it is answered for whatever path is asked.
  explicit CVolumeDouble(std::uint64_t free) : free_(free) {}
  bool createDirectory(const std::string&) override { return false; }
  bool removeDirectory(const std::string&) override { return false; }
  bool deleteFile(const std::string&) override { return false; }
  bool renameFile(const std::string&, const std::string&) override { return false; }
  std::uint64_t getFreeSpace(const std::string&) override { return free_; }
  std::uint64_t getTotalSpace(const std::string&) override { return free_; }
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string&) override { return {}; }
  FSAI::IReader* createReader(bool, const std::string&) override { return nullptr; }
  FSAI::IWriter* createWriter(bool, const std::string&, bool) override { return nullptr; }

 private:
  std::uint64_t free_;
};

// Every publication of the counters and the free flash space, in order.
class CCounterListener final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Subscribes to the twelve counters and the free flash space only, so other parameter changes do
  // not disturb the order kept in ids. The fixture makes the listener before any observer exists,
  // otherwise the round published after reading would be missed.
  CCounterListener() {
    for (const std::int32_t id : kCounterIds) setParamFilter(id, true);
    setParamFilter(PARI::VYX_FLASH_FREE_SIZE_KB, true);
  }
  ~CCounterListener() override { setAllParamFilters(false); }
  // A parameter without a TEMP value is kept as -999. The fixture's published() answers the same
  // number for an id that never arrived, so either case fails a comparison with a real count.
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    ids.push_back(parameter->getId());
    last[parameter->getId()] = value != nullptr ? value->getLong() : -999;
  }
  // How many full rounds of the twelve were published.
  std::size_t rounds() const {
    // Counts only the id that opens a round, VYX_TIME_POWER_ON. The free flash space, which also
    // lands in ids, therefore does not disturb the number, but a round cut short after its first
    // id would be counted too.
    return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), PARI::VYX_TIME_POWER_ON));
  }
  std::vector<std::int32_t> ids;
  Published last;
};

// The sender of the main drive's messages and of change requests.
struct CDriveSenders {
  UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender states;
  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender changes;
};

// Runs the observer on a MAC thread, the senders on a UMS thread and the listener on a TESTER
// thread. Objects are made, used through the helpers and destroyed on their own threads. Tables of
// cases call TearDown() and SetUp() themselves, so both must work repeatedly within one test.
class MachineObserver : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    // The store has to be in its slot before start(), because the observer's readConfiguration()
    // can depend on the stored configuration.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
    mac_ = &thread("MAC", 25);
    drive_ = &thread("UMS", 28);
    tester_ = &thread("TESTER", 15);
    tester_->run([this] { listener_ = std::make_unique<CCounterListener>(); });
    drive_->run([this] { senders_ = std::make_unique<CDriveSenders>(); });
  }
  void TearDown() override {
    // The observer goes first and on its own thread, while the store, the power-down double and
    // the EEPROM device still exist. The check covers a TearDown() before any start(), as at the
    // first pass of a table of cases.
    if (observer_) mac_->run([this] { observer_.reset(); });
    tester_->run([this] { listener_.reset(); });
    drive_->run([this] { senders_.reset(); });
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
    if (powerDownKept_) SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(&powerDown_);
    // The device is removed only where installEeprom() put one in; a test with another device or
    // with none leaves this alone.
    if (ownsDevice_) FSAI::IEepromDevice::deleteInstance();
    ChannelRuntime::TearDown();
  }

  // An EEPROM double installed as the device, holding the record and words.
  CEepromDouble& installEeprom(const FSAI::COperationCounters& record = {},
                               std::map<std::int32_t, std::int32_t> words = {}) {
    // The raw pointer is handed to the device's singleton and given back through deleteInstance()
    // in TearDown(). The returned reference is therefore good only until then, and each case of a
    // table has to install its own. Call this before start(), which reads the record and the
    // words.
    auto* device = new CEepromDouble();
    device->record = record;
    device->words = std::move(words);
    FSAI::IEepromDevice::setInstance(device);
    ownsDevice_ = true;
    return *device;
  }
  // Has to come before start(), since the observer registers its callback while it starts. Tests
  // that leave it out run without a power-down observer.
  void keepPowerDownObserver() {
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(&powerDown_, "test");
    powerDownKept_ = true;
  }
  // Makes, reads and starts the observer; answers what reading answered.
  bool start() {
    observer_ = makeOn<CMachineObserver>(*mac_, mac_->getReactiveThread());
    bool read = false;
    mac_->run([this, &read] {
      // Reading comes before initialising, so the counts and references are in place when the
      // observer starts standing and publishes. It is initialised even if reading answers false,
      // which lets the tests run it without an EEPROM.
      read = observer_->readConfiguration();
      observer_->initialize(SYMI::TConfirmationTokenPtr());
    });
    return read;
  }
  void mode(std::int32_t runMode) {
    // Runs on the observer's own thread, as the other direct calls that change its state do.
    mac_->run([this, runMode] { observer_->selectRecord(runMode); });
  }
  void stitches(int count, const std::string& window = kWindow) {
    drive_->run([this, count, &window] {
      // One stitch is a pair of messages, the entry into the window and the leaving of it. Seven
      // pairs must count as 7, not 14, which shows that the leaving is not counted.
      for (int i = 0; i < count; ++i) {
        senders_->windows.send(window, true, 1, 1000);
        senders_->windows.send(window, false, 1, 1000);
      }
    });
  }
  void driveState(std::int32_t state) {
    drive_->run([this, state] { senders_->states.send(state); });
  }
  // Moves the virtual clock, so no real time passes. Because a tick comes once per kMinuteMs,
  // minutes(3) gives three ticks.
  void minutes(int count) { oxf::VirtualClock::advance(static_cast<std::uint32_t>(count) * CMachineObserver::kMinuteMs); }
  void changeRequest(std::int32_t id, std::optional<std::int32_t> value) {
    drive_->run([this, id, value] {
      // Without a value the request carries a parameter that has just its id. This is the way to
      // test a request that names a counter but says nothing about its new count.
      if (value) {
        senders_->changes.sendLong(id, *value);
      } else {
        senders_->changes.send(PARI::TParameterConstPtr(new PARI::CParameter(id)));
      }
    });
  }
  void deinitialize() {
    // The orderly end, which brings the observer into its deinitialised state but does not destroy
    // it. Its counts can still be asked afterwards, until TearDown() removes it.
    mac_->run([this] { observer_->prepareTerminate(SYMI::TConfirmationTokenPtr()); });
  }
  std::int32_t published(std::int32_t id) {
    const auto found = listener_->last.find(id);
    return found == listener_->last.end() ? -999 : found->second;
  }

  // The doubles are plain members, so they outlive every observer made in a test. TearDown() takes
  // them out of their slots but does not empty them, and a configuration put into store_.objects
  // stays for later cases of the same table.
  vyxtest::CStoreByClassName store_;
  vyxtest::CPowerDownDouble powerDown_;
  bool powerDownKept_ = false;
  bool ownsDevice_ = false;
  vyxtest::CRunner* mac_ = nullptr;
  vyxtest::CRunner* drive_ = nullptr;
  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CCounterListener> listener_;
  std::unique_ptr<CDriveSenders> senders_;
  std::unique_ptr<CMachineObserver> observer_;
};

// ---- counting ----

TEST_F(MachineObserver, CountsStitchesAndMinutesOfTheGroupTheRunModeChooses) {
  struct SCase {
    const char* name;
    std::optional<std::int32_t> runMode;  // none: before the first run mode
    CMachineObserver::EGroup group;
  };
  const SCase cases[] = {
      {"Sewing", SYMI::eSewing, CMachineObserver::eSewingGroup},
      {"Embroidery", SYMI::eEmbroidery, CMachineObserver::eEmbroideryGroup},
      {"Setup counts as embroidery", SYMI::eSetup, CMachineObserver::eEmbroideryGroup},
      {"StitchRegulator", SYMI::eStitchRegulator, CMachineObserver::eRegulatorGroup},
      {"Service counts nothing", SYMI::eService, CMachineObserver::eNoGroup},
      {"ProductionTest counts nothing", SYMI::eProductionTest, CMachineObserver::eNoGroup},
      {"before the first run mode nothing", std::nullopt, CMachineObserver::eNoGroup},
  };
  // The framework has already called SetUp() once, so each case first gives that fixture back and
  // then builds a fresh one. Without this, counts and publications of one case would run into the
  // next.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    installEeprom();
    ASSERT_TRUE(start());
    if (c.runMode) mode(*c.runMode);
    EXPECT_EQ(observer_->getCurrentGroup(), c.group);
    stitches(7);
    stitches(3, kOtherWindow);
    // The minutes are split unevenly on purpose: 2 standing and 3 running give 5 power-on and 3
    // working minutes, so a mix-up of the two counters cannot pass.
    minutes(2);  // standing
    driveState(1);
    minutes(3);  // running
    driveState(0);
    const bool counted = c.group != CMachineObserver::eNoGroup;
    if (counted) {
      const CMachineObserver::CGroupCounts group = observer_->getGroup(c.group);
      EXPECT_EQ(group.stitches, 7) << "only entries into the counting window";
      EXPECT_EQ(group.powerOnMinutes, 5);
      EXPECT_EQ(group.workingMinutes, 3);
    }
    EXPECT_EQ(observer_->getTotalStitches(), counted ? 7 : 0);
    EXPECT_EQ(observer_->getTotalPowerOnMinutes(), counted ? 5 : 0);
    EXPECT_EQ(observer_->getTotalWorkingMinutes(), counted ? 3 : 0);
    // Shows that nothing spills into the groups that were not chosen. For eNoGroup no entry is
    // skipped, so all three have to be empty.
    for (const auto other : {CMachineObserver::eSewingGroup, CMachineObserver::eEmbroideryGroup,
                             CMachineObserver::eRegulatorGroup}) {
      if (other == c.group) continue;
      const CMachineObserver::CGroupCounts group = observer_->getGroup(other);
      EXPECT_EQ(group.stitches + group.powerOnMinutes + group.workingMinutes, 0) << other;
    }
    // Standby is what remains of the power-on time without the working time: 5 - 3 = 2.
    EXPECT_EQ(published(PARI::VYX_TIME_STANDBY), counted ? 2 : 0);
    deinitialize();
  }
}

TEST_F(MachineObserver, WeighsSewingStitchesWholeAndTheOthersHalf) {
  struct SCase {
    std::int32_t sewing, embroidery, regulator, weighted;
  };
  // The first case gives 1000000 + 400000 / 2 = 1200000. In the second, 3 / 2 + 3 / 2 is 1 + 1 =
  // 2, whereas halving the sum of 6 would give 3. The third gives 5 + 0 + 7 / 2 = 8.
  const SCase cases[] = {
      {1000000, 400000, 0, 1200000},
      {0, 3, 3, 2},  // each half is truncated
      {5, 0, 7, 8},
  };
  for (const SCase& c : cases) {
    TearDown();
    SetUp();
    installEeprom({.klvStitches = c.regulator, .embroideryStitches = c.embroidery, .sewingStitches = c.sewing});
    ASSERT_TRUE(start());
    EXPECT_EQ(observer_->weightedStitches(), c.weighted) << c.sewing << "/" << c.embroidery << "/" << c.regulator;
    // No header words are installed, so the service reference is 0 and the count since the last
    // maintenance equals the whole weighted count.
    EXPECT_EQ(published(PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE), c.weighted);
    deinitialize();
  }
}

TEST_F(MachineObserver, AnUnknownDriveStateIsTracedAndTakenAsRunning) {
  installEeprom();
  ASSERT_TRUE(start());
  mode(SYMI::eSewing);
  // The capture has to exist before the state is sent, or the trace line would be missed.
  vyxtest::CTraceCapture capture;
  driveState(7);
  EXPECT_TRUE(observer_->isMotorRunning());
  EXPECT_STREQ(observer_->getActiveLeafName(), "CMachineObserver_running");
  EXPECT_EQ(capture.count("Unexpected State 7 of CMsgUMSDriveState"), 1u);
  // Shows that the unknown state has the full effect of running, since the next tick also adds a
  // working minute.
  minutes(1);
  EXPECT_EQ(observer_->getGroup(CMachineObserver::eSewingGroup).workingMinutes, 1);
  deinitialize();
}

// ---- storing and publishing ----

TEST_F(MachineObserver, StandingItPublishesEachMinuteAndWritesWhatChanged) {
  CEepromDouble& eeprom = installEeprom();
  ASSERT_TRUE(start());
  // The later expectations build on these two rounds: two minutes in service make 4, and the
  // minute in sewing makes 5.
  EXPECT_EQ(listener_->rounds(), 2u) << "after reading and when standing at the start";
  EXPECT_EQ(std::vector<std::int32_t>(listener_->ids.begin(), listener_->ids.begin() + 12),
            std::vector<std::int32_t>(kCounterIds.begin(), kCounterIds.end()))
      << "the twelve in their order";
  // Service: nothing counts, so nothing is written, but it is published.
  mode(SYMI::eService);
  minutes(2);
  EXPECT_EQ(listener_->rounds(), 4u);
  EXPECT_EQ(eeprom.recordWrites, 0);
  mode(SYMI::eSewing);
  stitches(4);
  minutes(1);
  EXPECT_EQ(listener_->rounds(), 5u);
  EXPECT_EQ(eeprom.recordWrites, 1);
  EXPECT_EQ(eeprom.record.sewingStitches, 4);
  // Only the sewing minute is in the record. The two minutes spent in service before it are not
  // made up for later.
  EXPECT_EQ(eeprom.record.powerOnTime, 1);
  EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL_SEWING), 4);
  EXPECT_EQ(published(PARI::VYX_TIME_POWER_ON), 1);
  deinitialize();
}

TEST_F(MachineObserver, RunningItWritesEachMinuteAndPublishesAtTheStop) {
  CEepromDouble& eeprom = installEeprom();
  ASSERT_TRUE(start());
  mode(SYMI::eEmbroidery);
  driveState(1);
  // Taken after the start and the motor state, so the check does not depend on how many rounds
  // those published.
  const std::size_t before = listener_->rounds();
  stitches(10);
  minutes(1);
  EXPECT_EQ(eeprom.recordWrites, 1);
  EXPECT_EQ(eeprom.record.embroideryStitches, 10);
  EXPECT_EQ(eeprom.record.embroideryTime, 1);
  stitches(5);
  minutes(1);
  EXPECT_EQ(eeprom.recordWrites, 2);
  EXPECT_EQ(eeprom.record.embroideryStitches, 15);
  EXPECT_EQ(listener_->rounds(), before) << "nothing is published while the motor runs";
  driveState(0);
  // The stop publishes one round for the whole run, not one for each minute missed. It carries the
  // sums, 10 + 5 = 15 stitches and 2 working minutes.
  EXPECT_EQ(listener_->rounds(), before + 1);
  EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL_EMBROIDERY), 15);
  EXPECT_EQ(published(PARI::VYX_TIME_WORKING), 2);
  deinitialize();
}

TEST_F(MachineObserver, AStopWritesWhatChangedSinceTheLastWrite) {
  struct SCase {
    const char* name;
    int stitchesAfterTick;  // counted between the minute tick and the stop
    int writesAtStop;
  };
  // With 4 stitches after the tick the stop makes the second write and the record holds 14. With
  // none, the write of the tick stays the only one and the record holds 10.
  const SCase cases[] = {
      {"stitches after the tick: written once", 4, 1},
      {"nothing since the tick: not written", 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    CEepromDouble& eeprom = installEeprom();
    ASSERT_TRUE(start());
    mode(SYMI::eSewing);
    driveState(1);
    stitches(10);
    minutes(1);
    ASSERT_EQ(eeprom.recordWrites, 1);
    stitches(c.stitchesAfterTick);
    driveState(0);
    EXPECT_EQ(eeprom.recordWrites, 1 + c.writesAtStop);
    EXPECT_EQ(eeprom.record.sewingStitches, 10 + c.stitchesAfterTick);
    EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL_SEWING), 10 + c.stitchesAfterTick);
    // A second start and stop with nothing counted between writes nothing.
    driveState(1);
    driveState(0);
    EXPECT_EQ(eeprom.recordWrites, 1 + c.writesAtStop);
    deinitialize();
    // The stop has already written everything, so the write at the de-initialisation, which comes
    // only when something is unsaved, must not happen here.
    EXPECT_EQ(eeprom.recordWrites, 1 + c.writesAtStop) << "the end finds nothing unsaved";
  }
}

TEST_F(MachineObserver, APowerDownWritesTheCountsAtOnce) {
  keepPowerDownObserver();
  CEepromDouble& eeprom = installEeprom();
  ASSERT_TRUE(start());
  // The callback is registered by the start itself, before any run mode is chosen.
  ASSERT_EQ(powerDown_.callbacks.size(), 1u);
  EXPECT_EQ(powerDown_.callbacks[0]->getPriority(), 5u);
  // The callback names the observer's thread, yet it is called from the PDO thread below. The
  // write must be finished when that call returns, without waiting for a minute tick or a stop.
  EXPECT_EQ(powerDown_.callbacks[0]->getThread(), mac_->getReactiveThread());
  mode(SYMI::eSewing);
  stitches(3);
  // On the power-down observer's own thread.
  thread("PDO", 30).run([this] { powerDown_.callbacks[0]->onPowerDown(); });
  // Checked before deinitialize(), which would write the unsaved stitches as well and hide a
  // power-down that did nothing.
  EXPECT_EQ(eeprom.recordWrites, 1);
  EXPECT_EQ(eeprom.record.sewingStitches, 3);
  deinitialize();
  EXPECT_TRUE(powerDown_.callbacks.empty()) << "the de-initialisation unregisters";
}

TEST_F(MachineObserver, WithoutStoringAtPowerDownItDoesNotRegister) {
  keepPowerDownObserver();
  // The switch is read from the stored configuration, so the object must be in the store before
  // start(). The power-down double is kept here too, so that the empty list of callbacks results
  // from the setting and not from a missing manager.
  store_.objects["MAC_CMachineObserver"] =
      "<root>\n<MAC_CMachineObserver ID=\"1\">\n<StoreCountersAtPowerdown>0 </StoreCountersAtPowerdown>\n"
      "</MAC_CMachineObserver>\n</root>\n";
  ASSERT_TRUE(start()) << "without an EEPROM the load decides";
  EXPECT_FALSE(observer_->getConfiguration().StoreCountersAtPowerdown);
  EXPECT_TRUE(powerDown_.callbacks.empty());
  deinitialize();
}

TEST_F(MachineObserver, TheDeinitialisationWritesWhatWasCountedSinceTheLastTick) {
  CEepromDouble& eeprom = installEeprom();
  ASSERT_TRUE(start());
  mode(SYMI::eStitchRegulator);
  // No minute passes between these stitches and the end, so the single write expected below can
  // only come from the de-initialisation.
  stitches(6);
  deinitialize();
  EXPECT_STREQ(observer_->getActiveLeafName(), "CMachineObserver_Deinitialized");
  EXPECT_EQ(eeprom.recordWrites, 1);
  EXPECT_EQ(eeprom.record.klvStitches, 6);
  stitches(2);
  // The stitches sent after the end do not add to the 6, because the observer no longer counts the
  // window messages.
  EXPECT_EQ(observer_->getTotalStitches(), 6) << "the window is left";
  minutes(2);
  EXPECT_EQ(observer_->getTotalPowerOnMinutes(), 0) << "no minute ticks any more";
}

TEST_F(MachineObserver, WhatReadingFindsDecidesTheStartingCounts) {
  struct SCase {
    const char* name;
    bool eeprom;
    bool failReads;
    const char* stored;  // the configuration, none when null
    bool read;
    std::int32_t sewingStitches;
    std::int32_t lubrication, maintenance;
  };
  const char* const kStored =
      "<root>\n<MAC_CMachineObserver ID=\"1\">\n<StoreCountersAtPowerdown>1 </StoreCountersAtPowerdown>\n"
      "</MAC_CMachineObserver>\n</root>\n";
  // Kept: 1000 sewing stitches (weighted 1000), references 900 (lubrication)
  // and 950 (service): the lubrication is raised to the service's.
  const SCase cases[] = {
      {"kept counts", true, false, nullptr, true, 1000, 950, 950},
      {"no EEPROM device: the load decides", false, false, nullptr, false, 0, 0, 0},
      {"no EEPROM device, stored configuration", false, false, kStored, true, 0, 0, 0},
      {"a failed read leaves zeros", true, true, nullptr, true, 0, 0, 0},
  };
  // The order of the cases matters. The stored configuration remains in store_ once it is set, so
  // the case that needs the load to find none has to stand before it.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.stored != nullptr) store_.objects["MAC_CMachineObserver"] = c.stored;
    if (c.eeprom) {
      CEepromDouble& eeprom = installEeprom({.sewingStitches = 1000}, {{11, 950}, {12, 900}});
      // Set between installing and starting, so that the very first read already fails.
      eeprom.failReads = c.failReads;
    }
    EXPECT_EQ(start(), c.read);
    EXPECT_EQ(observer_->getGroup(CMachineObserver::eSewingGroup).stitches, c.sewingStitches);
    EXPECT_EQ(observer_->getLubricationReference(), c.lubrication);
    EXPECT_EQ(observer_->getMaintenanceReference(), c.maintenance);
    // For the kept counts this is 1000 - 950 = 50, reckoned from the raised reference and not from
    // the 900 in the header word.
    EXPECT_EQ(published(PARI::VYX_STITCHES_SINCE_LAST_LUBRICATION), c.sewingStitches - c.lubrication);
    mode(SYMI::eSewing);
    stitches(1);
    minutes(1);
    if (c.eeprom) {
      // The device is fetched again because the reference from installEeprom() ended with its
      // block. The cast holds only where the double was installed, hence the check of c.eeprom.
      // The record must hold 1001 for the kept counts and 1 after the failed read.
      EXPECT_EQ(static_cast<CEepromDouble*>(FSAI::IEepromDevice::getInstance())->record.sewingStitches,
                c.sewingStitches + 1);
    }
    deinitialize();
  }
}

TEST_F(MachineObserver, ReferencesBeyondTheCountAreCorrectedOnReading) {
  struct SCase {
    std::int32_t weighted, lubrication, maintenance;
    std::int32_t lubricationAfter, maintenanceAfter;
  };
  // Two rules are at work: no reference may exceed the weighted count, and the lubrication may not
  // lie before the service. So 2000 and 3000 both become 1000, and 500 is raised to 800. In the
  // last case 900 is after 300 and below 1000, so neither moves.
  const SCase cases[] = {
      {1000, 2000, 3000, 1000, 1000},  // both beyond the count
      {1000, 500, 800, 800, 800},      // lubrication older than the service
      {1000, 900, 300, 900, 300},      // as they should be
  };
  for (const SCase& c : cases) {
    TearDown();
    SetUp();
    // Only sewing stitches are installed. They weigh whole, so the weighted count equals the
    // number in the table.
    installEeprom({.sewingStitches = c.weighted}, {{11, c.maintenance}, {12, c.lubrication}});
    ASSERT_TRUE(start());
    EXPECT_EQ(observer_->getLubricationReference(), c.lubricationAfter) << c.lubrication << "/" << c.maintenance;
    EXPECT_EQ(observer_->getMaintenanceReference(), c.maintenanceAfter) << c.lubrication << "/" << c.maintenance;
    deinitialize();
  }
}

TEST_F(MachineObserver, TheFreeFlashSpaceIsPublishedEachMinuteInKilobytesAtMostTheLongRange) {
  struct SCase {
    std::uint64_t freeBytes;
    std::int32_t published;
  };
  // The first case is 5 KB and 1023 bytes, and the started kilobyte is dropped. The second is
  // 2147483648 KB, one more than a 32-bit long holds, so it must stop at 2147483647 and not turn
  // negative. The 64-bit operand keeps the table's own product from overflowing.
  const SCase cases[] = {
      {5 * 1024 + 1023, 5},
      {(std::uint64_t{2147483647} + 1) * 1024, 2147483647},
  };
  for (const SCase& c : cases) {
    TearDown();
    SetUp();
    FSAI::setFileAccessFactory(new CVolumeDouble(c.freeBytes));
    // With neither an EEPROM nor a stored configuration reading answers false, but the minute tick
    // still publishes the free space.
    ASSERT_FALSE(start());
    minutes(1);
    EXPECT_EQ(published(PARI::VYX_FLASH_FREE_SIZE_KB), c.published) << c.freeBytes;
    deinitialize();
    // The factory is removed only after the observer has ended, since each minute tick asks it for
    // the free space.
    FSAI::deleteFileAccessFactory();
  }
}

// ---- a killed process ----

TEST_F(MachineObserver, AKilledProcessLeavesTheCountsOfTheLastMinuteTickInTheImage) {
  // Takes the place of installEeprom(): the counts go through a device into an image that can be
  // read byte by byte. It is a local of the test, so the observer has to be de-initialised before
  // the body ends.
  vyxtest::CEepromImage image;
  ASSERT_TRUE(start());
  mode(SYMI::eSewing);
  driveState(1);
  stitches(12);
  minutes(1);
  stitches(5);  // after the tick: what a kill loses
  // The image file as it lies, without any orderly end.
  const std::string bytes = image.image();
  // The record starts 16 bytes after the header address. The words are addressed from there in
  // bytes: the power-on minutes at 0, the sewing working minutes at 4 and the sewing stitches at
  // 16.
  constexpr std::size_t kRecord = PLA::CEepromDevice::headerAddress + 16;
  EXPECT_EQ(vyxtest::wordAt(bytes, kRecord), 1u) << "power-on minutes";
  EXPECT_EQ(vyxtest::wordAt(bytes, kRecord + 4), 1u) << "sewing working minutes";
  EXPECT_EQ(vyxtest::wordAt(bytes, kRecord + 16), 12u) << "sewing stitches";
  deinitialize();
  // The 12 stitches of the tick and the 5 after it make 17. The image has to be read again,
  // because bytes still shows the state before the end.
  EXPECT_EQ(vyxtest::wordAt(image.image(), kRecord + 16), 17u) << "an orderly end keeps the rest";
}

// ---- change requests ----

TEST_F(MachineObserver, ChangeRequestsSetCountsAndResetTheReferences) {
  struct SCase {
    const char* name;
    std::int32_t id;
    std::optional<std::int32_t> value;
    bool failHeaderWrites;
    // After the request: the record written (none: not written), the
    // references and the counts since them.
    std::optional<FSAI::COperationCounters> record;
    std::int32_t lubrication, maintenance;
  };
  // Before: 1000 sewing, 400 embroidery stitches (weighted 1200), 30
  // power-on minutes, 10 sewing working minutes; references 100 (service)
  // and 600 (lubrication).
  const FSAI::COperationCounters kept{.embroideryStitches = 400, .sewingStitches = 1000, .powerOnTime = 30,
                                      .sewingTime = 10};
  // Changes a copy, so kept stays the common start of all cases, and a comparison of the whole
  // record also finds a field that was changed by mistake.
  auto with = [&kept](auto change) {
    FSAI::COperationCounters record = kept;
    change(record);
    return std::optional<FSAI::COperationCounters>(record);
  };
  // Only the value 0 confirms a lubrication or a service; 5 is ignored. A lubrication moves its
  // own reference from 600 to 1200, a service moves both. If the header word cannot be written,
  // the references keep their values. The standby time is derived from other counters, so a
  // request for it does nothing.
  const SCase cases[] = {
      {"lubricated", PARI::VYX_STITCHES_OVER_LUBRICATION, 0, false, std::nullopt, 1200, 100},
      {"lubrication with 5", PARI::VYX_STITCHES_OVER_LUBRICATION, 5, false, std::nullopt, 600, 100},
      {"serviced", PARI::VYX_STITCHES_OVER_MAINTENANCE, 0, false, std::nullopt, 1200, 1200},
      {"service with 5", PARI::VYX_STITCHES_OVER_MAINTENANCE, 5, false, std::nullopt, 600, 100},
      {"lubricated, header write fails", PARI::VYX_STITCHES_OVER_LUBRICATION, 0, true, std::nullopt, 600, 100},
      {"serviced, header write fails", PARI::VYX_STITCHES_OVER_MAINTENANCE, 0, true, std::nullopt, 600, 100},
      {"power-on time", PARI::VYX_TIME_POWER_ON, 77, false, with([](auto& r) { r.powerOnTime = 77; }), 600, 100},
      {"sewing time", PARI::VYX_TIME_SEWING, 5, false, with([](auto& r) { r.sewingTime = 5; }), 600, 100},
      {"embroidery time", PARI::VYX_TIME_EMBROIDERY, 6, false, with([](auto& r) { r.embroideryTime = 6; }), 600,
       100},
      {"regulator time", PARI::VYX_TIME_KLV, 7, false, with([](auto& r) { r.klvTime = 7; }), 600, 100},
      {"sewing stitches", PARI::VYX_STITCHES_TOTAL_SEWING, 50, false,
       with([](auto& r) { r.sewingStitches = 50; }), 600, 100},
      {"embroidery stitches", PARI::VYX_STITCHES_TOTAL_EMBROIDERY, 60, false,
       with([](auto& r) { r.embroideryStitches = 60; }), 600, 100},
      {"regulator stitches", PARI::VYX_STITCHES_TOTAL_KLV, 70, false, with([](auto& r) { r.klvStitches = 70; }),
       600, 100},
      {"standby time", PARI::VYX_TIME_STANDBY, 3, false, std::nullopt, 600, 100},
      {"a request without value", PARI::VYX_TIME_POWER_ON, std::nullopt, false, std::nullopt, 600, 100},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    CEepromDouble& eeprom = installEeprom(kept, {{11, 100}, {12, 600}});
    eeprom.failHeaderWrites = c.failHeaderWrites;
    ASSERT_TRUE(start());
    const std::size_t before = listener_->rounds();
    changeRequest(c.id, c.value);
    EXPECT_EQ(observer_->getLubricationReference(), c.lubrication);
    EXPECT_EQ(observer_->getMaintenanceReference(), c.maintenance);
    EXPECT_EQ(eeprom.words[12], c.lubrication) << "header word 12 is the lubrication";
    EXPECT_EQ(eeprom.words[11], c.maintenance) << "header word 11 the service";
    // 600 and 100 are the references installed for every case, so any difference means that the
    // request was accepted as a confirmation.
    const bool referenceChanged = c.lubrication != 600 || c.maintenance != 100;
    const bool acted = referenceChanged || c.record.has_value();
    // A request that has an effect publishes one round at once, without waiting for the next
    // minute. An ignored one publishes nothing.
    EXPECT_EQ(listener_->rounds(), before + (acted ? 1 : 0));
    // The references are kept in the header words, so moving them must not write the counter
    // record.
    EXPECT_EQ(eeprom.recordWrites, c.record ? 1 : 0);
    if (c.record) {
      EXPECT_EQ(eeprom.record, *c.record);
      // The sums follow the changed count. Setting the embroidery time to 6 gives 10 + 6 + 0 = 16
      // working minutes, and setting the sewing stitches to 50 gives 50 + 400 + 0 = 450 in total.
      EXPECT_EQ(published(PARI::VYX_TIME_WORKING), c.record->sewingTime + c.record->embroideryTime + c.record->klvTime);
      EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL),
                c.record->sewingStitches + c.record->embroideryStitches + c.record->klvStitches);
    }
    // Checked only for confirmations, because there the weighted count is still 1200. After a
    // lubrication that gives 0 since the lubrication and 1100 since the service. A changed stitch
    // count would shift the 1200 itself.
    if (referenceChanged) {
      EXPECT_EQ(published(PARI::VYX_STITCHES_SINCE_LAST_LUBRICATION), 1200 - c.lubrication);
      EXPECT_EQ(published(PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE), 1200 - c.maintenance);
    }
    deinitialize();
  }
}

TEST_F(MachineObserver, WithoutAnEepromTheConfirmationsHaveNoEffect) {
  ASSERT_FALSE(start());
  const std::size_t before = listener_->rounds();
  // Without a device there is no header word to keep a reference in, so neither confirmation may
  // publish a round as if it had been accepted.
  changeRequest(PARI::VYX_STITCHES_OVER_MAINTENANCE, 0);
  changeRequest(PARI::VYX_STITCHES_OVER_LUBRICATION, 0);
  EXPECT_EQ(listener_->rounds(), before);
  changeRequest(PARI::VYX_STITCHES_TOTAL_SEWING, 9);
  // Setting a count works in memory and publishes its round even though there is nothing to write
  // it to.
  EXPECT_EQ(observer_->getTotalStitches(), 9) << "the counts still change";
  EXPECT_EQ(listener_->rounds(), before + 1);
  deinitialize();
}

// ---- threads ----

TEST_F(MachineObserver, StitchesCountedOnTheDrivesThreadWhileTheMinuteTickRunsAreAllKept) {
  CEepromDouble& eeprom = installEeprom();
  ASSERT_TRUE(start());
  mode(SYMI::eSewing);
  driveState(1);
  constexpr int kStitches = 2000;
  // Posted instead of run, so the test goes on to the minute tick while the drive's thread may
  // still be sending. Only entries are sent, so each message is one stitch and none may be lost to
  // the tick's reading and writing.
  drive_->post([this] {
    for (int i = 0; i < kStitches; ++i) senders_->windows.send(kWindow, true, 1, 1000);
  });
  minutes(1);
  // Lets the remaining messages through before the second tick. The first tick may have stored any
  // part of the 2000; the second has to store the rest, so the record and the observer agree at
  // the end.
  oxf::VirtualClock::drain();
  minutes(1);
  EXPECT_EQ(observer_->getTotalStitches(), kStitches);
  EXPECT_EQ(eeprom.record.sewingStitches, kStitches);
  EXPECT_EQ(eeprom.record.powerOnTime, 2);
  deinitialize();
}

}  // namespace
}  // namespace machine_observer_test
