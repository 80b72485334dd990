// The one reader through which the embroidery module code asks for the
// machine parameters it depends on: each answer is the last published value
// of its parameter (inherited through the layers) or, where the name says
// so, that parameter's maximum or minimum; a parameter that holds none
// answers the default written beside its operation.
//
// It keeps no state, so any thread may ask. The one instance is made on
// first use and deleted when the module command manager ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace EMMCmd {

class CEmmParameterReader final {
 public:
  // The instance, made on first use.
  static CEmmParameterReader& getInstance();
  // Deletes the instance, if any; a later `getInstance` makes a new one.
  static void deleteInstance();
  // Whether the instance is made.
  static bool hasInstance() noexcept;

  // Any numeric parameter as a whole number; none when it holds none.
  std::optional<std::int32_t> readWholeNumber(std::int32_t id) const;
  // `EBY_FREEARM_IS_ATTACHED` holding true; false.
  bool isFreeArmAttached() const;
  // `VYX_PRESSER_FOOT_NAME`; empty.
  std::string readPresserFootName() const;
  // `EBY_INSERT_BASTING_STITCHES` above 0 while the last stitching status
  // stands at layer 0; false without either.
  bool isBastingActive() const;
  // `EBY_SPEED_LIMIT`; 1000.
  std::int32_t readSpeedLimit() const;
  // `EBY_ENABLE_DRAFT_MODE`; true.
  bool isDraftModeEnabled() const;
  // `EBY_ENDURANCE_TEST_IS_ACTIVE`; false.
  bool isEnduranceTestActive() const;
  // `EBY_HOOP_POSITION_X` and `_Y`; 0.
  std::int32_t readHoopPositionX() const;
  std::int32_t readHoopPositionY() const;
  // `EBY_THREAD_TENSION`; 0.
  double readThreadTension() const;
  // The maximum of `EBY_SPEED_LIMIT`; 1000.
  std::int32_t readSpeedLimitMax() const;
  // The maximum of `VYX_SSU_SLIDER_POS`; 100.
  std::int32_t readSliderPositionMax() const;
  // The minimum of `EBY_SPEED_LIMIT`; 100.
  std::int32_t readSpeedLimitMin() const;
  // `EBY_MODULE_CORRECTION_OFFSET_X` and `_Y`; 0.
  std::int32_t readCorrectionOffsetX() const;
  std::int32_t readCorrectionOffsetY() const;
  // `VYX_SSU_SLIDER_POS`; 100.
  std::int32_t readSliderPosition() const;
  // `EBY_STOP_FOR_MANUAL_CUT`; false.
  bool isStopForManualCut() const;
  // `VYX_THREADLESS_STITCHING`; false.
  bool isThreadlessStitching() const;
  // `VYX_UPPER_THREAD_PRE_OBSERVING_COUNT`; 12.
  std::int32_t readUpperThreadPreObservingCount() const;
  // `VYX_UPPER_THREAD_MONITOR_IS_ON`; false.
  bool isUpperThreadMonitorOn() const;

 private:
  CEmmParameterReader() = default;
};

}  // namespace EMMCmd
