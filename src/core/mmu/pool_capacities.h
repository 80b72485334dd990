// The capacity of every class pool of the system, by class name, in one
// table: a pooled class never states its own capacity, it asks this table.
//
// A class that is not listed gets the default of 8 blocks. The table holds
// the classes of the whole system, also those of packages that are not built
// yet: a package that comes later only names its classes and finds their
// capacity waiting here. The lookup runs at compile time for the pooled
// classes (`CPooled`, `TMessage`), so a wrong or doubled row costs nothing at
// run time and a doubled row does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace MMU {

inline constexpr std::uint16_t kDefaultPoolCapacity = 8;

struct SPoolCapacity {
  std::string_view name;
  std::uint16_t capacity;
};

// Every pool whose capacity is not the default, grouped by capacity. The
// last row is no class pool: it is the heap pool of the simulation window's
// track history, sized from the same table.
inline constexpr SPoolCapacity kPoolCapacities[] = {
    // 4
    {"evPALShutDown", 4},
    {"evPALassignNewObjectId", 4},
    {"evPALstoreSerializable", 4},
    {"evPALloadSerializable", 4},
    {"evPALStoreCatalog", 4},
    {"evPALUpdateAllOfClass", 4},
    {"evPALdeleteAllOfClass", 4},
    {"evPALxchangeObject", 4},
    {"evPALReplaceArchiveFile", 4},
    // 12
    {"CMsgPDCSetCalibrationPoint", 12},
    {"CMsgPDCCalibrationDone", 12},
    {"CMsgPDCCalibrationResult", 12},
    // 16
    {"evASLStreamErrorOccurred", 16},
    {"evCMDISetSessionVariable", 16},
    {"CMsgKICKeyStateChanged", 16},
    {"evMGCReceiverSerialProtokollConnectionFailed", 16},
    {"evMGCSenderSerialProtokollConnectionFailed", 16},
    {"CMsgMIEEncoderValueChanged", 16},
    {"CMsgNBCSetBastingMagnet", 16},
    {"evPACSerialProtokollConnectionFailed", 16},
    {"evSDDgetKnownDevices", 16},
    {"evSDDregisterNotificationCB", 16},
    {"evSDDActivate", 16},
    {"evSDDOpenCatalog", 16},
    {"evSDDOpenCatalogPF", 16},
    {"evSDDgetDeviceByName", 16},
    {"evSDDCreateEntry", 16},
    {"evSDDreceiveDevice", 16},
    {"evSDDReceiveFolder", 16},
    {"evSDDreceiveEntry", 16},
    {"evSDDChangeCatalogEntry", 16},
    {"evSDDChangeCatalogFolder", 16},
    {"CUIFHTMLPanel", 16},
    // 24
    // Twelve alive at once at termination (the regulator's main statechart
    // hands it to its ten activities, runners, reader and writer beside its
    // own and the run-mode tracker's), with room above the low-water mark.
    {"evASLDoPrepareTerminate", 24},
    {"CMsgMSSSet", 24},
    {"CMsgUMSResult", 24},
    // 30
    {"CMsgCCVConditionItemStateChanged", 30},
    {"evUICUtilMIEValueChanged", 30},
    // 32
    {"CMsgCCVConditionItemUserConfirmed", 32},
    {"CMsgCCVConditionItemUserCancelled", 32},
    {"CMsgCMDOutput", 32},
    {"CMsgEBYModuleSensorsActiveState", 32},
    {"CMsgEBYErrorCode", 32},
    {"evEXMRegister", 32},
    {"evEXMUnregister", 32},
    {"CMsgMACUnlockAndChangeToPreviousSystemMode", 32},
    {"CMsgMACChangeToPreviousSystemMode", 32},
    {"CMsgMACChangeSystemMode", 32},
    {"CMsgNPXMoveToPositionMm", 32},
    {"evPALStoreObject", 32},
    {"evPALLoadObject", 32},
    {"evSDDunregisterNotificationCB", 32},
    {"evSDDPassivate", 32},
    {"evSDDregisterObserver", 32},
    {"evSDDError", 32},
    {"evTCSConnectionFailed", 32},
    {"CMsgUFYSetWorkFeedMm", 32},
    {"CStepperCmdCalibrate", 32},
    {"CStepperCmdMove", 32},
    {"CMsgUMSDriveState", 32},
    {"CMsgUMSPositionSetMaxSpeed", 32},
    {"CMsgUSSState", 32},
    {"CMsgUSSSet", 32},
    {"VFMevAudioFeedback", 32},
    {"evEXMIException", 32},
    // 36
    {"CMsgPDCPointingStateChanged", 36},
    // 60
    {"evTCSDrain", 60},
    // 64
    {"CPage", 64},
    {"evEXMPropagate", 64},
    {"evEXMDrainTrace", 64},
    {"evIOPIOnInterrupt", 64},
    {"CMsgMACLockSystemMode", 64},
    {"evSDDRegisterDevice", 64},
    {"CMsgTTAStepperStateChanged", 64},
    {"CMsgUMSPositionSetMinWindowTime", 64},
    // 100
    {"CMsgEBYStitchingStatus", 100},
    {"CMsgEBYHoopStatus", 100},
    // 120
    {"CMsgUMSPositionRegisterWindow", 120},
    // 128
    // The developer window reports 66 condition items at once.
    {"CMsgCCVConditionItemViolated", 128},
    {"CMsgPFETick", 128},
    {"evUHDStart", 128},
    {"evUHDStop", 128},
    {"evUHDDeinit", 128},
    // 256
    {"CMsgPARChangeParameter", 256},
    {"CMsgPARParameterChanged", 256},
    // 288
    {"CMsgUMSPositionWindowReached", 288},
    // 500
    {"CPegMessage", 500},
    {"evUUIPegMessage", 500},
    {"CLinkNode", 500},
    // 1000
    {"CParameterAdditionalData", 1000},
    {"CMsgPFEItemInitialized", 1000},
    {"CMsgPFEChangeItemValue", 1000},
    // 25000
    {"CParameter", 25000},
    // 40000
    {"CVariant", 40000},
    // 50000
    {"evMSGIReceive", 50000},
    {"CMsgPFEItemValueChanged", 50000},
    // 50000, the simulation window's heap pool
    {"Simulation CTrack::CHistory", 50000},
};

// The capacity of the pool named `className`: its row, else the default.
constexpr std::uint16_t poolCapacity(std::string_view className) noexcept {
  for (const SPoolCapacity& row : kPoolCapacities) {
    if (row.name == className) return row.capacity;
  }
  return kDefaultPoolCapacity;
}

namespace detail {
// A name listed twice would make one of its rows silently dead; a row of
// the default capacity or out of the pools' range is a slip of the pen.
// pool_capacities.cpp asserts it once, at compile time: evaluated in every
// file that includes this header it cost each about a tenth of a second.
consteval bool poolCapacityRowsAreSound() {
  for (std::size_t i = 0; i < std::size(kPoolCapacities); ++i) {
    const SPoolCapacity& row = kPoolCapacities[i];
    if (row.name.empty() || row.capacity == 0 || row.capacity == kDefaultPoolCapacity ||
        row.capacity >= 65534) {
      return false;
    }
    for (std::size_t j = i + 1; j < std::size(kPoolCapacities); ++j) {
      if (kPoolCapacities[j].name == row.name) return false;
    }
  }
  return true;
}
}  // namespace detail

}  // namespace MMU
