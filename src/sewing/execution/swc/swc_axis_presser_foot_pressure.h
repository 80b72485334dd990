// Presser-foot pressure: turns the pattern's pressure into the machine's
// VYX_PRESSER_FOOT_PRESSURE (a whole number) as a parameter-change request,
// sent only when it differs from the last one by more than 0.01. With
// mapping on, the pattern's control-link range is kept at one hundredth of
// the machine's range (0 to 100 assumed, and said so, while the machine has
// published none) and the value is mapped from one onto the other.
//
// The last pressure sent and whether a missing machine range was reported
// are one value for every instance, for the whole run.
#pragma once

#include "parameters/pari/param_messages.h"
#include "sewing/execution/swc/swc_logical_axis.h"

namespace SWC {

class CSwcAxisPresserFootPressure final : public CSwcLogicalAxis,
                                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CSwcAxisPresserFootPressure();

  void doMove(float value) override;
  bool readActualValue(float& value) override;
  bool isAvailable() override;

  static float getLastSentPressure() noexcept { return theLastSentPressure; }
  // Back to the start state (for tests, which run many in one process).
  static void resetClassState() noexcept {
    theLastSentPressure = -1.0F;
    thePressureRangeReportedInvalid = false;
  }

 private:
  // The machine's range for the mapping; gives the pattern's control link
  // its share of it when the machine has published one.
  void takeMachineRange(const PARI::TParameterConstPtr& pattern, float& patternMin, float& patternMax,
                        float& machineMin, float& machineMax);

  static float theLastSentPressure;
  static bool thePressureRangeReportedInvalid;

  float myActualPressure = 0.0F;
};

}  // namespace SWC
