// The registration blocks of the program entry: every message class that
// scripts and the host name, and every script command, can be made by its
// class name once the entry has registered them. Part of the start-up
// program's own checks (not of app_tests): registering every class changes
// what the scripts of a later run in the same process can do.
#include "app/application_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/msgi/msg_factory.h"
#include "scripts/cmdi/cmd_factory.h"

namespace {

// The message classes of every package, with the emulator's item change
// request, which the host tool sends to press keys and turn knobs.
constexpr auto kMessageClasses = std::to_array<std::string_view>({
    "CMsgAODPlayingWaveFileStateChanged", "CMsgAODStartPlayingWaveFile",
    "CMsgAODStopPlayingWaveFile", "CMsgASLFabricMovedTooFast", "CMsgASLRange",
    "CMsgASLSetStitchLength", "CMsgASLSew", "CMsgASLSewResult", "CMsgCCVCheckAndAssertConditionSet",
    "CMsgCCVCheckConditionSet", "CMsgCCVConditionItemStateChanged",
    "CMsgCCVConditionItemUserCancelled", "CMsgCCVConditionItemUserConfirmed",
    "CMsgCCVConditionItemViolated", "CMsgCCVConditionSetResult", "CMsgCCVConditionSetUserCancelled",
    "CMsgCCVIgnoreConditionSet", "CMsgCCVLimit", "CMsgCMDOutput", "CMsgEBYCalibrateModule",
    "CMsgEBYDetectHoop", "CMsgEBYEmbroideryTimes", "CMsgEBYErrorCode", "CMsgEBYHoopPosition",
    "CMsgEBYHoopStatus", "CMsgEBYIncreaseThreadTensionOnEbyStart",
    "CMsgEBYModuleSensorsActiveState", "CMsgEBYMoveHoopToPosition",
    "CMsgEBYMoveHoopToPositionAndSetStitchIndex", "CMsgEBYMoveToDefinedPosition",
    "CMsgEBYReceiveData", "CMsgEBYRunningIsAllowed", "CMsgEBYSendData",
    "CMsgEBYSetUartDeviceBaudrate", "CMsgEBYStitchData", "CMsgEBYStitchingStarted",
    "CMsgEBYStitchingStatus", "CMsgEBYStitchingStopped", "CMsgEBYTraceBufferElement",
    "CMsgEBYTriggerThreadTensionStrategy", "CMsgEBYWriteStitchIndexToEeprom",
    "CMsgEXMThrowException", "CMsgFFXCalibrate", "CMsgFFXMoveToPositionSteps", "CMsgFFXSetCurrent",
    "CMsgFFXSetMaxTraversingRangeMm", "CMsgFFXSetWorkFeedMm", "CMsgFFXWorkFeedStateChanged",
    "CMsgFFYCalibrate", "CMsgFFYMoveToPositionSteps", "CMsgFFYSetCurrent",
    "CMsgFFYSetMaxTraversingRangeMm", "CMsgFFYSetWorkFeedMm", "CMsgFFYStepperStrategy",
    "CMsgFFYWorkFeedStateChanged", "CMsgIOPBobbinRecognition", "CMsgIOPStepperTiming",
    "CMsgKICActivateLED", "CMsgKICKeyStateChanged", "CMsgLMSActivate", "CMsgLMSValueChanged",
    "CMsgMACChangeSystemMode", "CMsgMACChangeToPreviousSystemMode", "CMsgMACLockSystemMode",
    "CMsgMACPrepareModeChange", "CMsgMACRequestedSystemModeNotSet", "CMsgMACSystemDoCalibrate",
    "CMsgMACSystemModeChanged", "CMsgMACUnlockAndChangeToPreviousSystemMode",
    "CMsgMIEEncoderValueChanged", "CMsgMSSResult", "CMsgMSSSet", "CMsgMSSToggleStopPosition",
    "CMsgNBCEnableDeclutch", "CMsgNBCSetBastingMagnet", "CMsgNBCSetNeedleBarClutch",
    "CMsgNBCStateChanged", "CMsgNPXCalibrate", "CMsgNPXMoveToPositionMm",
    "CMsgNPXMoveToPositionSteps", "CMsgNPXSetCurrent", "CMsgNPXSetMaxTraversingRangeMm",
    "CMsgNPXStateChanged", "CMsgPARChangeParameter", "CMsgPARClearParameterLayer",
    "CMsgPARParameterChanged", "CMsgPARResetParameterToFactory", "CMsgPARSaveParameterSettings",
    "CMsgPDCCalibrationDone", "CMsgPDCCalibrationResult", "CMsgPDCPointingStateChanged",
    "CMsgPDCSetCalibrationPoint", "CMsgPFEChangeItemValue", "CMsgPFESaveItemValues",
    "CMsgPFPControlUnit", "CMsgPFPStepperCalibrate", "CMsgPFPStepperMoveToPosition",
    "CMsgPFPStepperMoveToPositionMm", "CMsgPFPStepperStateChanged", "CMsgPFPStepperStrategy",
    "CMsgSPDReceive", "CMsgSPDSend", "CMsgSRCTestCommand", "CMsgSRCTestResponse",
    "CMsgSRCTestUserConfirmed", "CMsgSWCSelectPattern", "CMsgTCSEnableLogToFile",
    "CMsgTCSWriteLogToFile", "CMsgTTAResetNoTension", "CMsgTTASetNoTension", "CMsgTTASetTension",
    "CMsgTTAStepperCalibrate", "CMsgTTAStepperMoveToPosition",
    "CMsgTTAStepperMoveToRegulatorPosition", "CMsgTTAStepperMoveToTension",
    "CMsgTTAStepperStateChanged", "CMsgUFYCalibrate", "CMsgUFYMoveToPositionSteps",
    "CMsgUFYSetCurrent", "CMsgUFYSetMaxTraversingRangeMm", "CMsgUFYSetWorkFeedMm",
    "CMsgUFYWorkFeedStateChanged", "CMsgUICInput", "CMsgUICMessageBoxClose",
    "CMsgUICMessageBoxResult", "CMsgUICMessageBoxShow", "CMsgUMSDisableStart",
    "CMsgUMSDisableStartResult", "CMsgUMSDriveState", "CMsgUMSImmediatelyBeforeStart",
    "CMsgUMSImmediatelyBeforeStartFailed", "CMsgUMSImmediatelyBeforeStartOk", "CMsgUMSMoveToWindow",
    "CMsgUMSOverCurrentControl", "CMsgUMSPositionAdjustWindowSize", "CMsgUMSPositionRegisterWindow",
    "CMsgUMSPositionSetMaxSpeed", "CMsgUMSPositionSetMinWindowTime", "CMsgUMSPositionWindowReached",
    "CMsgUMSResult", "CMsgUSCState", "CMsgUSSSet", "CMsgUSSState", "CMsgUTOSensorValueChanged",
    "CMsgValue", "CMsgWFCAcceptNewFootControl", "CMsgWFCNewFootControlDetected",
    "CMsgWFCNewFootControlPedalPressed", "CMsgWFCRejectAllFeetControls",
});

// The script commands of every package, with the embroidery component's
// five commands on designs and on the control's events and the desktop
// window's mouse command.
constexpr auto kCommandClasses = std::to_array<std::string_view>({
    "CCmdAbortSession", "CCmdCCVCheckAndAssertConditionSet", "CCmdCCVCheckConditionSet",
    "CCmdCCVConditionItemIsFulfilled", "CCmdCCVIsConditionItemObserved", "CCmdCCVLimit",
    "CCmdCCVLimitToVariable", "CCmdCCVWaitOnUserConfirmation", "CCmdCalculateVariable",
    "CCmdCalculateVariablePermanent", "CCmdCheckVariable", "CCmdCompareVariable", "CCmdComposite",
    "CCmdConditional", "CCmdCopyFile", "CCmdEBYCalibrateModule", "CCmdEBYClearHoopStatus",
    "CCmdEBYDetectHoop", "CCmdEBYGetHoopPosition", "CCmdEBYMoveHoopToDefinedPosition",
    "CCmdEBYMoveModuleRelative", "CCmdEMFCheckLoopBack", "CCmdEMMCalibrateModule",
    "CCmdEMMCmdUserCancelled", "CCmdEMMDesignLoaded", "CCmdEMMEbyStartPositionInNextHoopPosition",
    "CCmdEMMEbyStartPositionIsInHoopArea", "CCmdEMMEnterBios", "CCmdEMMExtMoveModuleDriveRunning",
    "CCmdEMMExtMoveModuleToReferencePosition", "CCmdEMMGetAndSetHoopType",
    "CCmdEMMGetEbyModuleMovingState", "CCmdEMMGetEbyModuleState", "CCmdEMMGetEepromParameter",
    "CCmdEMMInitialiseStitchDataBuffer", "CCmdEMMModuleMoveParametersToVariable",
    "CCmdEMMMoveModuleDriveRunning", "CCmdEMMMoveModuleOffset", "CCmdEMMMoveModuleToHoopPosition",
    "CCmdEMMMoveModuleToReferencePosition", "CCmdEMMRelocateEbyHoop", "CCmdEMMSendBinaryFileData",
    "CCmdEMMSendDataWaitAcknowledge", "CCmdEMMSendDataWaitResponse", "CCmdEMMSetEepromParameter",
    "CCmdEMMSetHoopPositions", "CCmdEMMSetModuleCorrectionOffsets", "CCmdEMMStitchDataToVariable",
    "CCmdEMMStitchingStatus", "CCmdFFXPopPositionMm", "CCmdFFXPushPositionMm",
    "CCmdFFXSetWorkFeedMm", "CCmdFFYIsReverseFeed", "CCmdFFYMoveToVariableMm", "CCmdFFYPopPosition",
    "CCmdFFYPushPosition", "CCmdFFYWorkFeedMmToVariable", "CCmdFSADirectoryMake",
    "CCmdFSAEEpromBackupRestore", "CCmdFSAEEpromBackupSave", "CCmdFSAEepromReadFixedData",
    "CCmdFSAEepromWriteFixedData", "CCmdFSAFormatEeprom", "CCmdFSAWriteFile", "CCmdFail",
    "CCmdFromFile", "CCmdFunctionDefine", "CCmdFunctionExecute", "CCmdIOPAnalogInputToVariable",
    "CCmdIOPAnalogOutputSetValue", "CCmdIOPDigitalInputCheckValue", "CCmdIOPDigitalInputToVariable",
    "CCmdIOPDigitalInputToVariableEx", "CCmdIOPDigitalOutputSetValue",
    "CCmdIOPInputTiesVariablePermanently", "CCmdIOPInputToVariablePermanently",
    "CCmdIOPMachinePositionToVariable", "CCmdIOPRangesToVariables", "CCmdIOPStepperExecuteMotion",
    "CCmdIOPStepperMove", "CCmdIOPStepperMoveToSensor", "CCmdIOPStepperSetMotionStrategy",
    "CCmdIOPTestCommunicationChannel", "CCmdIOPTestUART", "CCmdIOPUartDeviceSetBaudrate",
    "CCmdIOPUartReadAndAnalyseThreadTension", "CCmdIOPUartReadNumericValue",
    "CCmdIOPUartWriteAsciiString", "CCmdIOPVariableToAnalogOutput",
    "CCmdIOPVariableToDigitalOutput", "CCmdIncrementVariable", "CCmdKICCheckKeyState",
    "CCmdKICCheckLEDState", "CCmdKICLEDStateToVariable", "CCmdLock", "CCmdLogVariables",
    "CCmdMACChangeSystemMode", "CCmdMACChangeToPreviousSystemMode", "CCmdMACCheckNotSystemMode",
    "CCmdMACCheckSubSystemRegistered", "CCmdMACCheckSystemMode", "CCmdMACCheckSystemModeToVariable",
    "CCmdMACDelayModeChange", "CCmdMACLockSystemMode", "CCmdMACPrepareModeChange",
    "CCmdMACUnlockAndChangeToPreviousSystemMode", "CCmdMACWaitSystemDoCalibrate",
    "CCmdMSSCalibrationSlider", "CCmdMSSGet", "CCmdMSSGetStateChangeToVariable", "CCmdMSSResult",
    "CCmdMSSTest", "CCmdMSSWait", "CCmdMapVariableValues", "CCmdMsg", "CCmdNBCState",
    "CCmdNPXMoveToPositionMm", "CCmdNPXMoveToVariableMm", "CCmdNPXMoveToVariableSteps",
    "CCmdNPXPopPositionMm", "CCmdNPXPositionMmToVariable", "CCmdNPXPushPositionMm",
    "CCmdObserveVariable", "CCmdPARChangeParameter", "CCmdPARChangeParameterConfirmed",
    "CCmdPARChangeParameterRequestToVariable", "CCmdPARCheckChangeParameter",
    "CCmdPARCheckParameter", "CCmdPARCheckParameterToVariable", "CCmdPARCompareParameter",
    "CCmdPARInRangeVector", "CCmdPARParameterChanged", "CCmdPARParameterToVariable",
    "CCmdPARPushPopParameter", "CCmdPARSendParamSet", "CCmdPARTextToParameterChanged",
    "CCmdPARTraceParameter", "CCmdPARVariableToParameter", "CCmdPARVariableToParameterChanged",
    "CCmdPARVariableToParameterConfirmed", "CCmdPARVariableToTraceParameter", "CCmdPDCClick",
    "CCmdPDOPowerDown", "CCmdPFPStepperMoveToPosition", "CCmdPFPStepperMoveToPositionMm",
    "CCmdPFPStepperMoveToVariableMm", "CCmdPFPStepperMoveToVariablePosition", "CCmdParallel",
    "CCmdReceiveMsg", "CCmdReceiveMsgToVariable", "CCmdRepeat", "CCmdSRCCheckTestResponse",
    "CCmdSYMGetSubModeStringToId", "CCmdSendVariable", "CCmdSetVariable", "CCmdTTASetThreadTension",
    "CCmdTTAStepperMoveToPosition", "CCmdTTAStepperMoveToVariable", "CCmdTTAStepperPopPosition",
    "CCmdTTAStepperPushPosition", "CCmdTimeToVariable", "CCmdTrace", "CCmdTraceVariable",
    "CCmdTraceVariables", "CCmdTryCatch", "CCmdUEPClearDesigns", "CCmdUEPControlEvent",
    "CCmdUEPExportDesign", "CCmdUEPLoadDesign", "CCmdUEPTransformDesign", "CCmdUICInput",
    "CCmdUICMessageBox", "CCmdUMSBeforeStart", "CCmdUMSCalibration55rpm",
    "CCmdUMSCalibrationCalculate", "CCmdUMSCalibrationGetSpeed", "CCmdUMSCheckDriveDisable",
    "CCmdUMSCheckDriveState", "CCmdUMSCheckResult", "CCmdUMSContextWindowReached",
    "CCmdUMSContextWindowRegister", "CCmdUMSDelayStart", "CCmdUMSDisableStart", "CCmdUMSLockDrive",
    "CCmdUMSMoveToWindow", "CCmdUMSPositionSetMaxSpeed", "CCmdUMSPositionWindowReached",
    "CCmdUMSStartMoveToWindow", "CCmdUMSWindowStateToVariable", "CCmdUSCGetControl",
    "CCmdUSCSetStartRunConditions", "CCmdUSCStartFading", "CCmdUSCStartKickback",
    "CCmdUSCStopResume", "CCmdUSSCheckSet", "CCmdUSSCheckState", "CCmdUTOCheckSensorValueChanged",
    "CCmdUUIWinMouse",
    "CCmdVFMCheckFunction", "CCmdValueMapping", "CCmdWait", "CCmdWaitVariable", "CCmdXXXYYY",
});

// Made only by their senders: nobody asks for them by name.
constexpr std::array<std::string_view, 3> kSenderOnlyMessages{
    "CMsgPFEItemInitialized", "CMsgPFEItemValueChanged", "CMsgPFETick"};

// The fixture holds no state of its own. What its two tests share is what the registration leaves
// behind in two process-wide factories, and both tests only read from them. Each test compares one
// factory with a table above in both directions: a lookup per name finds a class that is listed
// but not registered, and the comparison of the sizes finds one that is registered but not listed.
// A class added to the program therefore needs its name in the table as well.
class EntryRegistrations : public testing::Test {
 protected:
  // GoogleTest finds this hook by its exact name and static signature and runs it once, before the
  // first test of the suite. The registration therefore happens one time for both tests, and a run
  // that filters down to one of them still gets it. Nothing here takes the registrations back, so
  // they last until the process ends.
  static void SetUpTestSuite() {
    // This call fills the factory that the message test reads through IMsgFactory::instance().
    VYX::registerMessageClasses();
    // The script commands go into a separate factory, which the command test reads through
    // getCmdFactory(). Neither call stands in for the other: without this one the message test
    // would still pass, while each command name would be reported as not registered.
    VYX::registerCommandClasses();
  }
};

// Three steps decide this test: each listed name has a creator, each sender-only name has none,
// and the number of registered names equals the length of the table. No message object is made, so
// the test shows that a class can be found by its name, not that its creator works.
TEST_F(EntryRegistrations, EveryMessageClassThatIsNamedCanBeMadeByItsName) {
  const MSGI::IMsgFactory& factory = MSGI::IMsgFactory::instance();
  // The checks in the loop are EXPECT, not ASSERT, so one run reports all missing names together,
  // each printed beside its failure.
  for (const std::string_view name : kMessageClasses) {
    // The table holds string views while the factory is asked with a std::string, hence the
    // conversion. A null answer means that the name is unknown to the factory.
    EXPECT_NE(factory.findCreator(std::string(name)), nullptr) << name;
  }
  // The reverse check keeps the two lists apart. If one of these classes gets registered by name,
  // its entry has to move to the table of message classes; until then this loop fails for it, and
  // the count below is one too high.
  for (const std::string_view name : kSenderOnlyMessages) {
    EXPECT_EQ(factory.findCreator(std::string(name)), nullptr) << name;
  }
  // The lookups above cannot notice a surplus class, so the count does: with one unlisted class
  // registered, every lookup passes and the left side is larger by one. The comparison relies on a
  // table without repeated names, since a name entered twice passes its lookup two times but makes
  // the table one longer than the factory's list.
  EXPECT_EQ(factory.getClassNames().size(), kMessageClasses.size());
}

// Here the names are searched in the factory's own list instead of being asked for one by one. As
// in the message test, presence and number together mean that the table and the factory hold the
// same names.
TEST_F(EntryRegistrations, EveryScriptCommandCanBeMadeByItsName) {
  // The list is fetched once and kept as a local copy, which serves both the searches and the
  // final count. Nothing depends on its order.
  const std::vector<std::string> registered = CMDI::getCmdFactory().getClassNames();
  // The search is linear for each name, which suits a list of a few hundred entries and needs no
  // sorting. The table can therefore be arranged for the reader; an entry that is out of
  // alphabetical order does no harm.
  for (const std::string_view name : kCommandClasses) {
    // std::find compares a std::string with a string view by content, so no conversion is needed
    // here.
    EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
  }
  // A command that is registered but missing from the table shows up only here, as a difference of
  // sizes without a name. To find it, compare the registered list with the table.
  EXPECT_EQ(registered.size(), kCommandClasses.size());
}

}  // namespace
