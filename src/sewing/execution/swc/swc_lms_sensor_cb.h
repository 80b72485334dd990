// The sewing controller's link to the length-measurement sensor: switches the
// sensor, converts between millimetres and sensor counts through the
// published SEW_LMS_TOOL_RESOLUTION, and hands every measured length to the
// operations registry as SEW_LMS_CURRENT_LENGTH.
//
// Until stitch execution is built it has no states: a reported value is
// always converted and handed on, and the switching requests only record in
// the execution journal (swc_execution_journal.h).
#pragma once

#include <cstdint>

#include "sewing/execution/swc/swc_object.h"

namespace oxf {
class OMThread;
}  // namespace oxf

namespace SWC {

class CSwcOperations;
class ISewingController;

class CSwcLMSSensorCB final : public ASwcObject {
 public:
  // Length of one sensor count in micrometres until a resolution is published.
  static constexpr std::int32_t kDefaultResolution = 333;

  // Neither is owned; the thread is the one the callback's statechart runs on.
  CSwcLMSSensorCB(ISewingController* controller, oxf::OMThread* thread);

  // Default true.
  bool startBehavior();
  void setOperations(CSwcOperations* operations) { itsCSwcOperations = operations; }
  CSwcOperations* getOperations() const { return itsCSwcOperations; }

  // (mm × 1000, truncated) / resolution, integer division; the resolution is
  // refreshed from the last published SEW_LMS_TOOL_RESOLUTION first.
  std::int32_t convertMmToCounts(float mm);
  // A relative measurement of `counts`.
  void reportLMSValue(std::int32_t counts);
  // counts × resolution / 1000 mm as a new SEW_LMS_CURRENT_LENGTH, handed to
  // the registry's notifyParameterChanged when absolute, else to its
  // notifyParameterChangeRequest. Nothing without a registry.
  void calcLMSValue(std::int32_t counts, bool absolute);
  std::int32_t getResolution() const { return myResolution; }

  // Switching requests (recorded only).
  void receiveEvSwcActivateLmsSensor();
  void receiveEvSwcDeActivateLmsSensor();
  void receiveEvSwcWaitForLmsPresserFootIsPossible();
  void receiveEvSwcLmsPresserFootIsPossibleSignaled();

  ISewingController* getItsISewingController() const { return itsISewingController; }
  oxf::OMThread* getThread() const { return myThread; }

 private:
  void refreshResolution();

  std::int32_t myResolution = kDefaultResolution;
  ISewingController* itsISewingController;
  oxf::OMThread* myThread;
  CSwcOperations* itsCSwcOperations = nullptr;
};

}  // namespace SWC
