// The factory network as the program starts it: the data root built from the
// project's factory folder, the catalog naming the network file, the file
// read and linked. Every point the machine software looks up is there with
// its kind and range, every operating item of the simulation window is
// announced, the names the network must leave to others are absent, the
// main shaft turns with the drive's outputs, and the panel's keys and knobs
// reach the message bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/pfe/expression_namespace.h"
#include "emulator/pfe/machine_position_point.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfei/item_messages.h"
#include "emulator_fixture.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopi/stepper.h"
#include "emulator/pfe/embroidery_modules.h"
#include "emulator/pfe/klv_point.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/factory_dir.h"
#include "support/msg_bus_runtime.h"
#include "system/thm/thread_mgr.h"

namespace factory_network_test {
namespace {

using oxf::VirtualClock;
using Lines = std::vector<std::string>;

// Each kind names one cast in castTo, so a new kind needs a case there. The machine position is
// also told apart when the range is read, because it takes a different class.
enum class EKind { eDigitalIn, eDigitalOut, eAnalogIn, eAnalogOut, eMachinePosition, eAnsModule, eKlvSensor, eStepper };

// Both bounds are compared for equality, not for containment: a network point with a wider range
// than its row fails as much as one with a narrower range.
struct SPoint {
  const char* name;
  EKind kind;
  std::int32_t rangeMin;
  std::int32_t rangeMax;
};

constexpr EKind kDI = EKind::eDigitalIn;
constexpr EKind kDO = EKind::eDigitalOut;
constexpr EKind kAI = EKind::eAnalogIn;
constexpr EKind kAO = EKind::eAnalogOut;

// Every point that a subsystem looks up by name, with the kind it casts to
// and the range it relies on. Subsystems add their look-ups here.
constexpr auto kPoints = std::to_array<SPoint>({
    // main drive and shaft
    {"IO_MachinePosition", EKind::eMachinePosition, 0, 143},
    {"doMainMotorDirection", kDO, 0, 1},
    {"aoMainMotor", kAO, 0, 68500},
    {"diSpeed2", kDI, 0, 1300},
    {"doMainMotorBrake", kDO, 0, 1},
    {"doMainMotorSpeedLow", kDO, 0, 1},
    {"doLowSpeedHighCurrent", kDO, 0, 1},
    {"doABPosPulseLength", kDO, 0, 255},
    {"doPWMHammerMode5", kDO, 0, 255},
    {"doPWMHammerIntervalL", kDO, 0, 255},
    {"doPWMHammerIntervalH", kDO, 0, 255},
    {"doPWMHammerWeightL", kDO, 0, 255},
    {"doPWMHammerWeightH", kDO, 0, 255},
    {"aiMainMotorCurrent", kAI, 0, 4095},
    {"diUmsAbDirection", kDI, 0, 1},
    {"doProbe1", kDO, 0, 1},
    {"diSyncState", kDI, 0, 1},
    {"eDI_AbsoluteMachinePosition", kDI, 0, 3},
    // safety circuit
    {"doScMonoflopClock", kDO, 0, 1},
    {"doScFlipflopClock", kDO, 0, 1},
    {"diScActivationKey", kDI, 0, 1},
    {"diScActivationFootControl", kDI, 0, 1},
    {"diScActivationMainMotor", kDI, 0, 1},
    // axes and sensors
    {"doProbe2", kDO, 0, 1},
    {"aiPfpAdjustment", kAI, 0, 255},
    {"aiSsuSlider", kAI, 0, 255},
    {"aiFootControl", kAI, 0, 255},
    {"diFootControlConnected", kDI, 0, 1},
    {"diLmsAbCounter", kDI, 0, 65535},
    {"aoLmsChannelA", kAO, 0, 255},
    {"aoLmsChannelB", kAO, 0, 255},
    {"doLmsFilter", kDO, 0, 1},
    {"diLtoAbSignal", kDI, 0, 3},
    {"diLtoAbCounter", kDI, 0, 255},
    {"diUto", kDI, 0, 1},
    {"diLmsAbSignal", kDI, 0, 3},
    {"doLmsCdSignalSelect", kDO, 0, 1},
    {"doLmsLed2Select", kDO, 0, 1},
    {"diPowerDownDetection", kDI, 0, 1},
    {"stFabricFeedY", EKind::eStepper, 0, 65535},
    {"stNeedlePositionX", EKind::eStepper, 0, 65535},
    {"stThreadTension", EKind::eStepper, 0, 65535},
    // sewing controller, real-time clock
    {"doRotaryHookSelect", kDO, 0, 255},
    {"diRtcHour", kDI, 0, 0x23},
    {"diRtcMinute", kDI, 0, 0x59},
    {"doRtcHour", kDO, 0, 0x23},
    {"doRtcMinute", kDO, 0, 0x59},
    // module link, stitch regulator sensor
    {"uartEmbroidery", EKind::eAnsModule, 0, 255},
    {"uartKlv", EKind::eKlvSensor, 0, 255},
});

// Names that others register, or that nothing may find in the network.
constexpr auto kForbidden = std::to_array<const char*>({"IO_IicDevice", "comHostViaTcpIp",
                                                        "IO_WatchDog", "IO_SpeedMeasuring",
                                                        "IO_Touch", "IO_GraphicScreen", "diSyncBad"});

// The type goes into the searched line as its number, so an item announced under the right id with
// another type counts as missing.
struct SItem {
  const char* itemId;
  PFEI::EItemType type;
  bool setByWindow;  // an input item of the id follows the output item
};

// The order of the rows is free, since the test searches the announcements from the start for each
// row. A false in the last column is checked too: an input line of the same id and type right
// behind the output line then fails the test.
constexpr auto kItems = std::to_array<SItem>({
    {"KlvPresserFootLight", PFEI::eItemBinary, true},
    {"AttachedPresserFootType", PFEI::eItemRound, true},
    {"FootControlSensor", PFEI::eItemFloating, true},
    {"PresserfootSensor", PFEI::eItemBinary, true},
    {"FeeddogSensor", PFEI::eItemBinary, true},
    {"BobbinWinderSwitch", PFEI::eItemBinary, true},
    {"PresserfootPressureSensor", PFEI::eItemFloating, true},
    {"EmbroideryModule", PFEI::eItemBinary, true},
    {"EmbroideryHoopType", PFEI::eItemRound, true},
    {"EmbroideryFreearm", PFEI::eItemBinary, true},
    {"SCKeySenseActive", PFEI::eItemBinary, true},
    {"FabricPositionX", PFEI::eItemFloating, true},
    {"FabricPositionY", PFEI::eItemFloating, true},
    {"BobbinWinderFillLevel", PFEI::eItemFloating, true},
    {"BobbinWinderMotor", PFEI::eItemBinary, false},
    {"FeedDogXPosition", PFEI::eItemFloating, false},
    {"FeedDogYPosition", PFEI::eItemFloating, false},
    {"FeedDogZPosition", PFEI::eItemFloating, false},
    {"NeedleBar", PFEI::eItemFloating, false},
    {"NeedlePosition", PFEI::eItemFloating, false},
    {"Handwheel", PFEI::eItemFloating, false},
    {"CNSWheel", PFEI::eItemFloating, false},
    {"TTAMotorAxis", PFEI::eItemFloating, false},
    {"NPXMotorAxis", PFEI::eItemFloating, false},
    {"FFYMotorAxis", PFEI::eItemFloating, false},
    {"FFXMotorAxis", PFEI::eItemFloating, false},
    {"UFYMotorAxis", PFEI::eItemFloating, false},
    {"doNbcMagnet", PFEI::eItemBinary, false},
    {"doMainMotorBrake", PFEI::eItemBinary, false},
    {"MainDriveSpeed", PFEI::eItemFloating, false},
    // machine inputs set from outside
    {"diUto", PFEI::eItemBinary, true},
    {"aiMainMotorCurrent", PFEI::eItemRound, true},
});

// "<id> type <n> out|in", in the order announced.
class CAnnouncements final : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
 public:
  // A binary key gives "Key1 type 0 out", a round knob "Knob1 type 2 out". The tests search for
  // these exact texts, so a change of the wording here must be made there as well.
  void onMessage(PFEI::CMsgPFEItemInitialized& m) override {
    std::ostringstream line;
    line << m.ItemId << " type " << m.ItemType << (m.Output ? " out" : " in");
    lines.push_back(line.str());
  }
  // Filled on the announcements' thread and read by the test's thread without a lock. The tests
  // read it after announceItems, whose empty job on the filling thread comes behind the burst.
  Lines lines;
};

// Collects the reported values of one item. onMessage doesn't look at the id, so the filter is
// what keeps the values of other items out of the list. The tests create and destroy it on the GUI
// runner.
class CReports final : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
 public:
  // The filter is set from the member, because the parameter has been moved from by the time the
  // body runs.
  explicit CReports(std::string itemId) : itemId_(std::move(itemId)) { setItemIdFilter(itemId_, true); }
  // Takes back the filter of the same id that the constructor set, which is why the id is kept for
  // the object's whole life.
  ~CReports() override { setItemIdFilter(itemId_, false); }
  void onMessage(PFEI::CMsgPFEItemValueChanged& m) override { values.push_back(m.Value); }
  std::vector<double> values;

 private:
  std::string itemId_;
};

// Position reports of the shaft, from the emulator's thread.
class CPositions final : public IOPI::IInterruptCB {
 public:
  void onInterrupt() override {}
  // A backward step is stored as -1, which is no position of the shaft (0 to 143), so it can't
  // match in the comparison of the walk.
  void onPositionInterrupt(std::uint32_t position, bool forward) override {
    const std::lock_guard lock(m_);
    positions_.push_back(forward ? static_cast<int>(position) : -1);
  }
  // Hands out a copy made under the lock, so the test can go through it while the shaft still
  // reports.
  std::vector<int> positions() {
    const std::lock_guard lock(m_);
    return positions_;
  }

 private:
  std::mutex m_;
  std::vector<int> positions_;
};

// Gives every test a network built from a fresh copy of the factory folder, with the points
// registered but the items not yet announced. A test that needs items or a ticking emulator calls
// announceItems itself, after it has set up whatever must hear the first messages.
class FactoryNetwork : public vyxtest::pfe::EmulatorRuntime {
 protected:
  // The order matters: message delivery and the receiving threads come first, then the factory
  // files, and the emulator manager last, since it reads the files and its items need a receiver
  // that is already listening.
  void SetUp() override {
    EmulatorRuntime::SetUp();
    MSGI::startMessageDelivery();
    gui_ = &thread("GUI", 12);
    // Subfolders are copied along, and a file that already lies in the data root is replaced.
    // Without the overwrite option the copy would throw on the first such file.
    std::filesystem::copy(vyxtest::factoryDir(), root_.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    // The items announce themselves in one burst, more than a working
    // thread's queue of 100 holds while its receiver still writes the first
    // lines down: the announcements' thread has room for all of them.
    presenter_ = std::make_unique<oxf::OMThread>("PRESENTER", 0, 0, 1000);
    ASSERT_TRUE(presenter_->start());
    THM::CThreadMgr::instance().registerThread(presenter_.get(), "PRESENTER");
    // The runner works on the thread through a plain pointer, so the thread has to outlive it.
    // TearDown keeps to that order.
    announcer_ = std::make_unique<vyxtest::CRunner>(presenter_.get());
    // The receiver is made on the announcements' thread, and TearDown destroys it on that same
    // thread.
    announcements_ = makeOn<CAnnouncements>(*announcer_);
    // Creating the manager is enough to read and link the network: the first test finds the points
    // without any further call.
    PFE::CPlatformEmulatorMGR::create();
  }
  // Takes things down against the order of SetUp: the receiver on its own thread, then the runner,
  // then the thread the runner points to, and the base runtime last.
  void TearDown() override {
    announcer_->run([&] { announcements_.reset(); });
    announcer_.reset();
    presenter_.reset();
    EmulatorRuntime::TearDown();
  }
  // The items announce themselves, as in the initialisation phase.
  void announceItems() {
    PFE::CPlatformEmulatorMGR::instance()->initialize(SYMI::TConfirmationTokenPtr());
    // The two empty jobs queue up behind the messages sent during the initialisation. Once they
    // have run, the announcements and the first item values have been handled and the test may
    // read them.
    announcer_->run([] {});
    gui_->run([] {});
  }
  // A missing point and a point of another kind both end here, because the cast gives null in
  // either case. It throws, since it returns a reference and the gtest ASSERT macros need a
  // function that returns void.
  template <class Kind>
  Kind& point(const char* name) {
    auto* found = dynamic_cast<Kind*>(IOPI::findRegisteredIOPoint(name));
    if (found == nullptr) throw std::runtime_error(std::string("no point ") + name);
    return *found;
  }
  // Starts from -1, so a read that fails and leaves the value alone isn't taken for a 0. The
  // failure is recorded and the test goes on.
  std::int32_t read(const char* name) {
    std::int32_t value = -1;
    EXPECT_TRUE(point<IOPI::IDigitalInput>(name).getValue(value));
    return value;
  }
  const PFE::CExpressionNamespace& network() {
    return *PFE::CPlatformEmulatorMGR::instance()->getEmulator().getNetwork();
  }

  // Not owned: the base runtime's thread() hands it out, so TearDown doesn't release it here.
  vyxtest::CRunner* gui_ = nullptr;
  // The thread, its runner and the receiver are declared in the order they depend on each other,
  // so even plain member destruction would go from the receiver back to the thread.
  std::unique_ptr<oxf::OMThread> presenter_;
  std::unique_ptr<vyxtest::CRunner> announcer_;
  std::unique_ptr<CAnnouncements> announcements_;
};

// Gives null for a missing point as well as for one of another kind, since dynamic_cast passes
// null through. The caller's message therefore names both causes.
IOPI::IIOPoint* castTo(EKind kind, IOPI::IIOPoint* found) {
  switch (kind) {
    case EKind::eDigitalIn: return dynamic_cast<IOPI::IDigitalInput*>(found);
    case EKind::eDigitalOut: return dynamic_cast<IOPI::IDigitalOutput*>(found);
    case EKind::eAnalogIn: return dynamic_cast<IOPI::IAnalogInput*>(found);
    case EKind::eAnalogOut: return dynamic_cast<IOPI::IAnalogOutput*>(found);
    case EKind::eMachinePosition: return dynamic_cast<IOPI::IMachinePosition*>(found);
    // The link speaks the module's ANS commands, not those of the other module.
    case EKind::eAnsModule: return dynamic_cast<PFE::CEmbroideryModuleANSOutputPoint*>(found);
    case EKind::eKlvSensor: return dynamic_cast<PFE::CKlvOutputPoint*>(found);
    case EKind::eStepper: return dynamic_cast<IOPI::IStepper*>(found);
  }
  // Every kind returns inside the switch, so this is reached only for a value that is no
  // enumerator. There is no default case, which lets a compiler warn when a new kind is left out.
  return nullptr;
}

TEST_F(FactoryNetwork, EveryPointLookedUpByNameIsThereWithItsKindAndRange) {
  // Asked first, so that a file that can't be read or linked shows up as one clear failure and not
  // as a missing point.
  ASSERT_FALSE(PFE::CPlatformEmulatorMGR::instance()->hasNetworkFault());
  for (const SPoint& p : kPoints) {
    IOPI::IIOPoint* found = castTo(p.kind, IOPI::findRegisteredIOPoint(p.name));
    // Must stop the test, because the pointer is dereferenced right below.
    ASSERT_NE(found, nullptr) << p.name << ": missing or of another kind";
    // 64 bits hold signed as well as unsigned 32-bit bounds without a change of value. The -1
    // matches no row, as no bound in the table is negative.
    std::int64_t rangeMin = -1;
    std::int64_t rangeMax = -1;
    if (p.kind == EKind::eMachinePosition) {
      // The shaft's range comes from the emulator's own class, while the other kinds answer theirs
      // through INumericIOPoint. A reference cast throws if the point is of neither class, so no
      // null check is needed.
      auto& shaft = dynamic_cast<PFE::CMachinePositionInputPoint&>(*found);
      rangeMin = shaft.getRangeMin();
      rangeMax = shaft.getRangeMax();
    } else {
      auto& numeric = dynamic_cast<IOPI::INumericIOPoint&>(*found);
      rangeMin = numeric.getRangeMin();
      rangeMax = numeric.getRangeMax();
    }
    EXPECT_EQ(rangeMin, p.rangeMin) << p.name;
    EXPECT_EQ(rangeMax, p.rangeMax) << p.name;
  }
}

// A name can get into the network in two ways, as the name of a node or as the item id of a node
// with another name. Both are checked for every forbidden name.
TEST_F(FactoryNetwork, TheNamesThatOthersRegisterOrNothingReadsAreNotInTheNetwork) {
  for (const char* name : kForbidden) {
    EXPECT_EQ(network().getExpressions().count(name), 0u) << name;
    for (const auto& [nodeName, node] : network().getExpressions()) {
      EXPECT_NE(node->getItemId(), name) << nodeName;
    }
  }
  EXPECT_EQ(IOPI::findRegisteredIOPoint("diSyncBad"), nullptr);
  EXPECT_EQ(IOPI::findRegisteredIOPoint("IO_WatchDog"), nullptr);
  // IO_IicDevice stands in the forbidden list and is registered all the same: the list speaks of
  // the network's nodes, and this point doesn't come from them.
  EXPECT_NE(IOPI::findRegisteredIOPoint("IO_IicDevice"), nullptr) << "the emulator's own";
}

TEST_F(FactoryNetwork, EveryItemOfTheSimulationWindowIsAnnouncedWithItsTypeAndInputsAfterIt) {
  announceItems();
  const Lines& lines = announcements_->lines;
  for (const SItem& item : kItems) {
    const std::string head = std::string(item.itemId) + " type " + std::to_string(item.type);
    const auto out = std::find(lines.begin(), lines.end(), head + " out");
    ASSERT_NE(out, lines.end()) << item.itemId;
    // The end is tested before the next line is read, since the output may be the last line
    // announced. For "Handwheel", which the window can't set, the result has to be false.
    const bool inputFollows = out + 1 != lines.end() && *(out + 1) == head + " in";
    EXPECT_EQ(inputFollows, item.setByWindow) << item.itemId;
  }
  // The emulator ticks once the initialisation has been carried out.
  EXPECT_TRUE(PFE::CPlatformEmulatorMGR::instance()->getEmulator().isTicking());
}

// The keys of the panel: each a binary item "Key<code>" of the window.
constexpr auto kPanelKeys = std::to_array<int>({1, 2, 3, 4, 5, 6, 7, 507, 508, 509, 520, 521, 523, 600, 800});

// The bus runs and the listener is subscribed before the items are announced, so an event sent
// during the initialisation would also land in the list and fail the comparison at the end.
TEST_F(FactoryNetwork, EveryKeyOfThePanelIsAWindowItemThatPressesAndReleasesItsCodeOnTheBus) {
  vyxtest::CMsgBusRuntime bus;
  bus.start();
  vyxtest::CSimKeyListener keys;
  keys.subscribe(1);
  announceItems();
  auto changer = makeOn<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>(*gui_);
  const Lines& lines = announcements_->lines;
  std::vector<std::string> sent;
  std::vector<std::string> expected;
  for (const int code : kPanelKeys) {
    const std::string item = "Key" + std::to_string(code);
    const auto out = std::find(lines.begin(), lines.end(), item + " type 0 out");
    ASSERT_NE(out, lines.end()) << item;
    EXPECT_TRUE(out + 1 != lines.end() && *(out + 1) == item + " type 0 in") << item;
    // The value 1 presses and 0 releases. The clock is drained after each change, so the press has
    // gone through the network before the release is sent and the two can't merge into no change
    // at all.
    gui_->run([&] { changer->send(item, 1.0); });
    VirtualClock::drain();
    gui_->run([&] { changer->send(item, 0.0); });
    VirtualClock::drain();
    for (std::string& line : keys.take()) sent.push_back(std::move(line));
    expected.push_back("pressed " + std::to_string(code));
    expected.push_back("released " + std::to_string(code));
  }
  // The whole list is compared, so a doubled, missing or misplaced event fails as well: 15 keys
  // give 30 lines, pressed before released for each code.
  EXPECT_EQ(sent, expected);
  // The sender is destroyed on the thread it was made on, while the message system still runs.
  gui_->run([&] { changer.reset(); });
  keys.unsubscribe();
  bus.stop();
}

TEST_F(FactoryNetwork, BothKnobsOfThePanelAreRoundWindowItemsThatTurnTheirEncoderOnTheBus) {
  vyxtest::CMsgBusRuntime bus;
  bus.start();
  vyxtest::CSimKeyListener knobs;
  knobs.subscribe(1);
  announceItems();
  auto changer = makeOn<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>(*gui_);
  const Lines& lines = announcements_->lines;
  std::vector<std::string> sent;
  for (const int code : {1, 2}) {
    const std::string item = "Knob" + std::to_string(code);
    const auto out = std::find(lines.begin(), lines.end(), item + " type 2 out");
    ASSERT_NE(out, lines.end()) << item;
    EXPECT_TRUE(out + 1 != lines.end() && *(out + 1) == item + " type 2 in") << item;
    // The item holds a position, the bus carries the difference to the one before. From 0 to 5
    // gives "turned 1 5", back to 0 gives "turned 1 -5".
    for (const double position : {5.0, 0.0}) {
      gui_->run([&] { changer->send(item, position); });
      VirtualClock::drain();
    }
    for (std::string& line : knobs.take()) sent.push_back(std::move(line));
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"turned 1 5", "turned 1 -5", "turned 2 5", "turned 2 -5"}));
  gui_->run([&] { changer.reset(); });
  knobs.unsubscribe();
  bus.stop();
}

TEST_F(FactoryNetwork, AWrittenOutputPointReachesItsItemAndAnItemReachesItsInput) {
  // Listens from before the initialisation. As the list must hold exactly one value, 1.0, a report
  // of the brake's starting value would fail the test too.
  auto brake = makeOn<CReports>(*gui_, std::string("doMainMotorBrake"));
  announceItems();
  ASSERT_TRUE(point<IOPI::IDigitalOutput>("doMainMotorBrake").setValue(1));
  // Lets the report, which is queued for the GUI thread, arrive before the values are read.
  gui_->run([] {});
  EXPECT_EQ(brake->values, std::vector<double>{1.0});
  auto changer = makeOn<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>(*gui_);
  EXPECT_EQ(read("diScActivationKey"), 0);
  gui_->run([&] { changer->send("SCKeySenseActive", 1.0); });
  // The item's change travels as a message, so it reaches the input after the queues are drained
  // and not when send returns.
  VirtualClock::drain();
  EXPECT_EQ(read("diScActivationKey"), 1);
  // One item feeds two points: the digital input goes to 1, and the analog input gets the share of
  // its range, 0.8 * 255 = 204.
  gui_->run([&] { changer->send("FootControlSensor", 0.8); });
  VirtualClock::drain();
  EXPECT_EQ(read("diScActivationFootControl"), 1);
  std::uint32_t pedal = 0;
  ASSERT_TRUE(point<IOPI::IAnalogInput>("aiFootControl").getValue(pedal, 1));
  EXPECT_EQ(pedal, 204u);
  gui_->run([&] {
    brake.reset();
    changer.reset();
  });
}

// The front panel offers no speed slider, so the slider stands at its top from
// the start: the pedal, or the start/stop key on its own, sets the speed.
TEST_F(FactoryNetwork, TheSpeedSliderStandsAtItsTopWithoutAControlToMoveIt) {
  announceItems();
  std::uint32_t slider = 0;
  ASSERT_TRUE(point<IOPI::IAnalogInput>("aiSsuSlider").getValue(slider, 1));
  // 255 is the upper bound that the table of points gives for aiSsuSlider.
  EXPECT_EQ(slider, 255u);
}

TEST_F(FactoryNetwork, TheAxisItemsShowTheirSteppersPositions) {
  // One axis with the value its item must show after the run. The follower's value is the product
  // of the two numbers: the needle goes 1/24 * 96/25 = 0.16, which is 4 of 25 steps, and the feed
  // dog 1/96 * 16/5 = 1/30, which is 4 of 120.
  struct SAxis {
    const char* stepper;
    const char* itemId;
    double unitsPerFourSteps;
    const char* follower;  // the machine's part that moves with the axis, or none
    double followerPerUnit;
  };
  // 4 full steps are 16 quarter steps: one unit over the stepper's cycles
  // per unit. The needle's 25 steps from the middle span its track (24
  // cycles per unit), the feed's 120 its (96); the feed dog and the needle
  // go from -1 to 1 over their tracks. The tension's lower stop lies 128
  // steps below its zero (9 cycles per unit).
  constexpr SAxis kAxes[] = {{"stFabricFeedY", "FFYMotorAxis", 1.0 / 96, "FeedDogYPosition", 16.0 / 5},
                             {"stNeedlePositionX", "NPXMotorAxis", 1.0 / 24, "NeedlePosition", 96.0 / 25},
                             {"stThreadTension", "TTAMotorAxis", 1.0 / 9, nullptr, 0.0}};
  // Both lists run in step with kAxes. An axis without a follower puts a null into the second
  // list, so that one index fits all three.
  std::vector<std::unique_ptr<CReports>> shown;
  std::vector<std::unique_ptr<CReports>> followers;
  for (const SAxis& a : kAxes) {
    shown.push_back(makeOn<CReports>(*gui_, std::string(a.itemId)));
    followers.push_back(a.follower == nullptr ? nullptr : makeOn<CReports>(*gui_, std::string(a.follower)));
  }
  announceItems();
  IOPI::CStepTimeList oneStep;
  oneStep.pushBack(1000);
  for (std::size_t i = 0; i < std::size(kAxes); ++i) {
    SCOPED_TRACE(kAxes[i].stepper);
    ASSERT_TRUE(point<IOPI::IExtendedStepper>(kAxes[i].stepper).runStepTimes(oneStep, 4, nullptr));
    // The test doesn't advance the clock after the run: the item has to show the end position as
    // soon as the queued reports have been handled.
    gui_->run([] {});
    ASSERT_FALSE(shown[i]->values.empty());
    // The last report counts, so values reported on the way or during the initialisation do no
    // harm.
    EXPECT_DOUBLE_EQ(shown[i]->values.back(), kAxes[i].unitsPerFourSteps);
    if (followers[i] == nullptr) continue;
    ASSERT_FALSE(followers[i]->values.empty());
    // A tolerance is needed here, because the expected value is a product of two fractions that a
    // double can't hold exactly.
    EXPECT_NEAR(followers[i]->values.back(), kAxes[i].unitsPerFourSteps * kAxes[i].followerPerUnit, 1e-9);
  }
  gui_->run([&] {
    shown.clear();
    followers.clear();
  });
}

// What the window sets and what the module's input then shows are kept apart, because an input may
// be derived from its item and not copied.
struct SLinkInput {
  const char* point;
  const char* input;
  const char* itemId;
  double set;
  double seen;  // the input's value once the window set the item
};

// The rows run one after another on the same network, and earlier settings stay. The two rows for
// the presser foot rely on that: type 3 turns the sensor's Connected to 1, and type 2 must bring
// it back to 0.
constexpr auto kLinkInputs = std::to_array<SLinkInput>({
    {"uartEmbroidery", "Connected", "EmbroideryModule", 1, 1},
    {"uartEmbroidery", "HoopType", "EmbroideryHoopType", 9, 9},
    {"uartEmbroidery", "FreearmAttached", "EmbroideryFreearm", 1, 1},
    {"uartKlv", "Connected", "AttachedPresserFootType", 3, 1},
    {"uartKlv", "Connected", "AttachedPresserFootType", 2, 0},
    {"uartKlv", "PositionX", "FabricPositionX", 12.5, 12.5},
    {"uartKlv", "PositionY", "FabricPositionY", -3, -3},
});

TEST_F(FactoryNetwork, TheWindowsItemsReachTheEmbroideryModuleAndTheRegulatorSensor) {
  announceItems();
  auto changer = makeOn<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>(*gui_);
  for (const SLinkInput& c : kLinkInputs) {
    gui_->run([&] { changer->send(c.itemId, c.set); });
    VirtualClock::drain();
    // Looks at the value inside the network, at the input of the point's node, and not at what the
    // machine software would read from the point. A missing node makes at() throw.
    PFE::CExpression& input = network().getExpressions().at(c.point)->getInputExpression(c.input);
    EXPECT_EQ(input.getCachedValue(), c.seen) << c.point << "." << c.input << " from " << c.itemId;
  }
  gui_->run([&] { changer.reset(); });
}

// Interrupts are enabled for all 144 positions, so a skipped one leaves a gap in the list. The
// callback is installed before the emulator starts to tick, and the start position is read while
// the drive's output hasn't been written yet.
TEST_F(FactoryNetwork, TheShaftWalksEveryPositionInOrderAtAForwardSpeedAndStopsWithTheDac) {
  auto& shaft = point<IOPI::IMachinePosition>("IO_MachinePosition");
  CPositions reports;
  for (std::int32_t p = 0; p < 144; ++p) ASSERT_TRUE(shaft.enablePositionInterrupt(p));
  ASSERT_TRUE(shaft.setInterruptCB(&reports));
  announceItems();
  std::int32_t start = -1;
  ASSERT_TRUE(shaft.getPosition(start));
  // The direction is set before the speed, so that the shaft's first step already goes forward.
  ASSERT_TRUE(point<IOPI::IDigitalOutput>("doMainMotorDirection").setValue(1));
  // 52750 is the drive's DAC value of 1000 rpm: a revolution in 60 ms.
  ASSERT_TRUE(point<IOPI::IAnalogOutput>("aoMainMotor").setValue(52750));
  EXPECT_EQ(read("diSpeed2"), 1000);
  EXPECT_EQ(read("diUmsAbDirection"), 1);
  VirtualClock::advance(100);
  const std::vector<int> walked = reports.positions();
  // 100 ms at 60 ms a revolution make about 240 positions. Asking for 144 leaves room and still
  // makes sure that the walk passes from 143 to 0.
  ASSERT_GE(walked.size(), 144u);
  for (std::size_t i = 0; i < walked.size(); ++i) {
    // The first report is the position after the start. From a start at 142 the list must read
    // 143, 0, 1 and so on.
    ASSERT_EQ(walked[i], static_cast<int>((static_cast<std::size_t>(start) + 1 + i) % 144)) << i;
  }
  ASSERT_TRUE(point<IOPI::IAnalogOutput>("aoMainMotor").setValue(0));
  EXPECT_EQ(read("diSpeed2"), 0);
  // Counted after the DAC has gone to 0, so the steps made before the stop don't matter. Another
  // 100 ms must add nothing.
  const std::size_t stopped = reports.positions().size();
  VirtualClock::advance(100);
  EXPECT_EQ(reports.positions().size(), stopped) << "the shaft stands";
  // The callback lives on this function's stack and the emulator goes on until TearDown, so the
  // shaft has to let go of it here.
  ASSERT_TRUE(shaft.setInterruptCB(nullptr));
}

}  // namespace
}  // namespace factory_network_test
