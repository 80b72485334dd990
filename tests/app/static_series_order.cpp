// The program's start-up series as a process sees it. This file is a test
// program of its own (not part of app_tests): its only code is these checks,
// so the construction record shows what the series built before `main` and
// nothing of any test's fixtures.
#include "app/static_series.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "axes/ffxi/ffx_messages.h"
#include "axes/ffyi/ffy_messages.h"
#include "axes/nbci/nbc_messages.h"
#include "axes/npxi/npx_messages.h"
#include "axes/pfpi/pfp_messages.h"
#include "axes/pfpom2/pfp_events.h"
#include "axes/ttai/tta_messages.h"
#include "axes/ufyi/ufy_messages.h"
#include "core/mmu/construction_record.h"
#include "core/msbi/sew_stitches.h"
#include "core/msgi/msg_value.h"
#include "core/msgi/receiver_thread.h"
#include "core/msgi/timer_cb_mgr.h"
#include "designs/uepexp/stitch_coord.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emm/emm_events.h"
#include "emulator/pfe/tick_msg.h"
#include "emulator/pfei/item_messages.h"
#include "hostlink/adx/adx_events.h"
#include "hostlink/mgc/mgc_events.h"
#include "hostlink/pac/pac_events.h"
#include "hostlink/spdi/spd_messages.h"
#include "io/iopi/iopi_events.h"
#include "io/iopi/stepper_timing_msg.h"
#include "io/iopi/uart_script_cmds.h"
#include "io/uhd/stepper_cmds.h"
#include "io/uhd/uhd_events.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/mac/mac_events.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "machine/kics/key_input_control.h"
#include "machine/aodi/aod_messages.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "machine/mies/manual_increment_encoder.h"
#include "machine/pdci/calibration_msgs.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "machine/wfci/wfc_messages.h"
#include "ui/framework/uici/msg_uic_message_box.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_button.h"
#include "ui/framework/uuii/uui_events.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/util/uicutil/uicutil_events.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_observer_registry.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd_output.h"
#include "scripts/cmdi/cmdi_events.h"
#include "scripts/csi/csi_events.h"
#include "scripts/srci/service_test_msgs.h"
#include "sensors/lmsfum/lmsfum_events.h"
#include "sensors/lmsi/lms_msgs.h"
#include "sensors/ltoom3/ltoom3_trace.h"
#include "sensors/mssi/mss_msgs.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/page.h"
#include "regulator/asli/asl_messages.h"
#include "regulator/asli/asl_sew_msgs.h"
#include "sensors/pdoom2/power_down_observer.h"
#include "sensors/utofum/upper_thread_observer.h"
#include "sensors/utoi/uto_messages.h"
#include "machine/vfm/key_code_handler.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swci/msg_swc_select_pattern.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "storage/pcc/catalog_node.h"
#include "storage/plai/pal_events.h"
#include "storage/sdd/sdd_events.h"
#include "system/exm/exm_events.h"
#include "system/exmi/exception_handler.h"
#include "system/exmi/exmi_messages.h"
#include "system/tcs/log_controller.h"
#include "system/tcs/log_to_file.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_messages.h"
#include "system/tcsi/forwarding_writer.h"
#include "system/tcsi/trace_writers.h"
#include "update/auc/auc_events.h"

namespace {

using MMU::eBuiltChannel;
using MMU::eBuiltFixedPool;
using MMU::eBuiltPagedPool;
using MMU::eBuiltTraceSource;

// One row of the expected series. The first four fields mirror what the construction record notes
// for an entry and are compared one by one in the order test. The last field is not compared with
// the record; the in-use test calls it. The struct is a plain aggregate of literal types, so rows
// can be built in constant expressions, and the field order here is the order in which the helpers
// below fill their braces.
struct SExpected {
  // Needed besides the name to tell rows apart. A message class gives three neighbouring rows that
  // share one name, for example fixed pool, channel and trace source of `CMsgASLSew`, and only the
  // kind shows which of the three a failure is about.
  MMU::EConstructionKind kind;
  // Views a string literal, so it owns nothing and stays valid for the whole run. The text must
  // match the record to the character: " StepperPos" is expected with its leading space, and the
  // stitch editor's point as "CUIStitchEditor::CPoint" with its class but without its namespace.
  std::string_view name;
  // Number of blocks given for a fixed pool, such as 64 for `CPage`. For paged pools, channels and
  // trace sources the expected value is 0, and the order test does check that 0, so it is not a
  // "don't care" mark.
  std::uint32_t capacity;
  // Size in bytes of one block's class, for both pool kinds; 0 for channels and trace sources. The
  // helpers fill it from `sizeof`, which is a constant, so the brace initialisation accepts it
  // although `sizeof` yields `std::size_t`. A class too large for 32 bits would not compile.
  std::uint32_t elementSize;
  // Blocks in use of a pool, receivers of a channel; none for trace sources.
  std::int64_t (*inUse)();
};

// Makes the row of a fixed pool. `T` supplies the block size and the use counter, while name and
// capacity are written out by hand, so a changed pool size has to be changed in the table as well.
// `pool<ASL::CPage>("CPage", 64)` becomes a fixed pool row with capacity 64 and
// `sizeof(ASL::CPage)`. The compiler does not notice a name that belongs to another class; that
// only shows when the row is compared with the record.
template <class T>
constexpr SExpected pool(std::string_view name, std::uint32_t capacity) {
  // The lambda captures nothing, which is what lets it turn into the plain function pointer of the
  // row; `T` reaches it through the template, so each class gets a function of its own. Building
  // the row does not read the counter, only a later call does, and this keeps the row a constant
  // expression. The braces around the count refuse a result type that `std::int64_t` cannot hold
  // in full.
  return {eBuiltFixedPool, name, capacity, sizeof(T), [] { return std::int64_t{T::getUsedCount()}; }};
}
// Makes the row of a paged pool. There is no capacity argument because the record is expected to
// show 0 for this kind, so a class that moves from a fixed to a paged pool needs its row changed
// from `pool` to `paged` and its number dropped.
template <class T>
constexpr SExpected paged(std::string_view name) {
  // Here the count is asked of the pool object, not of the class as in `pool`. The `static_cast`
  // accepts an unsigned 64-bit count too, which the brace form used for fixed pools would reject
  // as narrowing. `getPool()` runs when the row's function is called, not when the table is built.
  return {eBuiltPagedPool, name, 0, sizeof(T),
          [] { return static_cast<std::int64_t>(T::getPool().getUsedCount()); }};
}
// Makes the row of a message channel. `T` is used only to reach the receiver count; it gives no
// size, since a channel row expects 0 for both capacity and element size. It can stand without a
// `pool` row, as for `CMsgKICActivateLED`, whose channel and trace source are listed by themselves
// because the macro would also demand a pool.
template <class T>
constexpr SExpected channel(std::string_view name) {
  // "In use" means something else here than for pools: the function returns the number of
  // receivers, so the in-use test demands that nobody is registered with the channel. As in
  // `pool`, the lambda must stay free of captures to fit the function pointer.
  return {eBuiltChannel, name, 0, 0, [] { return std::int64_t{T::getReceiverCount()}; }};
}
// Makes the row of a trace source. It is no template because a source's name need not belong to a
// class: "ADX" names none, whereas the source of a message channel carries the message's class
// name. The null function marks the row as having nothing to count, and the in-use test must test
// for it before calling.
constexpr SExpected source(std::string_view name) { return {eBuiltTraceSource, name, 0, 0, nullptr}; }

// A message class: its pool, its channel and the channel's trace source.
#define VYX_MESSAGE(T, name, capacity) pool<T>(name, capacity), channel<T>(name), source(name)

// The position of a row is part of what is checked: row i must match entry i of the series, so a
// static added to or moved within the series needs its row at the same place here. `VYX_MESSAGE`
// counts as three rows. ADX fills rows 0 to 8 with eight pools and one source, so the pool,
// channel and source of `CMsgAODStartPlayingWaveFile` are rows 9, 10 and 11. `std::to_array` takes
// the length from the list, and `constexpr` means the table needs no construction at start-up.
constexpr auto kExpected = std::to_array<SExpected>({
    // First series. ADX
    pool<ADX::evADXStart>("evADXStart", 8),
    pool<ADX::evADXDataReceived>("evADXDataReceived", 8),
    pool<ADX::evADXCommError>("evADXCommError", 8),
    pool<ADX::evADXCommandReceived>("evADXCommandReceived", 8),
    pool<ADX::evADXInvalidCommand>("evADXInvalidCommand", 8),
    pool<ADX::evADXErrorRecovered>("evADXErrorRecovered", 8),
    pool<ADX::evADXCommandDone>("evADXCommandDone", 8),
    pool<ADX::evADXTimeout>("evADXTimeout", 8),
    source("ADX"),
    // AODI
    VYX_MESSAGE(AODI::CMsgAODStartPlayingWaveFile, "CMsgAODStartPlayingWaveFile", 8),
    VYX_MESSAGE(AODI::CMsgAODStopPlayingWaveFile, "CMsgAODStopPlayingWaveFile", 8),
    VYX_MESSAGE(AODI::CMsgAODPlayingWaveFileStateChanged, "CMsgAODPlayingWaveFileStateChanged", 8),
    // ASL
    source("ASL"),
    pool<ASL::evASLStartSewing>("evASLStartSewing", 8),
    pool<ASL::evASLStopSewing>("evASLStopSewing", 8),
    pool<ASL::evASLOnStreamReceived>("evASLOnStreamReceived", 8),
    pool<ASL::evASLOnStreamSent>("evASLOnStreamSent", 8),
    pool<ASL::evASLRead>("evASLRead", 8),
    pool<ASL::evASLWrite>("evASLWrite", 8),
    pool<ASL::evASLOnCommandExecuted>("evASLOnCommandExecuted", 8),
    pool<ASL::evASLExecuteCommand>("evASLExecuteCommand", 8),
    pool<ASL::evASLAddToCmdList>("evASLAddToCmdList", 8),
    pool<ASL::evASLDoPrepareTerminate>("evASLDoPrepareTerminate", 24),
    pool<ASL::evASLCommandDone>("evASLCommandDone", 8),
    pool<ASL::evASLCommandFailed>("evASLCommandFailed", 8),
    pool<ASL::evASLModeIs>("evASLModeIs", 8),
    pool<ASL::evASLCommandTimeout>("evASLCommandTimeout", 8),
    pool<ASL::evASLApplicationStarted>("evASLApplicationStarted", 8),
    pool<ASL::evASLOnRunToPositionDone>("evASLOnRunToPositionDone", 8),
    pool<ASL::evASLFabricNotMoved>("evASLFabricNotMoved", 8),
    pool<ASL::evASLTestKlvSensor>("evASLTestKlvSensor", 8),
    pool<ASL::evASLDoPrepareModeChange>("evASLDoPrepareModeChange", 8),
    pool<ASL::evASLResolutionIs>("evASLResolutionIs", 8),
    pool<ASL::evASLxyDataIs>("evASLxyDataIs", 8),
    pool<ASL::evASLDoStopTestKlvSensor>("evASLDoStopTestKlvSensor", 8),
    pool<ASL::evASLOnCommandTimeout>("evASLOnCommandTimeout", 8),
    pool<ASL::evASLOnCommandFailed>("evASLOnCommandFailed", 8),
    pool<ASL::evASLLedIsOn>("evASLLedIsOn", 8),
    pool<ASL::evASLDownloadIsNecessary>("evASLDownloadIsNecessary", 8),
    pool<ASL::evASLDoStart>("evASLDoStart", 8),
    pool<ASL::evASLdoStartDownload>("evASLdoStartDownload", 8),
    pool<ASL::evASLStartKLVTest>("evASLStartKLVTest", 8),
    pool<ASL::evASLDoEnterStitchRegulatorMode>("evASLDoEnterStitchRegulatorMode", 8),
    pool<ASL::evASLMainDriveBlocked>("evASLMainDriveBlocked", 8),
    pool<ASL::evASLStreamErrorOccurred>("evASLStreamErrorOccurred", 16),
    pool<ASL::evASLResetUartDevice>("evASLResetUartDevice", 8),
    pool<ASL::evASLGetMode>("evASLGetMode", 8),
    pool<ASL::evASLSetSecuringStitches>("evASLSetSecuringStitches", 8),
    pool<ASL::evASLTimeElapsed>("evASLTimeElapsed", 8),
    pool<ASL::evASLOnCommandCancelled>("evASLOnCommandCancelled", 8),
    pool<ASL::evASLCheckResult>("evASLCheckResult", 8),
    pool<ASL::evASLDownloadFailed>("evASLDownloadFailed", 8),
    pool<ASL::evASLSystemModeChanged>("evASLSystemModeChanged", 8),
    pool<ASL::evASLDoCalibrate>("evASLDoCalibrate", 8),
    pool<ASL::CPage>("CPage", 64),
    // ASLI
    VYX_MESSAGE(ASLI::CMsgASLSew, "CMsgASLSew", 8),
    VYX_MESSAGE(ASLI::CMsgASLSewResult, "CMsgASLSewResult", 8),
    VYX_MESSAGE(ASLI::CMsgASLSetStitchLength, "CMsgASLSetStitchLength", 8),
    VYX_MESSAGE(ASLI::CMsgASLFabricMovedTooFast, "CMsgASLFabricMovedTooFast", 8),
    VYX_MESSAGE(ASLI::CMsgASLRange, "CMsgASLRange", 8),
    // AUC
    source("AUC"),
    pool<AUC::evAUCStartMode>("evAUCStartMode", 8),
    pool<AUC::evAUCDeviceNotificationReiveDevice>("evAUCDeviceNotificationReiveDevice", 8),
    pool<AUC::evAUCLogicDeviceReceiveFolder>("evAUCLogicDeviceReceiveFolder", 8),
    pool<AUC::evAUCGetNextChild>("evAUCGetNextChild", 8),
    pool<AUC::evAUCLogicDeviceReceiveWriter>("evAUCLogicDeviceReceiveWriter", 8),
    pool<AUC::evAUCLogicDeviceReceiveReader>("evAUCLogicDeviceReceiveReader", 8),
    pool<AUC::evAUCPrepareModeChange>("evAUCPrepareModeChange", 8),
    pool<AUC::evAUCLogicDeviceReceiveEntry>("evAUCLogicDeviceReceiveEntry", 8),
    pool<AUC::evAUCTaskSucceeded>("evAUCTaskSucceeded", 8),
    pool<AUC::evAUCGetPreferredMode>("evAUCGetPreferredMode", 8),
    pool<AUC::evAUCTaskStart>("evAUCTaskStart", 8),
    pool<AUC::evAUCTaskFailed>("evAUCTaskFailed", 8),
    pool<AUC::evAUCEnterMode>("evAUCEnterMode", 8),
    pool<AUC::evAUCRestartSystem>("evAUCRestartSystem", 8),
    pool<AUC::evAUCVisitEntry>("evAUCVisitEntry", 8),
    // CCV
    source("CCV"),
    // CCVI
    VYX_MESSAGE(CCVI::CMsgCCVConditionItemStateChanged, "CMsgCCVConditionItemStateChanged", 30),
    VYX_MESSAGE(CCVI::CMsgCCVConditionItemUserCancelled, "CMsgCCVConditionItemUserCancelled", 32),
    VYX_MESSAGE(CCVI::CMsgCCVConditionItemViolated, "CMsgCCVConditionItemViolated", 128),
    VYX_MESSAGE(CCVI::CMsgCCVCheckAndAssertConditionSet, "CMsgCCVCheckAndAssertConditionSet", 8),
    VYX_MESSAGE(CCVI::CMsgCCVCheckConditionSet, "CMsgCCVCheckConditionSet", 8),
    VYX_MESSAGE(CCVI::CMsgCCVIgnoreConditionSet, "CMsgCCVIgnoreConditionSet", 8),
    VYX_MESSAGE(CCVI::CMsgCCVConditionSetResult, "CMsgCCVConditionSetResult", 8),
    VYX_MESSAGE(CCVI::CMsgCCVLimit, "CMsgCCVLimit", 8),
    VYX_MESSAGE(CCVI::CMsgCCVConditionItemUserConfirmed, "CMsgCCVConditionItemUserConfirmed", 32),
    VYX_MESSAGE(CCVI::CMsgCCVConditionSetUserCancelled, "CMsgCCVConditionSetUserCancelled", 8),
    // CMDI
    pool<CMDI::evCMDISetSessionVariable>("evCMDISetSessionVariable", 16),
    VYX_MESSAGE(CMDI::CMsgCMDOutput, "CMsgCMDOutput", 32),
    source("CMDI"),
    // CSI
    pool<CSI::evCSIOnStreamError>("evCSIOnStreamError", 8),
    pool<CSI::evCSIOnStreamReceived>("evCSIOnStreamReceived", 8),
    pool<CSI::evCSIOnStreamSent>("evCSIOnStreamSent", 8),
    pool<CSI::evCSIdoPrepareTerminate>("evCSIdoPrepareTerminate", 8),
    pool<CSI::evCSIOnAbortStreamReceived>("evCSIOnAbortStreamReceived", 8),
    pool<CSI::evCSIOnAbortStreamSent>("evCSIOnAbortStreamSent", 8),
    pool<CSI::evCSIOnAbortStreamError>("evCSIOnAbortStreamError", 8),
    source("CSI"),
    // EBY
    source("EBY"),
    // EBYI
    source("EBYI"),
    VYX_MESSAGE(EBYI::CMsgEBYHoopPosition, "CMsgEBYHoopPosition", 8),
    VYX_MESSAGE(EBYI::CMsgEBYMoveHoopToPosition, "CMsgEBYMoveHoopToPosition", 8),
    VYX_MESSAGE(EBYI::CMsgEBYStitchData, "CMsgEBYStitchData", 8),
    VYX_MESSAGE(EBYI::CMsgEBYEmbroideryTimes, "CMsgEBYEmbroideryTimes", 8),
    VYX_MESSAGE(EBYI::CMsgEBYReceiveData, "CMsgEBYReceiveData", 8),
    VYX_MESSAGE(EBYI::CMsgEBYRunningIsAllowed, "CMsgEBYRunningIsAllowed", 8),
    VYX_MESSAGE(EBYI::CMsgEBYSendData, "CMsgEBYSendData", 8),
    VYX_MESSAGE(EBYI::CMsgEBYCalibrateModule, "CMsgEBYCalibrateModule", 8),
    VYX_MESSAGE(EBYI::CMsgEBYSetUartDeviceBaudrate, "CMsgEBYSetUartDeviceBaudrate", 8),
    VYX_MESSAGE(EBYI::CMsgEBYTraceBufferElement, "CMsgEBYTraceBufferElement", 8),
    VYX_MESSAGE(EBYI::CMsgEBYIncreaseThreadTensionOnEbyStart, "CMsgEBYIncreaseThreadTensionOnEbyStart", 8),
    VYX_MESSAGE(EBYI::CMsgEBYTriggerThreadTensionStrategy, "CMsgEBYTriggerThreadTensionStrategy", 8),
    VYX_MESSAGE(EBYI::CMsgEBYModuleSensorsActiveState, "CMsgEBYModuleSensorsActiveState", 32),
    VYX_MESSAGE(EBYI::CMsgEBYErrorCode, "CMsgEBYErrorCode", 32),
    VYX_MESSAGE(EBYI::CMsgEBYWriteStitchIndexToEeprom, "CMsgEBYWriteStitchIndexToEeprom", 8),
    VYX_MESSAGE(EBYI::CMsgEBYStitchingStatus, "CMsgEBYStitchingStatus", 100),
    VYX_MESSAGE(EBYI::CMsgEBYStitchingStopped, "CMsgEBYStitchingStopped", 8),
    VYX_MESSAGE(EBYI::CMsgEBYMoveToDefinedPosition, "CMsgEBYMoveToDefinedPosition", 8),
    VYX_MESSAGE(EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex, "CMsgEBYMoveHoopToPositionAndSetStitchIndex", 8),
    VYX_MESSAGE(EBYI::CMsgEBYDetectHoop, "CMsgEBYDetectHoop", 8),
    VYX_MESSAGE(EBYI::CMsgEBYStitchingStarted, "CMsgEBYStitchingStarted", 8),
    VYX_MESSAGE(EBYI::CMsgEBYHoopStatus, "CMsgEBYHoopStatus", 100),
    // EMM
    source("EMM"),
    pool<EMM::evEMMUartReceive>("evEMMUartReceive", 8),
    pool<EMM::evEMMUartError>("evEMMUartError", 8),
    // ESP
    source("ESP"),
    // EXM
    pool<EXM::evEXMPropagate>("evEXMPropagate", 64),
    pool<EXM::evEXMRegister>("evEXMRegister", 32),
    pool<EXM::evEXMUnregister>("evEXMUnregister", 32),
    pool<EXM::evEXMTerminate>("evEXMTerminate", 8),
    pool<EXM::evEXMLowMemory>("evEXMLowMemory", 8),
    pool<EXM::evEXMDrainTrace>("evEXMDrainTrace", 64),
    source("EXM"),
    // EXMI
    VYX_MESSAGE(EXMI::CMsgEXMThrowException, "CMsgEXMThrowException", 8),
    pool<EXMI::evEXMIException>("evEXMIException", 32),
    pool<EXMI::evEXMITerminate>("evEXMITerminate", 8),
    // FFXI
    VYX_MESSAGE(FFXI::CMsgFFXSetCurrent, "CMsgFFXSetCurrent", 8),
    VYX_MESSAGE(FFXI::CMsgFFXMoveToPositionSteps, "CMsgFFXMoveToPositionSteps", 8),
    VYX_MESSAGE(FFXI::CMsgFFXSetWorkFeedMm, "CMsgFFXSetWorkFeedMm", 8),
    VYX_MESSAGE(FFXI::CMsgFFXSetMaxTraversingRangeMm, "CMsgFFXSetMaxTraversingRangeMm", 8),
    VYX_MESSAGE(FFXI::CMsgFFXCalibrate, "CMsgFFXCalibrate", 8),
    VYX_MESSAGE(FFXI::CMsgFFXWorkFeedStateChanged, "CMsgFFXWorkFeedStateChanged", 8),
    // FFYI
    VYX_MESSAGE(FFYI::CMsgFFYCalibrate, "CMsgFFYCalibrate", 8),
    VYX_MESSAGE(FFYI::CMsgFFYStepperStrategy, "CMsgFFYStepperStrategy", 8),
    VYX_MESSAGE(FFYI::CMsgFFYSetWorkFeedMm, "CMsgFFYSetWorkFeedMm", 8),
    VYX_MESSAGE(FFYI::CMsgFFYSetMaxTraversingRangeMm, "CMsgFFYSetMaxTraversingRangeMm", 8),
    VYX_MESSAGE(FFYI::CMsgFFYMoveToPositionSteps, "CMsgFFYMoveToPositionSteps", 8),
    VYX_MESSAGE(FFYI::CMsgFFYSetCurrent, "CMsgFFYSetCurrent", 8),
    VYX_MESSAGE(FFYI::CMsgFFYWorkFeedStateChanged, "CMsgFFYWorkFeedStateChanged", 8),
    // FFYOM2
    source("FFYOM2"),
    // FSAWin32
    source("FSAWin32"),
    // IOPI, IOPMgr
    pool<IOPI::evIOPIOnStepperMotorInterrupt>("evIOPIOnStepperMotorInterrupt", 8),
    pool<IOPI::evIOPINewOrder>("evIOPINewOrder", 8),
    pool<IOPI::evIOPIOrderSent>("evIOPIOrderSent", 8),
    pool<IOPI::evIOPIBufferReleased>("evIOPIBufferReleased", 8),
    pool<IOPI::evIOPIConnected>("evIOPIConnected", 8),
    pool<IOPI::evIOPIDisconnected>("evIOPIDisconnected", 8),
    pool<IOPI::evIOPIReceived>("evIOPIReceived", 8),
    pool<IOPI::evIOPIUARTReceived>("evIOPIUARTReceived", 8),
    pool<IOPI::evIOPIOnInterrupt>("evIOPIOnInterrupt", 64),
    pool<IOPI::evIOPIUartDataSent>("evIOPIUartDataSent", 8),
    pool<IOPI::evIOPIUartDataReceived>("evIOPIUartDataReceived", 8),
    pool<IOPI::evIOPITest123>("evIOPITest123", 8),
    source("IOPI"),
    VYX_MESSAGE(IOPI::CMsgIOPStepperTiming, "CMsgIOPStepperTiming", 8),
    VYX_MESSAGE(IOPI::CMsgIOPBobbinRecognition, "CMsgIOPBobbinRecognition", 8),
    source("CCmdIOPUartWriteAsciiString"),
    source("CCmdIOPUartReadNumericValue"),
    source("CCmdIOPUartReadAndAnalyseThreadTension"),
    source("IOPMgr"),
    // KICI (the LED message has no pool), KICS
    VYX_MESSAGE(KICI::CMsgKICKeyStateChanged, "CMsgKICKeyStateChanged", 16),
    channel<KICI::CMsgKICActivateLED>("CMsgKICActivateLED"),
    source("CMsgKICActivateLED"),
    pool<KICS::evKICSTerminate>("evKICSTerminate", 8),
    pool<KICS::evKICSPrepareTerminate>("evKICSPrepareTerminate", 8),
    // LMSFum, LMSI
    source("LMS"),
    pool<LMSFum::evLMSFumCheckPreconditions>("evLMSFumCheckPreconditions", 8),
    pool<LMSFum::evLMSFumCalibrationCanceled>("evLMSFumCalibrationCanceled", 8),
    pool<LMSFum::evLMSFumConditionsValid>("evLMSFumConditionsValid", 8),
    pool<LMSFum::evLMSFumConditionNotValid>("evLMSFumConditionNotValid", 8),
    pool<LMSFum::evLMSFumStepperRangeIs>("evLMSFumStepperRangeIs", 8),
    pool<LMSFum::evLMSOnMoveDone>("evLMSOnMoveDone", 8),
    pool<LMSFum::evTerminateCalibration>("evTerminateCalibration", 8),
    pool<LMSFum::evLMSFumUnregistered>("evLMSFumUnregistered", 8),
    VYX_MESSAGE(LMSI::CMsgLMSActivate, "CMsgLMSActivate", 8),
    VYX_MESSAGE(LMSI::CMsgLMSValueChanged, "CMsgLMSValueChanged", 8),
    // LTOOM3
    source("LTOOM3"),
    pool<LTOOM3::evLTODeInit>("evLTODeInit", 8),
    pool<LTOOM3::evLTOEnterLocked>("evLTOEnterLocked", 8),
    pool<LTOOM3::evLTOEnterOperational>("evLTOEnterOperational", 8),
    pool<LTOOM3::evLTOEnterService>("evLTOEnterService", 8),
    pool<LTOOM3::evLTOActivate>("evLTOActivate", 8),
    pool<LTOOM3::evLTODeactivate>("evLTODeactivate", 8),
    pool<LTOOM3::evLTOMmdStart>("evLTOMmdStart", 8),
    pool<LTOOM3::evLTOMmdStop>("evLTOMmdStop", 8),
    pool<LTOOM3::evLTOReset>("evLTOReset", 8),
    pool<LTOOM3::evLTOStart>("evLTOStart", 8),
    // MAC
    source("MAC"),
    pool<MAC::evMACEnterPreviousRunMode>("evMACEnterPreviousRunMode", 8),
    pool<MAC::evMACRestrictionNotSet>("evMACRestrictionNotSet", 8),
    pool<MAC::evMACDeInit>("evMACDeInit", 8),
    pool<MAC::evMACMotorStart>("evMACMotorStart", 8),
    pool<MAC::evMACMotorStop>("evMACMotorStop", 8),
    pool<MAC::evMACProductionTest>("evMACProductionTest", 8),
    pool<MAC::evMACVirtualFunctionCalled>("evMACVirtualFunctionCalled", 8),
    pool<MAC::evMACAutomaticUpdate>("evMACAutomaticUpdate", 8),
    // MACI
    VYX_MESSAGE(MACI::CMsgMACChangeSystemMode, "CMsgMACChangeSystemMode", 32),
    VYX_MESSAGE(MACI::CMsgMACChangeToPreviousSystemMode, "CMsgMACChangeToPreviousSystemMode", 32),
    VYX_MESSAGE(MACI::CMsgMACLockSystemMode, "CMsgMACLockSystemMode", 64),
    VYX_MESSAGE(MACI::CMsgMACUnlockAndChangeToPreviousSystemMode, "CMsgMACUnlockAndChangeToPreviousSystemMode", 32),
    VYX_MESSAGE(MACI::CMsgMACSystemModeChanged, "CMsgMACSystemModeChanged", 8),
    VYX_MESSAGE(MACI::CMsgMACRequestedSystemModeNotSet, "CMsgMACRequestedSystemModeNotSet", 8),
    VYX_MESSAGE(MACI::CMsgMACPrepareModeChange, "CMsgMACPrepareModeChange", 8),
    VYX_MESSAGE(MACI::CMsgMACSystemDoCalibrate, "CMsgMACSystemDoCalibrate", 8),
    // MGC
    pool<MGC::evMGCReceiverSerialProtokollConnectionFailed>("evMGCReceiverSerialProtokollConnectionFailed", 16),
    pool<MGC::evMGCReceiverSerialProtokollReceived>("evMGCReceiverSerialProtokollReceived", 8),
    pool<MGC::evMGCReceiverSerialProtokollSent>("evMGCReceiverSerialProtokollSent", 8),
    pool<MGC::evMGCSenderSerialProtokollConnectionFailed>("evMGCSenderSerialProtokollConnectionFailed", 16),
    pool<MGC::evMGCSenderSerialProtokollReceived>("evMGCSenderSerialProtokollReceived", 8),
    pool<MGC::evMGCSenderSerialProtokollSent>("evMGCSenderSerialProtokollSent", 8),
    source("MGC"),
    // MIEI, MIES
    VYX_MESSAGE(MIEI::CMsgMIEEncoderValueChanged, "CMsgMIEEncoderValueChanged", 16),
    pool<MIES::evMIESPrepareTerminate>("evMIESPrepareTerminate", 8),
    pool<MIES::evMIESTerminate>("evMIESTerminate", 8),
    // MSB, MSBI
    source("MSB"),
    source("MSBI"),
    // MSGI
    VYX_MESSAGE(MSGI::CMsgValue, "CMsgValue", 8),
    pool<MSGI::CMsgTimer>("CMsgTimer", 8),
    pool<MSGI::evMSGIReceive>("evMSGIReceive", 50000),
    source("MSGI"),
    // MSSI
    VYX_MESSAGE(MSSI::CMsgMSSSet, "CMsgMSSSet", 24),
    VYX_MESSAGE(MSSI::CMsgMSSToggleStopPosition, "CMsgMSSToggleStopPosition", 8),
    VYX_MESSAGE(MSSI::CMsgMSSResult, "CMsgMSSResult", 8),
    // MSSOM2
    source("MSSOM2"),
    // NBCI
    VYX_MESSAGE(NBCI::CMsgNBCSetBastingMagnet, "CMsgNBCSetBastingMagnet", 16),
    VYX_MESSAGE(NBCI::CMsgNBCSetNeedleBarClutch, "CMsgNBCSetNeedleBarClutch", 8),
    VYX_MESSAGE(NBCI::CMsgNBCEnableDeclutch, "CMsgNBCEnableDeclutch", 8),
    VYX_MESSAGE(NBCI::CMsgNBCStateChanged, "CMsgNBCStateChanged", 8),
    // NPXI
    VYX_MESSAGE(NPXI::CMsgNPXSetCurrent, "CMsgNPXSetCurrent", 8),
    VYX_MESSAGE(NPXI::CMsgNPXMoveToPositionSteps, "CMsgNPXMoveToPositionSteps", 8),
    VYX_MESSAGE(NPXI::CMsgNPXMoveToPositionMm, "CMsgNPXMoveToPositionMm", 32),
    VYX_MESSAGE(NPXI::CMsgNPXCalibrate, "CMsgNPXCalibrate", 8),
    VYX_MESSAGE(NPXI::CMsgNPXSetMaxTraversingRangeMm, "CMsgNPXSetMaxTraversingRangeMm", 8),
    VYX_MESSAGE(NPXI::CMsgNPXStateChanged, "CMsgNPXStateChanged", 8),
    // NPXOM2
    source("NPXOM2"),
    // PAC
    pool<PAC::evPACSerialProtokollConnectionFailed>("evPACSerialProtokollConnectionFailed", 16),
    pool<PAC::evPACSerialProtokollReceived>("evPACSerialProtokollReceived", 8),
    pool<PAC::evPACSerialProtokollSent>("evPACSerialProtokollSent", 8),
    pool<PAC::evPACAnswerLook>("evPACAnswerLook", 8),
    source("PAC"),
    // PARI
    VYX_MESSAGE(PARI::CMsgPARSaveParameterSettings, "CMsgPARSaveParameterSettings", 8),
    VYX_MESSAGE(PARI::CMsgPARClearParameterLayer, "CMsgPARClearParameterLayer", 8),
    VYX_MESSAGE(PARI::CMsgPARChangeParameter, "CMsgPARChangeParameter", 256),
    VYX_MESSAGE(PARI::CMsgPARResetParameterToFactory, "CMsgPARResetParameterToFactory", 8),
    VYX_MESSAGE(PARI::CMsgPARParameterChanged, "CMsgPARParameterChanged", 256),
    pool<PARI::CParameter>("CParameter", 25000),
    pool<PARI::CVariant>("CVariant", 40000),
    pool<PARI::CParameterAdditionalData>("CParameterAdditionalData", 1000),
    pool<PARI::CLinkNode>("CLinkNode", 500),
    paged<PARI::CRwParamSet>("CRwParamSet"),
    paged<PARI::CReadParamSet>("CReadParamSet"),
    source("PARI"),
    // PCC
    paged<PCC::CCatalogFolder>("CCatalogFolder"),
    paged<PCC::CCatalogEntry>("CCatalogEntry"),
    // PDCI
    VYX_MESSAGE(PDCI::CMsgPDCPointingStateChanged, "CMsgPDCPointingStateChanged", 36),
    VYX_MESSAGE(PDCI::CMsgPDCSetCalibrationPoint, "CMsgPDCSetCalibrationPoint", 12),
    VYX_MESSAGE(PDCI::CMsgPDCCalibrationDone, "CMsgPDCCalibrationDone", 12),
    VYX_MESSAGE(PDCI::CMsgPDCCalibrationResult, "CMsgPDCCalibrationResult", 12),
    // PDOOM2
    source("PDOOM2"),
    pool<PDOOM2::evPDODeInit>("evPDODeInit", 8),
    pool<PDOOM2::evPDORegister>("evPDORegister", 8),
    pool<PDOOM2::evPDOUnregister>("evPDOUnregister", 8),
    // PDU
    source("PDU"),
    // PFE, PFEI
    VYX_MESSAGE(PFE::CMsgPFETick, "CMsgPFETick", 128),
    source("PFE"),
    source("PFEAudio"),
    VYX_MESSAGE(PFEI::CMsgPFEItemInitialized, "CMsgPFEItemInitialized", 1000),
    VYX_MESSAGE(PFEI::CMsgPFEChangeItemValue, "CMsgPFEChangeItemValue", 1000),
    VYX_MESSAGE(PFEI::CMsgPFEItemValueChanged, "CMsgPFEItemValueChanged", 50000),
    VYX_MESSAGE(PFEI::CMsgPFESaveItemValues, "CMsgPFESaveItemValues", 8),
    // PFPI
    VYX_MESSAGE(PFPI::CMsgPFPStepperStateChanged, "CMsgPFPStepperStateChanged", 8),
    VYX_MESSAGE(PFPI::CMsgPFPStepperMoveToPosition, "CMsgPFPStepperMoveToPosition", 8),
    VYX_MESSAGE(PFPI::CMsgPFPStepperMoveToPositionMm, "CMsgPFPStepperMoveToPositionMm", 8),
    VYX_MESSAGE(PFPI::CMsgPFPStepperStrategy, "CMsgPFPStepperStrategy", 8),
    VYX_MESSAGE(PFPI::CMsgPFPStepperCalibrate, "CMsgPFPStepperCalibrate", 8),
    VYX_MESSAGE(PFPI::CMsgPFPControlUnit, "CMsgPFPControlUnit", 8),
    // PFPOM2
    source("PFPOM2"),
    pool<PFPOM2::evPFPDeInit>("evPFPDeInit", 8),
    pool<PFPOM2::evPFPGetActualPressure>("evPFPGetActualPressure", 8),
    pool<PFPOM2::evPFPEnterCalibration>("evPFPEnterCalibration", 8),
    pool<PFPOM2::evPFPStartCalibration>("evPFPStartCalibration", 8),
    pool<PFPOM2::evPFPStopCalibration>("evPFPStopCalibration", 8),
    // PFRSorel2
    source("PFRSorel2"),
    // PLA
    pool<PLAI::evPALSelectObject>("evPALSelectObject", 8),
    pool<PLAI::evPALDeleteObject>("evPALDeleteObject", 8),
    pool<PLAI::evPALStoreObject>("evPALStoreObject", 32),
    pool<PLAI::evPALRegisterCreator>("evPALRegisterCreator", 8),
    pool<PLAI::evPALShutDown>("evPALShutDown", 4),
    pool<PLAI::evPALLoadObject>("evPALLoadObject", 32),
    pool<PLAI::evPALassignNewObjectId>("evPALassignNewObjectId", 4),
    pool<PLAI::evPALstoreSerializable>("evPALstoreSerializable", 4),
    pool<PLAI::evPALloadSerializable>("evPALloadSerializable", 4),
    pool<PLAI::evPALStoreCatalog>("evPALStoreCatalog", 4),
    pool<PLAI::evPALUpdateAllOfClass>("evPALUpdateAllOfClass", 4),
    pool<PLAI::evPALdeleteAllOfClass>("evPALdeleteAllOfClass", 4),
    pool<PLAI::evPALxchangeObject>("evPALxchangeObject", 4),
    pool<PLAI::evPALPatchObjectIds>("evPALPatchObjectIds", 8),
    pool<PLAI::evPALReplaceArchiveFile>("evPALReplaceArchiveFile", 4),
    pool<PLAI::evPALCheckArchiveFile>("evPALCheckArchiveFile", 8),
    source("PLA"),
    // REZ
    paged<REZ::CCommand>("CCommand"),
    paged<REZ::CAction>("CAction"),
    paged<REZ::CCombination>("CCombination"),
    paged<REZ::CPattern>("CPattern"),
    paged<REZ::CSegment>("CSegment"),
    paged<REZ::CRezDualLayeredCommand>("CRezDualLayeredCommand"),
    source("REZ_Time"),
    source("REZ"),
    // SDD
    pool<SDD::evSDDgetKnownDevices>("evSDDgetKnownDevices", 16),
    pool<SDD::evSDDregisterNotificationCB>("evSDDregisterNotificationCB", 16),
    pool<SDD::evSDDunregisterNotificationCB>("evSDDunregisterNotificationCB", 32),
    pool<SDD::evSDDActivate>("evSDDActivate", 16),
    pool<SDD::evSDDCreateFolder>("evSDDCreateFolder", 8),
    pool<SDD::evSDDOpenCatalog>("evSDDOpenCatalog", 16),
    pool<SDD::evSDDOpenCatalogPF>("evSDDOpenCatalogPF", 16),
    pool<SDD::evSDDOpenReader>("evSDDOpenReader", 8),
    pool<SDD::evSDDOpenWriter>("evSDDOpenWriter", 8),
    pool<SDD::evSDDPassivate>("evSDDPassivate", 32),
    pool<SDD::evSDDregisterObserver>("evSDDregisterObserver", 32),
    pool<SDD::evSDDgetDeviceByName>("evSDDgetDeviceByName", 16),
    pool<SDD::evSDDRegisterDevice>("evSDDRegisterDevice", 64),
    pool<SDD::evSDDCreateEntry>("evSDDCreateEntry", 16),
    pool<SDD::evSDDdeleteFolder>("evSDDdeleteFolder", 8),
    pool<SDD::evSDDdeleteEntry>("evSDDdeleteEntry", 8),
    pool<SDD::evSDDreceiveDevice>("evSDDreceiveDevice", 16),
    pool<SDD::evSDDReceiveFolder>("evSDDReceiveFolder", 16),
    pool<SDD::evSDDreceiveEntry>("evSDDreceiveEntry", 16),
    pool<SDD::evSDDError>("evSDDError", 32),
    pool<SDD::evSDDreceiveReader>("evSDDreceiveReader", 8),
    pool<SDD::evSDDreceiveWriter>("evSDDreceiveWriter", 8),
    pool<SDD::evSDDSuccess>("evSDDSuccess", 8),
    pool<SDD::evSDDDisconnect>("evSDDDisconnect", 8),
    pool<SDD::evSDDChangeCatalogEntry>("evSDDChangeCatalogEntry", 16),
    pool<SDD::evSDDMakeUniqueName>("evSDDMakeUniqueName", 8),
    pool<SDD::evSDDReceiveEntryName>("evSDDReceiveEntryName", 8),
    pool<SDD::evSDDChangeCatalogFolder>("evSDDChangeCatalogFolder", 16),
    source("SDD"),
    // SDDI
    source("SDDI"),
    // SDDWin32
    source("SDDWin32"),
    // SERI
    source("SERI"),
    // SPDI
    VYX_MESSAGE(SPDI::CMsgSPDSend, "CMsgSPDSend", 8),
    VYX_MESSAGE(SPDI::CMsgSPDReceive, "CMsgSPDReceive", 8),
    // SRCI
    VYX_MESSAGE(SRCI::CMsgSRCTestUserConfirmed, "CMsgSRCTestUserConfirmed", 8),
    VYX_MESSAGE(SRCI::CMsgSRCTestResponse, "CMsgSRCTestResponse", 8),
    VYX_MESSAGE(SRCI::CMsgSRCTestCommand, "CMsgSRCTestCommand", 8),
    // SWC
    pool<SWC::evSWCEnterEditing>("evSWCEnterEditing", 8),
    pool<SWC::evSWCStartSewing>("evSWCStartSewing", 8),
    pool<SWC::evSwcPostProcessing>("evSwcPostProcessing", 8),
    pool<SWC::evSWCSelectionInvalidated>("evSWCSelectionInvalidated", 8),
    pool<SWC::evSWCSelectionValidated>("evSWCSelectionValidated", 8),
    pool<SWC::evSwcReadyToConfirmStartSewing>("evSwcReadyToConfirmStartSewing", 8),
    pool<SWC::evSwcReleaseTieUpStitches>("evSwcReleaseTieUpStitches", 8),
    pool<SWC::evSwcUpdateCurrentStitch>("evSwcUpdateCurrentStitch", 8),
    pool<SWC::evSwcStartCurrentCombination>("evSwcStartCurrentCombination", 8),
    pool<SWC::evSwcUpdateCurrentStitchImmediately>("evSwcUpdateCurrentStitchImmediately", 8),
    pool<SWC::evSwcReleaseDedicatedTieUpStitches>("evSwcReleaseDedicatedTieUpStitches", 8),
    pool<SWC::evSWCStartFading>("evSWCStartFading", 8),
    pool<SWC::evSWCCancelFading>("evSWCCancelFading", 8),
    pool<SWC::evSWCStopPreselected>("evSWCStopPreselected", 8),
    pool<SWC::evSWCStopTop>("evSWCStopTop", 8),
    pool<SWC::evSWCStopBottom>("evSWCStopBottom", 8),
    pool<SWC::evSWCEnterSewingMode>("evSWCEnterSewingMode", 8),
    pool<SWC::evSWCDoStart>("evSWCDoStart", 8),
    pool<SWC::evSWCPrepareTerminate>("evSWCPrepareTerminate", 8),
    pool<SWC::evSWCStopPositionReached>("evSWCStopPositionReached", 8),
    pool<SWC::evSWCEnterKLVSewingMode>("evSWCEnterKLVSewingMode", 8),
    pool<SWC::evSWCEnterFreeHandSewing>("evSWCEnterFreeHandSewing", 8),
    pool<SWC::evSWCEnterLengthControlMode>("evSWCEnterLengthControlMode", 8),
    pool<SWC::evSWCLeaveLengthControlMode>("evSWCLeaveLengthControlMode", 8),
    pool<SWC::evSWCEnterSewingManual>("evSWCEnterSewingManual", 8),
    pool<SWC::evSWCEnterSewingLMS>("evSWCEnterSewingLMS", 8),
    pool<SWC::evSWCEnterSewingStCnt>("evSWCEnterSewingStCnt", 8),
    pool<SWC::evSwcExitRecordableSegment>("evSwcExitRecordableSegment", 8),
    pool<SWC::evSwcEnterRecordableSegment>("evSwcEnterRecordableSegment", 8),
    pool<SWC::evSWCDisableSnapshot>("evSWCDisableSnapshot", 8),
    pool<SWC::evSWCEnableSnapshot>("evSWCEnableSnapshot", 8),
    pool<SWC::evSWCTerminate>("evSWCTerminate", 8),
    pool<SWC::evSwcStartFunctionChainSecuring>("evSwcStartFunctionChainSecuring", 8),
    pool<SWC::evSwcCancelFunctionChainSecuring>("evSwcCancelFunctionChainSecuring", 8),
    pool<SWC::evSwcFunctionChainSecuringSWCPartFinished>("evSwcFunctionChainSecuringSWCPartFinished", 8),
    pool<SWC::evSwcFunctionChainStopPositionReached>("evSwcFunctionChainStopPositionReached", 8),
    pool<SWC::evSwcFunctionChainMachineStopped>("evSwcFunctionChainMachineStopped", 8),
    pool<SWC::evSWCEnterServiceBalanceAdjustmentMode>("evSWCEnterServiceBalanceAdjustmentMode", 8),
    pool<SWC::evSWCPrimeFunctionChain>("evSWCPrimeFunctionChain", 8),
    pool<SWC::evSWCEnterEmbroideryMode>("evSWCEnterEmbroideryMode", 8),
    pool<SWC::evSwcReCalculateMaxDifferenceCoords>("evSwcReCalculateMaxDifferenceCoords", 8),
    pool<SWC::evSwcEnterAbsoluteCoordsActive>("evSwcEnterAbsoluteCoordsActive", 8),
    pool<SWC::evSwcReleaseRewind>("evSwcReleaseRewind", 8),
    pool<SWC::evSwcWaitForLmsPresserFootIsPossible>("evSwcWaitForLmsPresserFootIsPossible", 8),
    pool<SWC::evSwcLmsPresserFootIsPossibleSignaled>("evSwcLmsPresserFootIsPossibleSignaled", 8),
    pool<SWC::evSwcCancelFunctionChainFootControllerBackKick>("evSwcCancelFunctionChainFootControllerBackKick", 8),
    pool<SWC::evSwcFunctionChainFootControllerBackKickMachineStopped>("evSwcFunctionChainFootControllerBackKickMachineStopped", 8),
    pool<SWC::evSwcStartFunctionChainFootControllerBackKick>("evSwcStartFunctionChainFootControllerBackKick", 8),
    pool<SWC::evSwcFunctionChainFootControllerBackKickSWCPartFinished>("evSwcFunctionChainFootControllerBackKickSWCPartFinished", 8),
    pool<SWC::evSwcFunctionChainFootControllerBackKickStopPositionReached>("evSwcFunctionChainFootControllerBackKickStopPositionReached", 8),
    source("SWC"),
    // SWCI
    VYX_MESSAGE(SWCI::CMsgSWCSelectPattern, "CMsgSWCSelectPattern", 8),
    // SYM
    source("SYM"),
    // TCS
    VYX_MESSAGE(TCS::CMsgTCSWriteLogToFile, "CMsgTCSWriteLogToFile", 8),
    VYX_MESSAGE(TCS::CMsgTCSEnableLogToFile, "CMsgTCSEnableLogToFile", 8),
    pool<TCS::evTCSMonitorSent>("evTCSMonitorSent", 8),
    pool<TCS::evTCSConnectionFailed>("evTCSConnectionFailed", 32),
    pool<TCS::evTCSMonitorReceived>("evTCSMonitorReceived", 8),
    pool<TCS::evTCSAssertionFailed>("evTCSAssertionFailed", 8),
    pool<TCS::evTCSDrain>("evTCSDrain", 60),
    pool<TCS::evTCSLogSnapshot>("evTCSLogSnapshot", 8),
    pool<TCS::evTCSInitLogToFileController>("evTCSInitLogToFileController", 8),
    source("TCS"),
    paged<TCS::CLogToFileWriter>("CLogToFileWriter"),
    paged<TCS::CLogWriter>("CLogWriter"),
    // TCSI
    paged<TCSI::CNullWriter>("CNullWriter"),
    paged<TCSI::CTraceWriter>("CTraceWriter"),
    paged<TCSI::CTeeWriter>("CTeeWriter"),
    // TTAI, TTANG1
    VYX_MESSAGE(TTAI::CMsgTTASetTension, "CMsgTTASetTension", 8),
    VYX_MESSAGE(TTAI::CMsgTTAResetNoTension, "CMsgTTAResetNoTension", 8),
    VYX_MESSAGE(TTAI::CMsgTTASetNoTension, "CMsgTTASetNoTension", 8),
    VYX_MESSAGE(TTAI::CMsgTTAStepperMoveToPosition, "CMsgTTAStepperMoveToPosition", 8),
    VYX_MESSAGE(TTAI::CMsgTTAStepperCalibrate, "CMsgTTAStepperCalibrate", 8),
    VYX_MESSAGE(TTAI::CMsgTTAStepperMoveToRegulatorPosition, "CMsgTTAStepperMoveToRegulatorPosition", 8),
    VYX_MESSAGE(TTAI::CMsgTTAStepperMoveToTension, "CMsgTTAStepperMoveToTension", 8),
    VYX_MESSAGE(TTAI::CMsgTTAStepperStateChanged, "CMsgTTAStepperStateChanged", 64),
    source("TTANG1"),
    // UCSWin32
    source("UCSWin32"),
    // UEPExp
    paged<UEPExp::CStitchCoord>("CStitchCoord"),
    source("UEPExp"),
    // UFYI
    VYX_MESSAGE(UFYI::CMsgUFYWorkFeedStateChanged, "CMsgUFYWorkFeedStateChanged", 8),
    VYX_MESSAGE(UFYI::CMsgUFYSetWorkFeedMm, "CMsgUFYSetWorkFeedMm", 32),
    VYX_MESSAGE(UFYI::CMsgUFYMoveToPositionSteps, "CMsgUFYMoveToPositionSteps", 8),
    VYX_MESSAGE(UFYI::CMsgUFYSetCurrent, "CMsgUFYSetCurrent", 8),
    VYX_MESSAGE(UFYI::CMsgUFYSetMaxTraversingRangeMm, "CMsgUFYSetMaxTraversingRangeMm", 8),
    VYX_MESSAGE(UFYI::CMsgUFYCalibrate, "CMsgUFYCalibrate", 8),
    // UHD
    pool<UHD::evUHDStart>("evUHDStart", 128),
    pool<UHD::evUHDStop>("evUHDStop", 128),
    pool<UHD::evUHDDeinit>("evUHDDeinit", 128),
    pool<UHD::evUHDSendData>("evUHDSendData", 8),
    pool<UHD::evUHDOnDataSent>("evUHDOnDataSent", 8),
    pool<UHD::evUHDReceiveData>("evUHDReceiveData", 8),
    pool<UHD::evUHDOnDataReceived>("evUHDOnDataReceived", 8),
    pool<UHD::evUHDExecuteCommand>("evUHDExecuteCommand", 8),
    pool<UHD::evUHDOnCommandExecuted>("evUHDOnCommandExecuted", 8),
    pool<UHD::evUHDOnCommandFailed>("evUHDOnCommandFailed", 8),
    pool<UHD::evUHDOnCommandTimedOut>("evUHDOnCommandTimedOut", 8),
    pool<UHD::evUHDProcessCommandRequest>("evUHDProcessCommandRequest", 8),
    pool<UHD::CStepperCmdMove>("CStepperCmdMove", 32),
    pool<UHD::CStepperCmdCalibrate>("CStepperCmdCalibrate", 32),
    source("UHD"),
    source(" StepperPos"),
    // UICI
    VYX_MESSAGE(UICI::CMsgUICMessageBoxResult, "CMsgUICMessageBoxResult", 8),
    VYX_MESSAGE(UICI::CMsgUICInput, "CMsgUICInput", 8),
    VYX_MESSAGE(UICI::CMsgUICMessageBoxClose, "CMsgUICMessageBoxClose", 8),
    VYX_MESSAGE(UICI::CMsgUICMessageBoxShow, "CMsgUICMessageBoxShow", 8),
    // UICMirel1, UICSew
    source("UICMirel1"),
    paged<UICSew::CUIStitchEditor::CPoint>("CUIStitchEditor::CPoint"),
    source("UICSew"),
    // UICUtil
    source("UICUtil"),
    pool<UICUtil::evUICUtilMIEValueChanged>("evUICUtilMIEValueChanged", 30),
    // UIF, UMS
    paged<UIF::CUIFActionButton>("CUIFActionButton"),
    paged<UIF::CUIFPanel>("CUIFPanel"),
    paged<UIF::CUIFValueButton>("CUIFValueButton"),
    paged<UIF::CUIFHTMLPanel>("CUIFHTMLPanel"),
    source("UIF"),
    source("UMS"),
    // UMSI
    source("UMSI"),
    VYX_MESSAGE(UMSI::CMsgUMSPositionSetMinWindowTime, "CMsgUMSPositionSetMinWindowTime", 64),
    VYX_MESSAGE(UMSI::CMsgUMSPositionWindowReached, "CMsgUMSPositionWindowReached", 288),
    VYX_MESSAGE(UMSI::CMsgUMSPositionRegisterWindow, "CMsgUMSPositionRegisterWindow", 120),
    VYX_MESSAGE(UMSI::CMsgUMSDriveState, "CMsgUMSDriveState", 32),
    VYX_MESSAGE(UMSI::CMsgUMSMoveToWindow, "CMsgUMSMoveToWindow", 8),
    VYX_MESSAGE(UMSI::CMsgUMSResult, "CMsgUMSResult", 24),
    VYX_MESSAGE(UMSI::CMsgUMSPositionSetMaxSpeed, "CMsgUMSPositionSetMaxSpeed", 32),
    VYX_MESSAGE(UMSI::CMsgUMSPositionAdjustWindowSize, "CMsgUMSPositionAdjustWindowSize", 8),
    VYX_MESSAGE(UMSI::CMsgUMSOverCurrentControl, "CMsgUMSOverCurrentControl", 8),
    VYX_MESSAGE(UMSI::CMsgUMSImmediatelyBeforeStart, "CMsgUMSImmediatelyBeforeStart", 8),
    VYX_MESSAGE(UMSI::CMsgUMSImmediatelyBeforeStartOk, "CMsgUMSImmediatelyBeforeStartOk", 8),
    VYX_MESSAGE(UMSI::CMsgUMSImmediatelyBeforeStartFailed, "CMsgUMSImmediatelyBeforeStartFailed", 8),
    VYX_MESSAGE(UMSI::CMsgUMSDisableStart, "CMsgUMSDisableStart", 8),
    VYX_MESSAGE(UMSI::CMsgUMSDisableStartResult, "CMsgUMSDisableStartResult", 8),
    // USC, USCI
    source("USC"),
    VYX_MESSAGE(USCI::CMsgUSCState, "CMsgUSCState", 8),
    // USSI, USSOM2
    source("USSI"),
    VYX_MESSAGE(USSI::CMsgUSSSet, "CMsgUSSSet", 32),
    VYX_MESSAGE(USSI::CMsgUSSState, "CMsgUSSState", 32),
    source("USS"),
    // UTOFum, UTOI
    source("UTO"),
    pool<UTOFum::evUTOEnterSRCMode>("evUTOEnterSRCMode", 8),
    pool<UTOFum::evUTOPrepareModeChange>("evUTOPrepareModeChange", 8),
    VYX_MESSAGE(UTOI::CMsgUTOSensorValueChanged, "CMsgUTOSensorValueChanged", 8),
    // UUII
    pool<UUII::CPegMessage>("CPegMessage", 500),
    pool<UUII::evUUIStartWinLoop>("evUUIStartWinLoop", 8),
    pool<UUII::evUUIPegMessage>("evUUIPegMessage", 500),
    pool<UUII::evUUITerminateWinLoop>("evUUITerminateWinLoop", 8),
    pool<UUII::evUUIPrepareTerminateWinLoop>("evUUIPrepareTerminateWinLoop", 8),
    // UUIWin32
    source("UUIWin32"),
    // VFM
    source("VFM"),
    pool<VFM::VFMevTerminate>("VFMevTerminate", 8),
    pool<VFM::VFMevAudioFeedback>("VFMevAudioFeedback", 32),
    // WFCI
    VYX_MESSAGE(WFCI::CMsgWFCNewFootControlDetected, "CMsgWFCNewFootControlDetected", 8),
    VYX_MESSAGE(WFCI::CMsgWFCNewFootControlPedalPressed, "CMsgWFCNewFootControlPedalPressed", 8),
    VYX_MESSAGE(WFCI::CMsgWFCAcceptNewFootControl, "CMsgWFCAcceptNewFootControl", 8),
    VYX_MESSAGE(WFCI::CMsgWFCRejectAllFeetControls, "CMsgWFCRejectAllFeetControls", 8),
    // Second series: EXMI (its pools exist already), MSBI, TWD, UICEby, UICSrc, UICI
    source("EXMI"),
    paged<MSBI::CSewCombinationStitches>("CSewCombinationStitches"),
    paged<MSBI::CSewPatternStitches>("CSewPatternStitches"),
    paged<MSBI::CSewStitch>("CSewStitch"),
    paged<MSBI::CSewSegmentStitches>("CSewSegmentStitches"),
    source("TWD"),
    source("UICEby"),
    source("UICSrc"),
    source("UICI"),
});

#undef VYX_MESSAGE

// Puts a kind into words for failure messages, for both the expected and the found side. It
// returns string literals, never null, so the result can be streamed as it is and nobody has to
// free it.
const char* kindName(MMU::EConstructionKind kind) {
  // There is no `default` on purpose of the check it allows: with the usual switch warnings on, a
  // compiler can point here when the enumeration gains a kind without a text. A `default` would
  // silence that.
  switch (kind) {
    // These texts serve only the reader of a failure. The tests compare the enumeration values, so
    // rewording a text changes no result.
    case eBuiltFixedPool: return "fixed pool";
    case eBuiltPagedPool: return "paged pool";
    case eBuiltChannel: return "channel";
    case eBuiltTraceSource: return "trace source";
  }
  // Reached when the value is none of the four above. The kind may come straight out of the
  // record, so an unexpected value must still give a printable text; running off the end of the
  // function without a return would be undefined behaviour.
  return "?";
}

// Checks where the series stands in the start-up of the process, not what it built. C++ leaves the
// order in which different source files initialise their statics largely open, so a static
// elsewhere that builds a pool or channel on its own could come first. This test would then show
// it through the index of the series' first entry.
TEST(StaticSeries, RanBeforeAnythingElseOfTheProgramWasBuilt) {
  // The figures are the series' own account of its run: whether it ran, which half-open range of
  // record entries it made, and a byte count from before and after. This test uses all of these
  // but the end of the range, which the order test needs.
  const VYX::SStaticSeriesFigures& figures = VYX::getStaticSeriesFigures();
  // An assertion and not an expectation: it ends the test here, so the index and the byte counts
  // below are judged only for a series that did run.
  ASSERT_TRUE(figures.ran);
  // Entries are numbered from 0, so a first index of 0 says that nothing was recorded ahead of the
  // series. If one pool had been built earlier, the series would begin at 1 and this line would
  // fail, even though the order test could still pass, as it starts from `firstEntry`.
  EXPECT_EQ(figures.firstEntry, 0u);
  // The byte count has to rise; equal figures fail as well. The amount is left open, so growing a
  // class or a pool does not require a new number here.
  EXPECT_GT(figures.bytesAfter, figures.bytesBefore);
}

// Compares the table with the record row by row, in both directions: a static that is missing, one
// too many, one in the wrong place or one with another size all fail. It looks only at the range
// the series claims for itself, so statics recorded later in the process do not disturb it.
TEST(StaticSeries, BuildsExactlyTheExpectedStaticsInOrder) {
  // Only the two ends of the range are used from here on. Whether the series ran at all and
  // whether it came first is left to the test above.
  const VYX::SStaticSeriesFigures& figures = VYX::getStaticSeriesFigures();
  // The range is half-open: `endEntry` is one past the last entry of the series. Taking both ends
  // from the figures, rather than the whole record, keeps out whatever was built after the series.
  // It covers both series, as the table does with its closing rows.
  const auto built = MMU::getConstructionRecord(figures.firstEntry, figures.endEntry);
  // Checks the record before the table. With a first entry of 0 and an end of 9, nine entries must
  // come back; fewer would mean that the record cannot vouch for the whole range. Failing here is
  // thus a matter of the record, while failing on the next line is a matter of the table or the
  // series.
  ASSERT_EQ(figures.endEntry - figures.firstEntry, built.size()) << "the record kept every entry";
  // Must stop the test, because the loop below runs over the table's length and indexes `built`
  // with the same number; a shorter record would be read past its end. The price is that a static
  // added without its row shows up only as two differing counts, with no hint of the place.
  ASSERT_EQ(built.size(), kExpected.size());
  // One index walks both lists in step, which is what makes order count. The expectations inside
  // do not stop the loop, so a single run reports every row that differs. Two swapped neighbours
  // give two bad rows, while a row put in too early also shifts those after it, so the first
  // reported entry is the one to look at.
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    // Both names are references, so nothing is copied per row. `want` points into the constant
    // table.
    const SExpected& want = kExpected[i];
    // Within bounds because the length check above has passed; `built` stays alive until the end
    // of the test, so the reference holds for the whole pass.
    const MMU::SConstructionEntry& got = built[i];
    // Adds the row's number, kind and name to each failure message raised in this pass and goes
    // away with the end of the pass. Without it the capacity and size checks below would print
    // bare numbers. For row 9 the text reads "entry 9: fixed pool CMsgAODStartPlayingWaveFile".
    // The number counts from 0 and counts each macro line of the table as three.
    SCOPED_TRACE(testing::Message() << "entry " << i << ": " << kindName(want.kind) << " "
                                    << want.name);
    // The trace above already names what was wanted, so the added text gives what was found
    // instead. The two together usually show at once whether a row is missing or merely misplaced.
    EXPECT_EQ(got.kind, want.kind) << kindName(got.kind) << " " << got.getName();
    // `want.name` is a `std::string_view`, so the comparison goes by characters and not by the
    // address of a literal. Upper and lower case count: "evSWCStartSewing" and
    // "evSwcPostProcessing" are spelled differently on purpose of the match with the record, so
    // evening out the spelling in the table alone would fail.
    EXPECT_EQ(got.getName(), want.name);
    // For fixed pools this pins the configured number of blocks, for example 50000 for
    // `evMSGIReceive` and 4 for `evPALShutDown`. For the other kinds it pins the 0 that their
    // helpers put in.
    EXPECT_EQ(got.capacity, want.capacity);
    // The wanted size comes from `sizeof` in this same build, so it follows a class that gains a
    // field and differs between 32-bit and 64-bit builds without an edit. What it catches is a
    // pool set up with a block size other than that of the class its row names.
    EXPECT_EQ(got.elementSize, want.elementSize);
  }
}

// Reads live counters instead of the record, so it sees the state at the moment this test runs. A
// static object anywhere in the program that takes a pool block or registers a receiver before
// `main`, and keeps it, makes the test fail. The same would go for another test in this program
// that ran earlier and held on to one, so new tests here must give back what they take.
TEST(StaticSeries, NothingOfWhatItBuiltIsInUseWhenMainStarts) {
  // Goes over the table rather than the record, because only the rows know the class behind a name
  // and so can reach its counter.
  for (const SExpected& want : kExpected) {
    // Trace source rows carry a null function. Calling through it would be undefined behaviour, so
    // the check has to stand before the call below.
    if (want.inUse == nullptr) continue;
    // Failures do not end the loop, so one run lists each pool and channel in use. The kind is
    // part of the message because a message class has a pool and a channel under the same name: a
    // count of 1 is one block taken in the first case and one receiver in the second.
    EXPECT_EQ(want.inUse(), 0) << kindName(want.kind) << " " << want.name;
  }
}

// Checks that code asking a class for its pool or channel gets the object the series made, and not
// a fresh one built on first use. It does so by counting: neither the accessors nor a second run
// of both series may add an entry to the record.
TEST(StaticSeries, TheAccessorsFindWhatTheSeriesBuilt) {
  // Has to be taken before the first accessor call. Taken later, an object built by one of the
  // accessors would already be in the count and go unnoticed. It is a number read now, not the
  // length of the table, because other statics may have been recorded after the series.
  const std::size_t before = MMU::getConstructionCount();
  // One sample for each kind that has an accessor: a fixed pool here, then a channel, then a paged
  // pool. `EXPECT_STREQ` compares the characters; `EXPECT_EQ` on two C strings would compare their
  // addresses, which need not agree even for equal text.
  EXPECT_STREQ(TCS::evTCSDrain::getPool().getName(), "evTCSDrain");
  // The channel is reached through the message class itself. Its name equals that of the class's
  // pool and trace source, so this line shows that the channel is named as expected, while the
  // final count shows that it was not built anew.
  EXPECT_STREQ(MSGI::CMsgValue::channel().getName(), "CMsgValue");
  // The paged pool is checked by block size, which ties it to `CLogWriter`: the size must be that
  // of this very class and not of a neighbour such as `CLogToFileWriter`, if the two differ in
  // size.
  EXPECT_EQ(TCS::CLogWriter::getPool().getElementSize(), sizeof(TCS::CLogWriter));
  // Each element is called without arguments and builds the statics it stands for. Calling it
  // again must be harmless, which holds only as long as a build function finds its statics in
  // place and leaves them alone. A new build function that creates an object on every call would
  // break this.
  for (const VYX::TBuildStatics build : VYX::getFirstStaticSeries()) build();
  // The second series is run again too, after the first and so in the order of the table. Leaving
  // it out would let an addition by one of its build functions pass unseen.
  for (const VYX::TBuildStatics build : VYX::getSecondStaticSeries()) build();
  // One comparison covers the three accessors and both loops, so a failure tells how many entries
  // were added but not by which call. Because nothing is added, the other tests find the same
  // record whether they run before or after this one.
  EXPECT_EQ(MMU::getConstructionCount(), before) << "a second run builds nothing";
}

}  // namespace
