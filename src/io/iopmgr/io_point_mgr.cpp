/*
 * Keeps a registry that maps names to I/O points and hands the points out, by name or through
 * older getters that take an index or no argument. An index getter turns its index into a table
 * name, a single-instance getter carries a fixed name, and both end in getIOPoint, whose result is
 * then cast to the wanted interface. Registration fills the same map that lookups and the name
 * walk read. The walk keeps its position in a member cursor, so it must begin with
 * getFirstIOPointName, and unregistering has to keep that cursor valid.
 */
#include "io/iopmgr/io_point_mgr.h"

#include <array>
#include <string_view>

#include "io/iopi/io_point_casts.h"
#include "io/iopmgr/iopmgr_trace.h"
#include "system/tcsi/assertion.h"

namespace IOPMgr {
namespace {

constexpr const char* kSource = "iopmgr/defaultconfig/ciopointmgr";

// The names the legacy getters look up, one range per kind in this order.
constexpr auto kLegacyNames = std::to_array<const char*>({
    // analog inputs
    "aiFootControl", "aiSsuSlider", "aiMainMotorSpeed", "aiMainMotorCurrent", "aiTemperature",
    "eAI_PresserFootPressureSensor", "aiTouchX", "aiTouchY",
    // analog outputs
    "eAO_MainMotorSpeed", "aoBobbinWinder", "eAO_BacklightBrightness", "eAO_DisplayContrast",
    "eAO_LengthMeasurementSystemChannelA", "eAO_LengthMeasurementSystemChannelB",
    // asynchronous serial ports
    "eASIO_Monitor", "eASIO_EmbroideryModule",
    // digital inputs
    "eDI_AbsoluteMaschinePosition", "eDI_MaschinePositionABSignals", "eDI_SecurityCircuit",
    "eDI_PresserFootLowering", "eDI_FeedDogLowering", "eDI_FootControlSensorConnected",
    "eDI_UpperThreadObserver", "eDI_ManualIncrementEncoderStitchWidth",
    "eDI_ManualIncrementEncoderStitchLength", "eDI_StartStopBotton", "eDI_BobbinWinderSwitch",
    "eDI_KeyInput", "eDI_TouchPressed", "eDI_LengthMeasurementSystem", "eDI_PcCardDetect",
    "eDI_LengthMeasurementSignalAB", "eDI_NeedleThreaderSensor", "eDI_SCMotorStopCtrl",
    "eDI_SCFootControlActive", "eDI_SCKeySenseActive", "eDI_OM3Detect", "eDI_MainDriveSpeed",
    "eDI_MainDriveDirection", "eDI_PowerDownDetection", "eDI_DriveSpeedTimeout",
    "eDI_LowerThreadObserverCounter", "eDI_LowerThreadObserverSignal", "eDI_KeyInput2",
    "eDI_PresserFootPositionEncoder", "eDI_PresserFoot10_5mm", "eDI_CalibrationPosTTS",
    "eDI_ThreadTakingSignal", "eDI_CalibrationPosCNS", "eDI_HookSwingPosition",
    "eDI_BobbinCaseSwivel", "eDI_UpperThreadObserverCounter", "eDI_UpperThreadObserverCounterMin",
    "eDI_UpperThreadObserverCounterMax", "eDI_PresserFootPositionCounter", "eDI_LowerSwivelSensor",
    // digital outputs
    "eDO_FfyStepper", "eDO_NpxStepper", "eDO_TTAStepper", "eDO_FlipFlop", "eDO_Brake", "eDO_LcdOn",
    "eDO_TouchControls", "eDO_SewingLightOn", "eDO_BeeperOn", "eDO_SCFlipFlop", "eDO_SCMonoFlop",
    "eDO_NpxCurrent", "eDO_MainMachineDirection", "eDO_UpperThreadClamp", "eDO_TestPoint9",
    "eDO_TestPoint14", "eDO_TestPoint15", "eDO_NbcPower", "eDO_NbcDirection", "eDO_NbcCurrent",
    "eDO_LengthMeasurementFilter", "eDO_USBSlaveDetect", "eDO_RotaryHookSelect",
    "eDO_SecurityCircuitActivate", "eDO_UpperThreadObserverEncoderReset", "eDO_EFControlEnable",
    "eDO_EFControlREPosition", "eDO_EFControlFEPosition",
    // hardware timers
    "eHT_FfyStepper", "eHT_NpxStepper",
    // steppers
    "eST_FabricFeedY", "eST_NeedlePositionX", "eST_ThreadTension", "eST_PresserFoot", "eST_Console",
    "eST_FabricFeedX",
    // UART devices
    "eUART_Embroidery", "eUART_StitchRegulator", "eUART_Monitor", "eUART_HID",
});

// Where each kind's range starts in the table and how many indexes its
// getter accepts.
struct SLegacyRange {
  // Index of the kind's first name in kLegacyNames; the caller's index is added to it.
  std::int32_t start;
  // Callers' indexes run from 0 to accepted - 1. This may be smaller than the number of names the
  // table holds for the kind.
  std::int32_t accepted;
};
// A name's place within its kind is the index callers pass, so reordering names changes which
// point a getter returns. Adding a name means moving the start of every later range.
constexpr SLegacyRange kAnalogInputs{0, 8};
constexpr SLegacyRange kAnalogOutputs{8, 6};
constexpr SLegacyRange kAsyncSerialPorts{14, 2};
constexpr SLegacyRange kDigitalInputs{16, 40};
constexpr SLegacyRange kDigitalOutputs{56, 28};
constexpr SLegacyRange kHardwareTimers{84, 2};
// Six stepper names stand in the table; the getter reaches the first three.
constexpr SLegacyRange kSteppers{86, 3};
// Starts after all six stepper names, 86 + 6 = 92, not after the three that are reachable. Index 1
// therefore gives entry 93, "eUART_StitchRegulator".
constexpr SLegacyRange kUartDevices{92, 4};
// Catches a changed table size or a shifted last range, but not a wrong boundary between earlier
// ranges: a name moved from one kind to its neighbour leaves the total at 96 and still compiles.
static_assert(kLegacyNames.size() == 96 && kUartDevices.start + kUartDevices.accepted == 96);

// Joins the three pieces into one trace line, so callers can put a point's name between fixed
// texts.
void traceLine(std::int32_t level, std::string_view first, std::string_view name,
               std::string_view last = {}) {
  TCSI::CTraceSource& source = getTraceSource();
  // Leaves before the pieces are joined, so a disabled level costs no string building here.
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)
      ->writeString(std::string(first) + std::string(name) + std::string(last));
}

void traceDeprecated(const char* getterName, std::string_view pointName) {
  // The text in front of the name is built before traceLine checks the level, so this small cost
  // is paid even when nothing is written.
  traceLine(TCSI::eTraceError, std::string("Deprecated Method ") + getterName + ": ", pointName);
}

}  // namespace

// An unknown name gives a warning and null, so callers have to expect null. A point registered as
// legacy is still returned; its flag only adds a trace line, on each lookup.
IOPI::IIOPoint* CIOPointMGR::getIOPoint(const std::string& name) {
  const auto found = entries_.find(name);
  if (found == entries_.end()) {
    traceLine(TCSI::eTraceWarning, "Unregistred IO-Point '", name, "' requested!");
    return nullptr;
  }
  if (found->second.legacy) traceLine(TCSI::eTraceError, "Use of Legacy IO-Point '", name, "'");
  return found->second.point;
}

// Asks without tracing, unlike getIOPoint, and also answers true for legacy entries, which the
// name walk skips.
bool CIOPointMGR::isRegistered(const std::string& name) { return entries_.contains(name); }

void CIOPointMGR::registerIOPoint(const char* name, IOPI::IIOPoint* point, bool legacy) {
  // Has to come before the emplace, which builds the map's string key from this pointer.
  TCSI::assertThat(name != nullptr, kSource);
  // emplace does not overwrite: with a name already present, the first point and its legacy flag
  // stay in the map and added is false.
  const bool added = entries_.emplace(name, SEntry{point, legacy}).second;
  // Traced ahead of the assertion because the assertion is given only the source, not the name
  // that collided.
  if (!added) traceLine(TCSI::eTraceFatalError, "IO-Point '", name, "' registered twice");
  TCSI::assertThat(added, kSource);
}

void CIOPointMGR::registerIOPoint(const char* name, IOPI::IIOPoint* point) {
  registerIOPoint(name, point, false);
}

// Returns false for null or an unknown name instead of asserting as registration does. Only the
// map entry goes; the point itself is not deleted here.
bool CIOPointMGR::unregisterIOPoint(const char* name) {
  if (name == nullptr) return false;
  const auto found = entries_.find(name);
  if (found == entries_.end()) return false;
  // Erasing invalidates iterators to the removed entry, so a cursor standing on it must step on
  // first. A walk in progress then continues with the following entry.
  if (cursor_ == found) ++cursor_;
  entries_.erase(found);
  return true;
}

// Restarts the walk. There is one cursor per manager, so a second walk begun before the first has
// ended moves the first one's position too.
std::string CIOPointMGR::getFirstIOPointName() {
  cursor_ = entries_.begin();
  return getNextIOPointName();
}

// Returns the next name that is not legacy, or an empty string once the entries are used up.
std::string CIOPointMGR::getNextIOPointName() {
  while (cursor_ != entries_.end()) {
    // The cursor moves on before the name is returned, so the caller may unregister the point just
    // named and still go on with the walk.
    const auto current = cursor_++;
    if (!current->second.legacy) return current->first;
  }
  return {};
}

// Common path of the index getters: checks the index, finds the name, reports the deprecated
// getter and then looks the point up. For example, getDigitalInput(39) reads entry 16 + 39 = 55,
// "eDI_LowerSwivelSensor", the last of its kind.
IOPI::IIOPoint* CIOPointMGR::getLegacyPoint(std::int32_t rangeStart, std::int32_t accepted,
                                            std::int32_t index, const char* getterName) {
  // The bound is the kind's own count rather than the table size; a larger index could otherwise
  // land on a name of the next kind, whose point does not fit the getter's cast.
  TCSI::assertThat(index >= 0 && index < accepted, kSource);
  const char* const name = kLegacyNames[static_cast<std::size_t>(rangeStart + index)];
  // A null getter name suppresses the deprecation line only; getIOPoint still traces an unknown or
  // legacy point.
  if (getterName != nullptr) traceDeprecated(getterName, name);
  return getIOPoint(name);
}

IOPI::IAnalogInput* CIOPointMGR::getAnalogInput(std::int32_t index) {
  return IOPI::castToAnalogInput(
      getLegacyPoint(kAnalogInputs.start, kAnalogInputs.accepted, index, "getAnalogInput"));
}

IOPI::IAnalogOutput* CIOPointMGR::getAnalogOutput(std::int32_t index) {
  return IOPI::castToAnalogOutput(
      getLegacyPoint(kAnalogOutputs.start, kAnalogOutputs.accepted, index, "getAnalogOutput"));
}

// The one index getter that passes no name for itself, so its use is not traced as deprecated.
IOPI::IAsyncSerialInputOutput* CIOPointMGR::getAsyncSerialInputOutput(std::int32_t index) {
  return IOPI::castToAsyncSerialInputOutput(
      getLegacyPoint(kAsyncSerialPorts.start, kAsyncSerialPorts.accepted, index, nullptr));
}

IOPI::IDigitalInput* CIOPointMGR::getDigitalInput(std::int32_t index) {
  return IOPI::castToDigitalInput(
      getLegacyPoint(kDigitalInputs.start, kDigitalInputs.accepted, index, "getDigitalInput"));
}

IOPI::IDigitalOutput* CIOPointMGR::getDigitalOutput(std::int32_t index) {
  return IOPI::castToDigitalOutput(
      getLegacyPoint(kDigitalOutputs.start, kDigitalOutputs.accepted, index, "getDigitalOutput"));
}

IOPI::IHardwareTimer* CIOPointMGR::getHardwareTimer(std::int32_t index) {
  return IOPI::castToHardwareTimer(
      getLegacyPoint(kHardwareTimers.start, kHardwareTimers.accepted, index, "getHardwareTimer"));
}

IOPI::IStepper* CIOPointMGR::getStepper(std::int32_t index) {
  return IOPI::castToStepper(
      getLegacyPoint(kSteppers.start, kSteppers.accepted, index, "getStepper"));
}

IOPI::IUartDevice* CIOPointMGR::getUartDevice(std::int32_t index) {
  return IOPI::castToUartDevice(
      getLegacyPoint(kUartDevices.start, kUartDevices.accepted, index, "getUartDevice"));
}

// The single-instance getters: the first four look their point up before
// they say they are deprecated, the touch and the screen after.
IOPI::IIOPoint* CIOPointMGR::getSingleInstance(const char* getterName, const char* name,
                                               bool lookUpFirst) {
  if (!lookUpFirst) traceDeprecated(getterName, name);
  // The flag affects only the order of trace lines. With lookUpFirst set, a missing point's
  // warning appears before the deprecation line, otherwise after it; the returned point is the
  // same.
  IOPI::IIOPoint* const point = getIOPoint(name);
  if (lookUpFirst) traceDeprecated(getterName, name);
  return point;
}

IOPI::IIicDevice* CIOPointMGR::getIicDevice() {
  return IOPI::castToIicDevice(getSingleInstance("getIicDevice", "IO_IicDevice", true));
}

IOPI::IMachinePosition* CIOPointMGR::getMachinePosition() {
  return IOPI::castToMachinePosition(
      getSingleInstance("getMachinePosition", "IO_MachinePosition", true));
}

IOPI::ISpeedMeasuring* CIOPointMGR::getSpeedMeasuring() {
  return IOPI::castToSpeedMeasuring(
      getSingleInstance("getSpeedMeasuring", "IO_SpeedMeasuring", true));
}

IOPI::IWatchDog* CIOPointMGR::getWatchDog() {
  return IOPI::castToWatchDog(getSingleInstance("getWatchDog", "IO_WatchDog", true));
}

IOPI::ITouch* CIOPointMGR::getTouch() {
  return IOPI::castToTouch(getSingleInstance("getTouch", "IO_Touch", false));
}

IOPI::IGraphicScreen* CIOPointMGR::getGraphicScreen() {
  return IOPI::castToGraphicScreen(getSingleInstance("getGraphicScreen", "IO_GraphicScreen", false));
}

}  // namespace IOPMgr
