/*
 * Keeps the two function chains together and fans each request out to them, while stopping the
 * sewing worker concerns the back kick alone.
 */
#include "sewing/execution/swc/swc_function_chain_controller.h"

#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcFunctionChainControllerSource = "swc/defaultconfig/cswcfunctionchaincontroller";

}  // namespace

CSwcFunctionChainController::CSwcFunctionChainController(ISewingController* controller,
                                                         oxf::OMThread* thread)
    : itsCSwcFunctionChainSecuring(std::make_unique<CSwcFunctionChainSecuring>(controller, thread)),
      itsCSwcFunctionChainFootControllerBackKick(
          std::make_unique<CSwcFunctionChainFootControllerBackKick>(controller, thread)) {}

// The explicit resets release securing first; left to the members' own destruction, the back kick
// would go first.
CSwcFunctionChainController::~CSwcFunctionChainController() {
  TCSI::assertThat(itsCSwcFunctionChainSecuring != nullptr, kSwcFunctionChainControllerSource);
  TCSI::assertThat(itsCSwcFunctionChainFootControllerBackKick != nullptr, kSwcFunctionChainControllerSource);
  itsCSwcFunctionChainSecuring.reset();
  itsCSwcFunctionChainFootControllerBackKick.reset();
}

bool CSwcFunctionChainController::startFunctionChains() {
  // Both results are stored before they are combined, since `&&` on the calls themselves would
  // skip the back kick once securing had failed. A chain that did start is not stopped again when
  // the other fails.
  const bool securing = itsCSwcFunctionChainSecuring->startBehavior();
  const bool backKick = itsCSwcFunctionChainFootControllerBackKick->startBehavior();
  return securing && backKick;
}

void CSwcFunctionChainController::cancelFunctionChains() {
  itsCSwcFunctionChainFootControllerBackKick->receiveEvSwcCancelFunctionChainFootControllerBackKick();
  itsCSwcFunctionChainSecuring->receiveEvSwcCancelFunctionChainSecuring();
  // The null test comes first, so a missing registry takes the same trace path as a refusal. Both
  // cancel requests have been made by then and are not withdrawn.
  if (itsCSwcOperations == nullptr || !itsCSwcOperations->disableFunctionChainSecuring()) {
    traceLine(4, "could NOT disable \"FunctionChainSecuring\"");
  }
}

void CSwcFunctionChainController::notifyMachineStopped() {
  itsCSwcFunctionChainSecuring->receivEevSwcFunctionChainMachineStopped();
  itsCSwcFunctionChainFootControllerBackKick->receivEevSwcFunctionChainMachineStopped();
}

void CSwcFunctionChainController::notifyStopPositionReached() {
  itsCSwcFunctionChainSecuring->receiveEvSwcFunctionChainStopPositionReached();
  itsCSwcFunctionChainFootControllerBackKick
      ->receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
}

void CSwcFunctionChainController::stopSewingWorkerAndChains() {
  itsCSwcFunctionChainFootControllerBackKick->stopSewingWorkerAndChains();
}

}  // namespace SWC
