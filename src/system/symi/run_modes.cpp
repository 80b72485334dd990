/*
 * Translates run modes and sub modes between ids and names, and tests a pair of modes against name
 * patterns. Both tables are constant and indexed by id, so an entry's position is its number, and
 * the lookups in either direction depend on that order. The last entry of each table is an end
 * marker: the id-to-text functions and the pattern matcher accept it, while the name-to-id
 * functions leave it out. Nothing is cached or changed between calls.
 */
#include "system/symi/run_modes.h"

#include <array>
#include <cstring>
#include <vector>

#include "core/helpers/helpers.h"
#include "scripts/cmdi/cmd.h"
#include "system/tcsi/trace_source.h"

namespace SYMI {
namespace {

// The position is the ERunModes value, so a new mode goes before the end marker in both places and
// the size grows with it. Too many names for the size do not compile, but too few do: the spare
// entries become null pointers, which the string comparisons below must not meet.
constexpr std::array<const char*, 9> kRunModeNames = {
    "Sewing",        "Embroidery",      "Service",     "Setup",       "ProductionTest",
    "UICalibration", "StitchRegulator", "QuiltMotion", "LAST_RUNMODE"};

// Index = sub-mode id.
constexpr std::array<const char*, 162> kSubModeNames = {
    "Default",
    "Idle",
    "IdlePAM",
    "IdleCover",
    "IdleProduction",
    "StitchRegulatorFreeHand",
    "StitchRegulatorKLVSewing",
    "InfoProduction",
    "InfoPurchase1",
    "InfoPurchase2",
    "InfoPurchase3",
    "InfoPurchase4",
    "InfoPurchase5",
    "InfoPrint",
    "InfoVersions",
    "InfoComponents",
    "InfoTechInfo",
    "InfoOperationTimes",
    "InfoStitchCounter",
    "InfoSaveLoad",
    "SaveUserSettings",
    "RestoreUserSettings",
    "AutomaticUpdateRestoreUserSettings",
    "InfoLubricateService",
    "InfoServiceCheck",
    "InfoCustomerData",
    "InfoDealerData",
    "AVAdjustTouchScreen",
    "AVAdjustDisplay",
    "AVBrightscreen",
    "AVDarkscreen",
    "AVSewingLight",
    "AVSpeaker",
    "TestKeyboardLights",
    "TestRGBDisplay",
    "TestPattern",
    "TestPicture",
    "SensorVoltages",
    "SensorKnobs",
    "SensorKeyboard",
    "SensorStartStopUnit",
    "SensorFootControl",
    "SensorThreader",
    "SensorPresserFootPressure",
    "SensorPresserFootPosition",
    "SensorBobbinWinderSwitch",
    "SensorFeedDogPosition",
    "SensorLowerBobbin",
    "SensorUpperThread",
    "SensorKLV",
    "SensorButtonHoleFoot",
    "SensorMainCrankPosition",
    "InterfacePCMCIA",
    "InterfaceUSBHost",
    "InterfaceUSBClient",
    "InterfaceEmbroidery",
    "InterfaceFootControl",
    "InterfacePresserFoot",
    "InterfacePS2",
    "SensorTTAPosition",
    "SensorCNSPosition",
    "SensorKneeLever",
    "SensorPFPOverlift",
    "SensorLowerSwivelPosition",
    "SensorBobbinWinderFillLevel",
    "SensorPFPPosition",
    "SensorThreadPreload",
    "SensorBobbinCaseCoverPosition",
    "SensorHookSwingPosition",
    "SensorUFYSwitch",
    "TestSteppingMotorFFY",
    "TestSteppingMotorNPX",
    "TestSteppingMotorFFX",
    "TestSteppingMotorUFY",
    "TestSteppingMotorTTA",
    "TestSteppingMotorCNS",
    "TestSteppingMotorPFP",
    "TestSteppingMotorsAll",
    "TestSteppingMotorAllPinningPosition",
    "CalibrateMainMotor",
    "TestMainMotor",
    "CalibrateStartStopUnit",
    "TestStartStopUnit",
    "TestDurationRun",
    "TestBobbinWinderMotor",
    "TestBastingSolenoid",
    "TestThreadClampMagnet",
    "TestThreadCutting",
    "TestThreader",
    "TestHookSwing",
    "CalibrateHookUnlockPosition",
    "UserSewing",
    "AdjustmentBalance",
    "CalibrationButtonhole",
    "SelectConfiguration",
    "SelectCharacteristicLines",
    "CalibrationPresserFootPressure",
    "CalibrationPresserFootHeight",
    "AdjustmentKLVSettings",
    "ResetTension",
    "ResetToFactorySewing",
    "ResetToFactoryEmbroidery",
    "ResetToFactoryVYX",
    "KLVFirmwareUpdate",
    "KLVFirmwareAutoUpdate",
    "AdjustThreadTension",
    "AdjustThreadTension2",
    "CalibrateTTA",
    "AdjustThreader",
    "CalibrateThreadTension",
    "InfoEbyProduction",
    "InfoEbyPurchase1",
    "InfoEbyPurchase2",
    "InfoEbyPurchase3",
    "InfoEbyPurchase4",
    "InfoEbyPurchase5",
    "InfoEbyComponents",
    "InfoEbyTechInfo",
    "InfoEbyOperationTimes",
    "SensorEbyFreeArm",
    "SensorEbyXAxis",
    "SensorEbyYAxis",
    "TestEbyStepperMotors",
    "TestEbyStepperMotorX",
    "TestEbyStepperMotorY",
    "CalibrateEbyReferencePoint",
    "CalibrateEbyVastrimReferencePoint",
    "CalibrateEbyGrandrimReferencePoint",
    "CalibrateEbyBroadrimReferencePoint",
    "UserEbyTestPattern",
    "UserEmbroidery",
    "EbyAdjustBeltXTension",
    "EbyAdjustBeltYTension",
    "EbyPositionTestX",
    "EbyPositionTestY",
    "InterfaceSerial",
    "TestStitchoutButtonhole",
    "UploadSoftware",
    "SettingsSewing",
    "SettingsEmbroidery",
    "SettingsFavorite",
    "SettingsMessageAndAudio",
    "TestMechanicalPower",
    "ThreadRegulator",
    "ThreadNeedle",
    "ThreadNeedleShort",
    "TurnOutHook",
    "TurnInHook",
    "HookIsTurnedOut",
    "CutThread",
    "CutThreadAndRaisePresserFoot",
    "CutThreadAndContinue",
    "RaisePresserFoot",
    "LowerPresserFoot",
    "RaiseFeedDog",
    "LowerFeedDog",
    "MachineLocked",
    "PairingWirelessFootControl",
    "Home",
    "CleanThreader",
    "OilHook",
    "LAST_SUBMODE",
};

}  // namespace

const char* getRunModeText(std::int32_t runMode) noexcept {
  if (runMode < 0 || static_cast<std::size_t>(runMode) >= kRunModeNames.size()) return nullptr;
  // The text is a string literal: it stays valid for the whole run and the caller must not free
  // it.
  return kRunModeNames[static_cast<std::size_t>(runMode)];
}

const char* getSubModeText(std::int32_t subMode) noexcept {
  if (subMode < 0 || static_cast<std::size_t>(subMode) >= kSubModeNames.size()) return nullptr;
  return kSubModeNames[static_cast<std::size_t>(subMode)];
}

std::string getRunModeName(std::int32_t runMode, std::int32_t subMode) {
  const char* run = getRunModeText(runMode);
  std::string text = run != nullptr ? run : std::to_string(runMode);
  // Sub mode 0 adds nothing, so "Default" does not appear in the text. Ids without a name are
  // written as digits: run mode 2 with sub mode 200 gives "Service::200", and 9 with 0 gives "9".
  if (subMode != 0) {
    const char* sub = getSubModeText(subMode);
    text += "::";
    text += sub != nullptr ? sub : std::to_string(subMode);
  }
  return text;
}

std::int32_t findSubModeId(const std::string& name) noexcept {
  // The end marker is not a sub mode.
  for (std::size_t id = 0; id + 1 < kSubModeNames.size(); ++id) {
    // The first equal entry wins, so a name entered twice would hide the higher id. The comparison
    // is exact: "Home" gives 158, "home" gives -1.
    if (name == kSubModeNames[id]) return static_cast<std::int32_t>(id);
  }
  return -1;
}

std::int32_t findRunModeId(const std::string& name) noexcept {
  // The end marker is not a run mode.
  for (std::size_t id = 0; id + 1 < kRunModeNames.size(); ++id) {
    // "QuiltMotion" is found here as 7 although ISubSystemMGR::doEnterRunMode asserts a mode of at
    // most 6, so a found id is not yet one that can be entered.
    if (name == kRunModeNames[id]) return static_cast<std::int32_t>(id);
  }
  return -1;
}

namespace {

// One part of a mode pattern against one value of its table.
template <std::size_t N>
bool matchesPatternPart(const std::string& pattern, std::int32_t value,
                        const std::array<const char*, N>& names, const char* what,
                        CMDI::ICmd& reporter) {
  // A wildcard passes any value, even an id outside the table. It counts only as the whole
  // pattern: in "Sewing,*" the star is looked up as a name, found nowhere and reported.
  if (pattern.empty() || pattern == "*") return true;
  std::vector<std::string> items;
  (void)helpers::splitString(pattern, ",", items);
  for (std::string item : items) {
    helpers::trimString(item);
    bool named = false;
    // Unlike findRunModeId and findSubModeId, this search includes the end marker, so
    // "LAST_RUNMODE" matches value 8 and is not reported as unknown.
    for (std::size_t id = 0; id < names.size(); ++id) {
      if (item != names[id]) continue;
      named = true;
      // Items after the match are not looked at: for value 0, "Sewing,Foo" matches silently, while
      // "Foo,Sewing" reports Foo and then matches.
      if (static_cast<std::int32_t>(id) == value) return true;
      // The name is known but means another mode, so only the search of the table ends. For value
      // 2, "Sewing, Service" stops here at id 0 and matches with the second item.
      break;
    }
    if (!named) {
      reporter.traceMessage(std::string(what) + ": " + item + " is not a valid " + what + "!",
                            TCSI::eTraceError);
    }
  }
  return false;
}

}  // namespace

bool matchesModePattern(const std::string& runModePattern, const std::string& subModePattern,
                        std::int32_t runMode, std::int32_t subMode, CMDI::ICmd& reporter) {
  // Both results are computed before they are combined; with the calls joined directly by &&, a
  // run mode that does not match would keep unknown names in the sub-mode pattern from being
  // reported.
  const bool runMatches = matchesPatternPart(runModePattern, runMode, kRunModeNames, "RunMode", reporter);
  const bool subMatches = matchesPatternPart(subModePattern, subMode, kSubModeNames, "SubMode", reporter);
  return runMatches && subMatches;
}

}  // namespace SYMI
