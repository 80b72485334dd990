#include "sewing/execution/swc/swc_function_chain_controller.h"

#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"

namespace SWC {

CSwcFunctionChainController::CSwcFunctionChainController(ISewingController* controller)
    : itsCSwcFunctionChainSecuring(std::make_unique<CSwcFunctionChainSecuring>(controller)),
      itsCSwcFunctionChainFootControllerBackKick(
          std::make_unique<CSwcFunctionChainFootControllerBackKick>(controller)) {}

CSwcFunctionChainController::~CSwcFunctionChainController() {
  itsCSwcFunctionChainSecuring.reset();
  itsCSwcFunctionChainFootControllerBackKick.reset();
}

bool CSwcFunctionChainController::startFunctionChains() {
  const bool securing = itsCSwcFunctionChainSecuring->startBehavior();
  const bool backKick = itsCSwcFunctionChainFootControllerBackKick->startBehavior();
  return securing && backKick;
}

void CSwcFunctionChainController::cancelFunctionChains() {
  itsCSwcFunctionChainFootControllerBackKick->receiveEvSwcCancelFunctionChainFootControllerBackKick();
  itsCSwcFunctionChainSecuring->receiveEvSwcCancelFunctionChainSecuring();
  if (itsCSwcOperations == nullptr || !itsCSwcOperations->disableFunctionChainSecuring()) {
    traceLine(4, "could NOT disable \"FunctionChainSecuring\"");
  }
}

void CSwcFunctionChainController::notifyMachineStopped() {
  itsCSwcFunctionChainSecuring->receiveEvSwcFunctionChainMachineStopped();
  itsCSwcFunctionChainFootControllerBackKick
      ->receiveEvSwcFunctionChainFootControllerBackKickMachineStopped();
}

void CSwcFunctionChainController::notifyStopPositionReached() {
  itsCSwcFunctionChainSecuring->receiveEvSwcFunctionChainStopPositionReached();
  itsCSwcFunctionChainFootControllerBackKick
      ->receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
}

void CSwcFunctionChainController::stopSewingWorkerAndChains() {
  itsCSwcFunctionChainSecuring->stopSewingWorkerAndChains();
}

}  // namespace SWC
