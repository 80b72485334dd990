// The registry of the machine's points: found by name, listed in byte order
// without the legacy names, the deprecated getters over the legacy table,
// and what it says about names nobody registered.
#include "io/iopmgr/io_point_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "io/iopmgr/iopmgr_trace.h"
#include "support/assertion_catcher.h"
#include "support/test_io_points.h"
#include "support/trace_capture.h"

namespace io_point_mgr_test {
namespace {

using IOPMgr::CIOPointMGR;

// Checks the registry by pointer identity and by the exact trace lines each call leaves, with a
// new manager, capture and pair of test points for every test. Points are registered by address
// and stay owned by the test. The deprecated getters turn an index into a name and pass through
// the same look-up as getIOPoint(), which is why one call can leave two lines. The process-wide
// installation is tested apart, without this fixture, because it changes state that outlives a
// single manager.
class IOPointMGR : public ::testing::Test {
 protected:
  CIOPointMGR manager;
  vyxtest::CTraceCapture trace;
  vyxtest::CTestDigitalInput input;
  vyxtest::CTestDigitalOutput output;
};

TEST_F(IOPointMGR, AnUnregisteredNameIsNoneWithAWarningUntilItIsRegistered) {
  EXPECT_EQ(manager.getIOPoint("uartEmbroidery"), nullptr);
  EXPECT_EQ(trace.lines, std::vector<std::string>{
                             "IOPMgr/Warning/Default> Unregistred IO-Point 'uartEmbroidery' requested!"});
  manager.registerIOPoint("uartEmbroidery", &input);
  EXPECT_EQ(manager.getIOPoint("uartEmbroidery"), &input);
  // Still the one line from before the registration: a successful look-up of an ordinary name
  // traces nothing.
  EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(IOPointMGR, IsRegisteredAnswersWithoutAWord) {
  manager.registerIOPoint("diSpeed2", &input);
  // The third argument marks the name as legacy. isRegistered() finds both kinds without tracing,
  // whereas getIOPoint() would leave an error line for this one.
  manager.registerIOPoint("eDI_KeyInput", &input, true);
  EXPECT_TRUE(manager.isRegistered("diSpeed2"));
  EXPECT_TRUE(manager.isRegistered("eDI_KeyInput"));
  EXPECT_FALSE(manager.isRegistered("diSpeed3"));
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(IOPointMGR, ANameRegisteredTwiceKeepsTheFirstPoint) {
  manager.registerIOPoint("diSpeed2", &input);
  // The duplicate ends in an assertion, whose source the helper returns, and the existing entry is
  // not replaced.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager.registerIOPoint("diSpeed2", &output); }),
            "iopmgr/defaultconfig/ciopointmgr");
  EXPECT_EQ(manager.getIOPoint("diSpeed2"), &input);
  EXPECT_EQ(trace.count("IO-Point 'diSpeed2' registered twice"), 1u);
}

TEST_F(IOPointMGR, AnUnregisteredPointIsGoneAndItsPointLeftAlone) {
  EXPECT_FALSE(manager.unregisterIOPoint("diSpeed2"));
  manager.registerIOPoint("diSpeed2", &input);
  EXPECT_TRUE(manager.unregisterIOPoint("diSpeed2"));
  EXPECT_FALSE(manager.isRegistered("diSpeed2"));
  EXPECT_EQ(manager.getIOPoint("diSpeed2"), nullptr);
  EXPECT_FALSE(manager.unregisterIOPoint("diSpeed2"));
  // Unregistering frees the name, so another point can take it without the assertion for
  // duplicates.
  manager.registerIOPoint("diSpeed2", &output);
  EXPECT_EQ(manager.getIOPoint("diSpeed2"), &output);
}

TEST_F(IOPointMGR, ALegacyPointIsFoundWithAnErrorLine) {
  manager.registerIOPoint("eDI_KeyInput", &input, true);
  // The line is traced at error level, yet the look-up succeeds and returns the point.
  EXPECT_EQ(manager.getIOPoint("eDI_KeyInput"), &input);
  EXPECT_EQ(trace.lines,
            std::vector<std::string>{"IOPMgr/Error/Default> Use of Legacy IO-Point 'eDI_KeyInput'"});
}

std::vector<std::string> enumerate(CIOPointMGR& manager) {
  std::vector<std::string> names;
  // An empty name marks the end of the walk. The position is kept in the manager, not here, so
  // only one walk can be under way at a time.
  for (std::string name = manager.getFirstIOPointName(); !name.empty();
       name = manager.getNextIOPointName()) {
    names.push_back(name);
  }
  return names;
}

TEST_F(IOPointMGR, NamesAreListedInByteOrderWithoutLegacyNames) {
  for (const char* name : {"b", "A", "a"}) manager.registerIOPoint(name, &input);
  manager.registerIOPoint("B_legacy", &input, true);
  manager.registerIOPoint("c_legacy", &input, true);
  // Byte order puts capitals first: 'A' is 0x41 and 'a' is 0x61. "B_legacy" would fall between "A"
  // and "a", and "c_legacy" after "b", so legacy names must be skipped both in the middle and at
  // the end.
  EXPECT_EQ(enumerate(manager), (std::vector<std::string>{"A", "a", "b"}));
  EXPECT_EQ(manager.getNextIOPointName(), "") << "the end stays the end";
}

TEST_F(IOPointMGR, OnlyLegacyNamesListNothing) {
  EXPECT_EQ(manager.getFirstIOPointName(), "");
  manager.registerIOPoint("eDI_KeyInput", &input, true);
  // The first call has to skip legacy names as well; a registry holding nothing else looks just
  // like an empty one.
  EXPECT_EQ(manager.getFirstIOPointName(), "");
}

TEST_F(IOPointMGR, ASecondEnumerationRestartsTheFirst) {
  for (const char* name : {"a", "b", "c"}) manager.registerIOPoint(name, &input);
  EXPECT_EQ(manager.getFirstIOPointName(), "a");
  EXPECT_EQ(manager.getNextIOPointName(), "b");
  // Asking for the first name again resets the single cursor, so the following call answers "b"
  // once more and not "c".
  EXPECT_EQ(manager.getFirstIOPointName(), "a");
  EXPECT_EQ(manager.getNextIOPointName(), "b");
}

TEST_F(IOPointMGR, TheEnumerationGoesOnPastTheNameUnregisteredUnderIt) {
  for (const char* name : {"a", "b", "c", "d"}) manager.registerIOPoint(name, &input);
  EXPECT_EQ(manager.getFirstIOPointName(), "a");
  // The cursor stands on "b", the next name to answer.
  EXPECT_TRUE(manager.unregisterIOPoint("b"));
  // Removing the entry under the cursor moves the cursor on to its successor. After this call it
  // stands on "d": removing "c", already answered, does not disturb it, and removing "d" leaves it
  // at the end.
  EXPECT_EQ(manager.getNextIOPointName(), "c");
  EXPECT_TRUE(manager.unregisterIOPoint("c"));
  EXPECT_TRUE(manager.unregisterIOPoint("d"));
  EXPECT_EQ(manager.getNextIOPointName(), "");
}

// A legacy getter, called for its effect on the trace.
using TGetter = std::function<void(CIOPointMGR&, std::int32_t)>;

// A null getter name means that the call leaves no deprecation line, only the warning of the
// look-up.
struct SLegacyCase {
  const char* getter;
  TGetter call;
  std::int32_t index;
  const char* name;
};

// Each getter is called at its highest valid index, one below the first index refused in the range
// test further down; two of them are also called at 0.
const std::array<SLegacyCase, 10> kLegacyCases = {{
    {"getAnalogInput", [](CIOPointMGR& m, std::int32_t i) { m.getAnalogInput(i); }, 0,
     "aiFootControl"},
    {"getAnalogInput", [](CIOPointMGR& m, std::int32_t i) { m.getAnalogInput(i); }, 7, "aiTouchY"},
    {"getAnalogOutput", [](CIOPointMGR& m, std::int32_t i) { m.getAnalogOutput(i); }, 5,
     "eAO_LengthMeasurementSystemChannelB"},
    {"getDigitalInput", [](CIOPointMGR& m, std::int32_t i) { m.getDigitalInput(i); }, 0,
     "eDI_AbsoluteMaschinePosition"},
    {"getDigitalInput", [](CIOPointMGR& m, std::int32_t i) { m.getDigitalInput(i); }, 39,
     "eDI_LowerSwivelSensor"},
    {"getDigitalOutput", [](CIOPointMGR& m, std::int32_t i) { m.getDigitalOutput(i); }, 27,
     "eDO_EFControlFEPosition"},
    {"getHardwareTimer", [](CIOPointMGR& m, std::int32_t i) { m.getHardwareTimer(i); }, 1,
     "eHT_NpxStepper"},
    {"getStepper", [](CIOPointMGR& m, std::int32_t i) { m.getStepper(i); }, 2, "eST_ThreadTension"},
    {"getUartDevice", [](CIOPointMGR& m, std::int32_t i) { m.getUartDevice(i); }, 3, "eUART_HID"},
    // Deprecated too, but silent about it.
    {nullptr, [](CIOPointMGR& m, std::int32_t i) { m.getAsyncSerialInputOutput(i); }, 1,
     "eASIO_EmbroideryModule"},
}};

TEST_F(IOPointMGR, LegacyGettersLookUpTheNameAtTheirIndexAndSaySo) {
  for (const SLegacyCase& c : kLegacyCases) {
    SCOPED_TRACE(c.name);
    // The lines are compared as a whole, so those of the previous case have to go first.
    trace.lines.clear();
    c.call(manager, c.index);
    std::vector<std::string> expected;
    if (c.getter != nullptr) {
      expected.push_back(std::string("IOPMgr/Error/Default> Deprecated Method ") + c.getter + ": " +
                         c.name);
    }
    // Nothing is registered, so each look-up ends in this warning. It shows which name the index
    // was turned into, and that the deprecation line comes before the look-up.
    expected.push_back(std::string("IOPMgr/Warning/Default> Unregistred IO-Point '") + c.name +
                       "' requested!");
    EXPECT_EQ(trace.lines, expected);
  }
}

TEST_F(IOPointMGR, LegacyGettersAnswerTheRegisteredPointOfTheirKind) {
  manager.registerIOPoint("eDO_EFControlFEPosition", &output, true);
  manager.registerIOPoint("eDI_KeyInput", &input, true);
  EXPECT_EQ(manager.getDigitalOutput(27), &output);
  EXPECT_EQ(manager.getDigitalInput(11), &input);
  EXPECT_EQ(manager.getDigitalOutput(0), nullptr);
  // "eDI_KeyInput" holds an input: as an analog input it is none.
  manager.registerIOPoint("aiFootControl", &input, true);
  // The kind of the point is checked as well as its name: a digital input stored under an analog
  // name yields null instead of a pointer of the wrong type.
  EXPECT_EQ(manager.getAnalogInput(0), nullptr);
}

TEST_F(IOPointMGR, LegacyIndexesOutsideTheirRangeAreImpossible) {
  // Each index is the first one past its getter's range, and the last row tries a negative one.
  // Lengthening a getter's range means changing its row here.
  const auto cases = std::to_array<std::pair<TGetter, std::int32_t>>({
      {[](CIOPointMGR& m, std::int32_t i) { m.getAnalogInput(i); }, 8},
      {[](CIOPointMGR& m, std::int32_t i) { m.getAnalogOutput(i); }, 6},
      {[](CIOPointMGR& m, std::int32_t i) { m.getAsyncSerialInputOutput(i); }, 2},
      {[](CIOPointMGR& m, std::int32_t i) { m.getDigitalInput(i); }, 40},
      {[](CIOPointMGR& m, std::int32_t i) { m.getDigitalOutput(i); }, 28},
      {[](CIOPointMGR& m, std::int32_t i) { m.getHardwareTimer(i); }, 2},
      // The table holds six stepper names; only three are reachable.
      {[](CIOPointMGR& m, std::int32_t i) { m.getStepper(i); }, 3},
      {[](CIOPointMGR& m, std::int32_t i) { m.getUartDevice(i); }, 4},
      {[](CIOPointMGR& m, std::int32_t i) { m.getStepper(i); }, -1},
  });
  for (const auto& [call, index] : cases) {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { call(manager, index); }),
              "iopmgr/defaultconfig/ciopointmgr")
        << index;
  }
  // The range is checked before anything else: a refused index leaves neither a deprecation line
  // nor a look-up warning.
  EXPECT_TRUE(trace.lines.empty());
}

struct SFixedCase {
  const char* getter;
  std::function<void(CIOPointMGR&)> call;
  const char* name;
  // Whether the point is looked up before the deprecation line.
  bool lookUpFirst;
};

TEST_F(IOPointMGR, SingleInstanceGettersSayTheyAreDeprecatedBeforeOrAfterTheirLookUp) {
  const std::array<SFixedCase, 6> cases = {{
      {"getIicDevice", [](CIOPointMGR& m) { m.getIicDevice(); }, "IO_IicDevice", true},
      {"getMachinePosition", [](CIOPointMGR& m) { m.getMachinePosition(); }, "IO_MachinePosition",
       true},
      {"getSpeedMeasuring", [](CIOPointMGR& m) { m.getSpeedMeasuring(); }, "IO_SpeedMeasuring",
       true},
      {"getWatchDog", [](CIOPointMGR& m) { m.getWatchDog(); }, "IO_WatchDog", true},
      {"getTouch", [](CIOPointMGR& m) { m.getTouch(); }, "IO_Touch", false},
      {"getGraphicScreen", [](CIOPointMGR& m) { m.getGraphicScreen(); }, "IO_GraphicScreen", false},
  }};
  for (const SFixedCase& c : cases) {
    SCOPED_TRACE(c.getter);
    trace.lines.clear();
    c.call(manager);
    const std::string deprecated =
        std::string("IOPMgr/Error/Default> Deprecated Method ") + c.getter + ": " + c.name;
    const std::string missing =
        std::string("IOPMgr/Warning/Default> Unregistred IO-Point '") + c.name + "' requested!";
    // The order of the two lines is part of what is compared, so moving the look-up in a getter
    // changes the result.
    const std::vector<std::string> expected =
        c.lookUpFirst ? std::vector<std::string>{missing, deprecated}
                      : std::vector<std::string>{deprecated, missing};
    EXPECT_EQ(trace.lines, expected);
  }
}

TEST_F(IOPointMGR, SingleInstanceGettersAnswerTheirPoint) {
  vyxtest::CTestWatchDog watchDog;
  vyxtest::CTestSpeedMeasuring speed;
  vyxtest::CTestSpeedMeasuring delegate;
  speed.delegate = &delegate;
  manager.registerIOPoint("IO_WatchDog", &watchDog);
  manager.registerIOPoint("IO_SpeedMeasuring", &speed);
  manager.registerIOPoint("IO_Touch", &watchDog);
  EXPECT_EQ(manager.getWatchDog(), &watchDog);
  // The speed getter answers the delegate of the registered point, not the registered point
  // itself. The other getters checked here hand out the point as registered.
  EXPECT_EQ(manager.getSpeedMeasuring(), &delegate);
  EXPECT_EQ(manager.getTouch(), nullptr) << "a watchdog is no touch";
}

TEST_F(IOPointMGR, ASilencedSourceChangesNothingButTheLines) {
  TCSI::CTraceSource& source = IOPMgr::getTraceSource();
  // The source is shared beyond this fixture, so the level has to be reset before the test ends,
  // or later tests would see no lines.
  source.setLevel(TCSI::eTraceOff);
  manager.registerIOPoint("eST_ThreadTension", &input, true);
  EXPECT_EQ(manager.getIOPoint("nobody"), nullptr);
  EXPECT_EQ(manager.getIOPoint("eST_ThreadTension"), &input);
  // Index 2 is the name registered above, so the null comes from the kind of the point and not
  // from a missing entry.
  EXPECT_EQ(manager.getStepper(2), nullptr) << "an input is no stepper";
  source.resetLevel();
  EXPECT_TRUE(trace.lines.empty());
}

TEST(IOPointMGRInstallation, OneManagerIsInstalledAtATime) {
  EXPECT_EQ(IOPI::getIOPointMGR(), nullptr);
  // Allocated with new because deleteIOPointMGR() destroys the installed manager. The second
  // manager may be a local since its installation is refused.
  auto* manager = new CIOPointMGR();
  IOPI::setIOPointMGR(manager);
  EXPECT_EQ(IOPI::getIOPointMGR(), manager);
  CIOPointMGR second;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { IOPI::setIOPointMGR(&second); }),
            "iopi/defaultconfig/iiopointmgr");
  EXPECT_EQ(IOPI::getIOPointMGR(), manager);
  IOPI::deleteIOPointMGR();
  EXPECT_EQ(IOPI::getIOPointMGR(), nullptr);
  // With nothing installed, a deletion asserts instead of passing silently, so installing and
  // deleting must come in pairs. Installing null asserts as well and is no way to uninstall.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { IOPI::deleteIOPointMGR(); }),
            "iopi/defaultconfig/iiopointmgr");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { IOPI::setIOPointMGR(nullptr); }),
            "iopi/defaultconfig/iiopointmgr");
}

}  // namespace
}  // namespace io_point_mgr_test
