// The securing function chain: securing stitches on demand. A prime request
// arms it, a start request opens it, and it closes after the securing part,
// the stop position and the machine's stop.
//
// Until stitch execution is built its requests only record: each writes its
// line to the execution journal (swc_execution_journal.h).
#pragma once

#include <cstdint>

#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class ISewingController;

class CSwcFunctionChainSecuring final : public ASwcObject {
 public:
  // The controller is not owned.
  explicit CSwcFunctionChainSecuring(ISewingController* controller);

  // Default true.
  bool startBehavior();
  // Whether the chain is neither armed nor open; default true.
  bool isIdle();
  void receiveEvSWCPrimeFunctionChain(std::int32_t ledId);
  void receiveEvSwcStartFunctionChainSecuring(std::int32_t patternIndex);
  void receiveEvSwcCancelFunctionChainSecuring();
  void receiveEvSwcFunctionChainSecuringSWCPartFinished();
  void receiveEvSwcFunctionChainStopPositionReached();
  void receiveEvSwcFunctionChainMachineStopped();
  // The chain's part of stopping the sewing worker and the chains.
  void stopSewingWorkerAndChains();

  ISewingController* getItsISewingController() const { return itsISewingController; }

 private:
  ISewingController* itsISewingController;
};

}  // namespace SWC
