/*
 * Translates condition item names to numbers and back through one constant array in which the
 * position is the number. Name to number is a linear scan, number to name a bounds-checked index.
 * Both only read the array, so they need neither a lock nor any set-up.
 */
#include "machine/ccvi/condition_items.h"

#include <array>

namespace CCVI {
namespace {

// The order matters: inserting a name renumbers every item after it, and kAttachEmbroideryModule
// relies on "AttachEmbroideryModule" staying at 5. Too few names would still compile and leave
// null pointers at the end, which the comparison in getConditionItemId() must not meet.
constexpr std::array<const char*, kConditionItemCount> kNames = {
    "UNDEFINED", "AdequateSewingTool", "SuitableSewingCoordinates", "KlvFootAttached", "ValidEbyStitchPos",
    "AttachEmbroideryModule", "ModuleConnectionOk", "EmbroideryModuleReady", "EmbroideryModuleReadyForCommand",
    "EmbroideryModuleCalibrated", "EmbroideryValidPigmotoolHoop", "VastrimUpper", "VastrimMiddle", "VastrimLower",
    "AttachEmbroideryHoop", "AttachEmbroideryPresserFoot", "AttachLargeHoop", "DetachEmbroideryHoop",
    "FeedDogLowered", "FeedDogRaised", "NeedleZPositionTop", "OpticalFilterSet", "PresserFootLowered",
    "PresserFootRaised", "RepositionToVastrimLower", "RepositionToVastrimMiddle", "RepositionToVastrimUpper",
    "ThreaderLowered", "ThreaderRaised", "LowerBobbinRecognized", "PresserFootNeedleBarClearance",
    "PresserFootFeedDogClearance", "PresserFootUpperFeedYClearance", "UpperThreadInserted",
    "UpperThreadNotInserted", "LowerThreadInserted", "LowerThreadNotInserted", "MainDriveUnblocked",
    "LowerBobbinThreadedCorrectly", "LowerThreadLevelOk", "ThreaderClearance", "CNSUnblocked", "SwivelClosed",
    "HookTurnedIn", "ThreadTensionOk", "ThreadTensionNotTooLow", "ThreadTensionNotTooHigh", "PreparedForSewing",
    "MainShaftPositionSynchronized", "AttachLargeHoopToCalibrate", "AttachVastrimToCalibrate",
    "AttachGrandrimToCalibrate", "AttachBroadrimToCalibrate", "UpperFeedDeactivated", "UpperFeedActivated",
    "UpperThreadPreloadSensorNotTriggered", "PunchToolsClearance", "CutToolsClearance", "CrystalToolsClearance",
    "PaintToolsClearance", "LoopingToolsClearance", "CrystalFillLevelReached", "RemoveCrystalContainer",
    "ThreadlessStitchingActivated", "ThreadlessStitchingDeactivated", "SelectedPresserfootFitsToOptic", "False"};

}  // namespace

std::int32_t getConditionItemId(const std::string& name) {
  // Starts at 1, so "UNDEFINED" ends in the same 0 as an unknown name; "KlvFootAttached" gives 3.
  for (std::int32_t i = 1; i < kConditionItemCount; ++i) {
    if (name == kNames[static_cast<std::size_t>(i)]) return i;
  }
  return 0;
}

const char* getConditionItemName(std::int32_t item) {
  // The range is tested before the cast, because -1 as a size_t would index far beyond the array.
  // 66 gives "False", 67 the fallback.
  return item >= 0 && item < kConditionItemCount ? kNames[static_cast<std::size_t>(item)] : "";
}

}  // namespace CCVI
