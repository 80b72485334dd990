// Owner of the sewing controller's two function chains (securing, and the
// foot controller's back kick): starts them, cancels them, tells them that
// the drive stopped or a stop was released.
//
// Cancelling also unbinds the securing in-operation from the operations
// registry; when the registry refuses, it traces
// "could NOT disable "FunctionChainSecuring"" (Info).
//
// Both chains are bound to the sewing controller's working thread; every
// call here only queues requests to them.
#pragma once

#include <memory>

namespace oxf {
class OMThread;
}  // namespace oxf

#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"
#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class CSwcOperations;
class ISewingController;

class CSwcFunctionChainController : public ASwcObject {
 public:
  // Creates the securing chain, then the back-kick chain, both given the
  // controller (not owned) and bound to the thread.
  CSwcFunctionChainController(ISewingController* controller, oxf::OMThread* thread);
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
  // The back kick's part of stopping the sewing worker (none).
  virtual void stopSewingWorkerAndChains();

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
