// Test support for the main drive: the runtime on virtual time with the
// drive's thread "UMS", I/O points of the tests' own that keep every value
// written with its virtual time, a persistence manager that answers the
// stored objects the test gives it by class name, an exception manager that
// keeps what is raised, and the trace lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_kinds.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "support/exm_mgr_double.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "support/test_io_points.h"
#include "system/exmi/exception.h"
#include "system/sym/manager_slot.h"
#include "support/factory_dir.h"

namespace umstest {

using oxf::VirtualClock;

// A point that keeps every value written, with the virtual time of the write.
template <class TKind>
class TRecordingPoint final : public TKind {
 public:
  // The upper range limit is 1 unless given, which suits an on/off output; wider points such as
  // the DAC pass their own.
  explicit TRecordingPoint(std::int32_t rangeMax = 1) : rangeMax_(rangeMax) {}
  bool deactivate() override { return true; }
  bool activate() override {
    // Counted so that a test can tell whether the code under test activated the point, and how
    // often.
    ++activations;
    return true;
  }
  bool initialize() override { return true; }
  std::int32_t getRangeMax() override { return rangeMax_; }
  std::int32_t getRangeMin() override { return 0; }
  // Takes any value without checking it against the range, and keeps repeated equal values as
  // well, so superfluous writes become visible.
  bool setValue(std::uint32_t v) override {
    value = v;
    writes.emplace_back(VirtualClock::nowMs(), v);
    return true;
  }
  // The values written, without their times.
  std::vector<std::uint32_t> values() const {
    // A copy; the writes stay stored. Lists from later calls therefore contain the earlier values
    // too, unlike a log read with take().
    std::vector<std::uint32_t> out;
    for (const auto& write : writes) out.push_back(write.second);
    return out;
  }

  // The last value written; 0 also before the first write.
  std::uint32_t value = 0;
  int activations = 0;
  // Time in virtual milliseconds and value, in the order of writing.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> writes;

 private:
  std::int32_t rangeMax_;
};

using CRecordingOutput = TRecordingPoint<IOPI::IDigitalOutput>;
using CRecordingDac = TRecordingPoint<IOPI::IAnalogOutput>;

// The measured speed, as the test sets it.
class CSpeedInput final : public IOPI::IDigitalInput {
 public:
  bool deactivate() override { return true; }
  bool activate() override { return true; }
  bool initialize() override { return true; }
  std::int32_t getRangeMax() override { return 1300; }
  std::int32_t getRangeMin() override { return 0; }
  // Hands out the value as it is, even above the range limit: the speed tests set 5100.
  bool getValue(std::int32_t& v) override {
    v = value;
    return true;
  }
  // Accepts the callback but does not keep it, so a change of the value is noticed only when the
  // point is read.
  bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
  std::int32_t value = 0;
};

// The motor current as the test sets it. It counts its reads, so that a test can check whether and
// how often the current was sampled; the second argument of getValue() has no effect.
class CCurrentInput final : public IOPI::IAnalogInput {
 public:
  bool deactivate() override { return true; }
  bool activate() override { return true; }
  bool initialize() override { return true; }
  std::int32_t getRangeMax() override { return 4095; }
  std::int32_t getRangeMin() override { return 0; }
  bool getValue(std::uint32_t& v, std::uint16_t) override {
    v = value;
    ++reads;
    return true;
  }
  std::uint32_t value = 2867;
  int reads = 0;
};

// Published values of the parameter ids watched, and condition item states.
class CWatch final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                     public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
 public:
  // One id needs no tag: its values are logged as plain text, such as "500".
  explicit CWatch(std::int32_t id) { setParamFilter(id, true); }
  // Several ids: each value is written "<id>=<value>".
  explicit CWatch(std::initializer_list<std::int32_t> ids) : tagged_(true) {
    // The filter is set for each id, so changes of other parameters are not asked for.
    for (std::int32_t id : ids) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    std::string text;
    // Blanks at the end are cut off afterwards, so tests can compare with the bare number.
    value->toString(text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // With several ids the line reads, for example, "146=0"; with a single one just "0".
    parameters.add(tagged_ ? std::to_string(message.getParameter()->getId()) + "=" + text : text);
  }
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) override {
    // For example "48 violated" when item 48 is no longer fulfilled.
    items.add(std::to_string(message.getConditionItem()) + (message.FulFilled ? " fulfilled" : " violated"));
  }
  vyxtest::CStringLog parameters;
  vyxtest::CStringLog items;

 private:
  bool tagged_ = false;
};

using CStore = vyxtest::CStoreByClassName;

// The answer of a phase token.
class CPhaseAnswer final : public SYMI::IManagerCB {
 public:
  // The answer stays empty until the token is confirmed, which lets a test tell a phase still
  // running from one that is done or failed. A later confirmation overwrites an earlier one.
  void confirmDone() override { answer = "done"; }
  void confirmFatalError() override { answer = "fatal"; }
  // The token gets a plain pointer to this object, which must therefore live at least as long as
  // the token can still confirm.
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(this)); }
  std::string answer;
};

// The calibration of the worked example: 1000 rpm give 52750, 55 rpm 3070.
inline std::string calibrationSet(std::int32_t factor = 525, std::int32_t divisor = 10, std::int32_t offset = 55000,
                                  std::int32_t dac55 = 3070) {
  // Builds the set through the real packer and writes it in the XML form, so that the code under
  // test reads it the way it reads a stored object. Tests that need another calibration pass their
  // own four values.
  PARI::CParamSetPacker set("SRC_CALIBRATION_SPEED");
  for (const auto& [id, value] : {std::pair{PARI::SRC_CALIBRATION_SPEED_FACTOR, factor},
                                  std::pair{PARI::SRC_CALIBRATION_SPEED_DIVISOR, divisor},
                                  std::pair{PARI::SRC_CALIBRATION_SPEED_OFFSET, offset},
                                  std::pair{PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, dac55}}) {
    set.getParameterSet().add(PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
  }
  return vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, set);
}

// "UMS_CDrive" with the defaults, MaxSpeed 1300, and the values given.
inline std::string driveConfig(const std::vector<std::pair<std::string, std::string>>& values = {}) {
  // The order of the keys is kept in the text. Given values replace entries of this list only: a
  // key not found here is ignored, and the two observer parts further down are fixed.
  std::vector<std::pair<std::string, std::string>> keys = {
      {"SpeedRateMs", "5000"},      {"BrakeRateMs", "10"},          {"BrakeTolerance", "10"},
      {"SpeedCorrectionFactor", "4"}, {"WaitReduceCorrectionMs", "60000"}, {"LowSpeedMax", "100"},
      {"RpmPerBit", "1630"},        {"LowSpeedLowCurrent", "0"},    {"MaxSpeed", "1300"},
      {"UseBrakeAtDirChange", "0"}, {"UseSpeedConfig", "1"},        {"SpeedFactor", "525"},
      {"SpeedDivisor", "10"},       {"SpeedOffset", "55000"},       {"SpeedDac55rpm", "3070"}};
  for (const auto& [key, value] : values) {
    for (auto& entry : keys) {
      // For {"MaxSpeed", "1000"} the entry 1300 becomes 1000; all others keep their defaults.
      if (entry.first == key) entry.second = value;
    }
  }
  std::string text = "<root>\n<UMS_CDrive ID=\"1\">\n";
  // The blank after the value is part of the stored form, as in the observer parts below.
  for (const auto& [key, value] : keys) text += "<" + key + ">" + value + " </" + key + ">\n";
  text +=
      "<HammerObserver v=\"UMS_CHammerObserver\">\n<InUse>0 </InUse>\n<TimeoutMs>50 </TimeoutMs>\n"
      "<TimeoutHammerMs>3000 </TimeoutHammerMs>\n</HammerObserver>\n"
      "<BrakeObserver v=\"UMS_CBrakeObserver\">\n<MaxBrakeTimeMs>30000 </MaxBrakeTimeMs>\n"
      "<ObservingTimeS>1000 </ObservingTimeS>\n<Log>0 </Log>\n</BrakeObserver>\n"
      "</UMS_CDrive>\n</root>\n";
  return text;
}

// A file of the factory's main-drive objects.
inline std::string factoryFile(const char* name) {
  // A file that cannot be opened gives an empty string, so the mistake shows only when the object
  // is read.
  std::ifstream in(vyxtest::factoryDir() + "/UMS/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Common ground of the main-drive tests. SetUp() prepares stores, managers and the thread but
// registers no points: a test that needs them by name calls registerPoints() before it creates the
// drive or the manager.
class MainDriveRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // Item states and last parameter values outlive a test, so both are forgotten here. Otherwise
    // a value equal to one from the test before might count as unchanged.
    CCVI::detail::forgetItemStates();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    // The slots now point to members of this fixture; TearDown() has to clear them before the
    // members go.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exceptions, "test");
    // The tests' own points only.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    // Defaults for each test. Derived fixtures add or replace objects under the class name after
    // this SetUp() and before the code under test reads them.
    store.objects["SRC_CALIBRATION_SPEED"] = calibrationSet();
    store.objects["UMS_WindowEncoderManager"] = factoryFile("UMS_WindowEncoderManager1.xml");
    store.objects["UMS_CPositionController"] = factoryFile("UMS_CPositionController1.xml");
    store.objects["UMS"] = factoryFile("UMS1.xml");
    ums = &thread("UMS", 13);
  }
  void TearDown() override {
    // Work still queued is run first, while the points, the stores and the exception manager it
    // may use are still there.
    VirtualClock::drain();
    // The manager holds plain pointers to the points below, so it is deleted while they still
    // exist.
    IOPI::deleteIOPointMGR();
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exceptions);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // Registers the drive's points (all of them unless the test leaves some
  // out by name).
  void registerPoints(const std::vector<std::string>& leftOut = {}) {
    // Names in leftOut end up unregistered, which lets a test show what the drive does when a
    // point is missing.
    const std::vector<std::pair<const char*, IOPI::IIOPoint*>> all = {
        {"doMainMotorDirection", &direction}, {"doMainMotorBrake", &brake},
        {"aoMainMotor", &dac},                {"diSpeed2", &speed},
        {"doMainMotorSpeedLow", &speedLow},   {"doLowSpeedHighCurrent", &lowSpeedHighCurrent},
        {"doABPosPulseLength", &pulseLength}, {"aiMainMotorCurrent", &current},
        {"IO_MachinePosition", &shaftPosition}, {"diUmsAbDirection", &shaftDirection}};
    for (const auto& [name, point] : all) {
      // Unregistering first allows a second call: a test can repeat it with names left out after a
      // fixture has registered all points.
      IOPI::getIOPointMGR()->unregisterIOPoint(name);
      bool left = false;
      for (const auto& out : leftOut) left = left || out == name;
      if (!left) IOPI::getIOPointMGR()->registerIOPoint(name, point);
    }
  }
  // Objects of the drive are created, called and released through this, so that they are touched
  // on their own thread.
  void onDrive(std::function<void()> job) { ums->run(std::move(job)); }

  // "<type id> <text>" of every exception raised (28: the main drive blocked).
  vyxtest::CStringLog raised;
  // The callback writes to the log declared above it, which is thus constructed earlier and
  // destroyed later than this double.
  vyxtest::CExmMGRDouble exceptions{[this](EXMI::IException& e) {
    raised.add(std::to_string(e.getTypeId()) + " " + e.getText());
  }};
  // Stored objects by class name, as text; a test changes a configuration by assigning to its
  // entry.
  CStore store;
  vyxtest::CLineCapture lines;
  vyxtest::CRunner* ums = nullptr;

  CRecordingOutput direction;
  CRecordingOutput brake;
  vyxtest::CTestMachinePosition shaftPosition;
  vyxtest::CTestDigitalInput shaftDirection;
  // The DAC's upper limit is passed here because the default of 1 would be far below the values
  // written for a speed.
  CRecordingDac dac{68500};
  CSpeedInput speed;
  CRecordingOutput speedLow;
  CRecordingOutput lowSpeedHighCurrent;
  CRecordingOutput pulseLength{255};
  CCurrentInput current;
};

}  // namespace umstest
