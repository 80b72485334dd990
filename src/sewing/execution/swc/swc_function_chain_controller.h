// Owner of the sewing controller's two function chains (securing, and the
// foot controller's back kick): starts them, cancels them, tells them that
// the drive stopped or a stop was released.
//
// Cancelling also unbinds the securing in-operation from the operations
// registry; when the registry refuses, it traces
// "could NOT disable "FunctionChainSecuring"" (Info).
#pragma once

#include <memory>

#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"
#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class CSwcOperations;
class ISewingController;

class CSwcFunctionChainController final : public ASwcObject {
 public:
  // Creates the securing chain, then the back-kick chain, both given the
  // controller (not owned).
  explicit CSwcFunctionChainController(ISewingController* controller);
  ~CSwcFunctionChainController() override;

  // Starts the securing chain, then the back-kick chain (both always); true
  // when both started.
  bool startFunctionChains();
  // Cancels the back kick, then securing; then the registry's
  // disableFunctionChainSecuring (traced when it fails or no registry is set).
  void cancelFunctionChains();
  // The drive stopped: each chain's machine-stopped request, securing first.
  void notifyMachineStopped();
  // A stop was released: each chain's stop-position request, securing first.
  void notifyStopPositionReached();
  // Passes the call to the securing chain.
  void stopSewingWorkerAndChains();

  void setOperations(CSwcOperations* operations) { itsCSwcOperations = operations; }
  CSwcOperations* getOperations() const { return itsCSwcOperations; }
  CSwcFunctionChainSecuring* getSecuring() const { return itsCSwcFunctionChainSecuring.get(); }
  CSwcFunctionChainFootControllerBackKick* getFootControllerBackKick() const {
    return itsCSwcFunctionChainFootControllerBackKick.get();
  }

 private:
  std::unique_ptr<CSwcFunctionChainSecuring> itsCSwcFunctionChainSecuring;
  std::unique_ptr<CSwcFunctionChainFootControllerBackKick> itsCSwcFunctionChainFootControllerBackKick;
  CSwcOperations* itsCSwcOperations = nullptr;
};

}  // namespace SWC
