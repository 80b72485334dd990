// The function chain of the foot controller's back kick: securing when the
// sewer kicks the foot control backwards.
//
// Until stitch execution is built its requests only record: each writes its
// line to the execution journal (swc_execution_journal.h).
#pragma once

#include <cstdint>

#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class ISewingController;

class CSwcFunctionChainFootControllerBackKick final : public ASwcObject {
 public:
  // The controller is not owned.
  explicit CSwcFunctionChainFootControllerBackKick(ISewingController* controller);

  // Default true.
  bool startBehavior();
  void receiveEvSwcStartFunctionChainFootControllerBackKick(std::int32_t patternIndex);
  void receiveEvSwcCancelFunctionChainFootControllerBackKick();
  void receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished();
  void receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
  void receiveEvSwcFunctionChainFootControllerBackKickMachineStopped();

  ISewingController* getItsISewingController() const { return itsISewingController; }

 private:
  ISewingController* itsISewingController;
};

}  // namespace SWC
