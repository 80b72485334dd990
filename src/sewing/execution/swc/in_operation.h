// The in-operations of stitch execution: each turns the values of its
// parameters, or a key function, into processor input.
//
// An in-operation is an observer of parameter values (`PARI::IParamObserver`):
// the operations registry hands it the change notifications (a value to take
// over, `notifyChange`) and the change requests (an amount to add,
// `notifyChangeRequest`) of the ids it is registered for; a key-function
// adapter runs it (`executeVirtualFunction`) when its key fires. The plain
// `CInOperation` writes the value into the processor's control link of the
// id (TEMP layer, reprocess and propagate, not forced), or the link's value
// plus the amount within the link's limits; without a processor it does
// nothing. A step request (a knob's turn) is resolved by the registry
// against the current element's control link (`getHeldParameter`) before
// any operation takes it, so it arrives as a value like any other. Each
// subclass (in_op_*.h) carries its own work on top of this.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <cstdint>

#include "parameters/pari/param_observer_registry.h"
#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/swc_in_out_operation.h"

namespace SWC {

class ISewingController;

class CInOperation : public PARI::IParamObserver, public CSwcInOutOperation {
 public:
  // No controller is an assertion failure.
  explicit CInOperation(ISewingController* controller);
  CInOperation(const CInOperation&) = delete;
  CInOperation& operator=(const CInOperation&) = delete;
  ~CInOperation() override;

  // ---- in slot order ----
  // An observed parameter has a new value: it is written into its control
  // link; a refusal is traced.
  virtual void notifyChange(const PARI::TParameterConstPtr& parameter);
  // A relative change of an observed parameter (the parameter carries the
  // amount): the link's value plus the amount, held within the link's
  // maximum and then its minimum, is written. A link the processor does not
  // have is traced and nothing is written; a link of another id is an
  // assertion failure.
  virtual void notifyChangeRequest(const PARI::TParameterConstPtr& parameter);
  // The key function bound to the operation fired; nothing here.
  virtual void executeVirtualFunction();
  // Nothing here.
  virtual void reservedOperation1();
  virtual void reservedOperation2();

  // The registries' calls: `notifyChange` and `notifyChangeRequest`.
  void onParameterValue(const PARI::TParameterConstPtr& parameter) final { notifyChange(parameter); }
  void onParameterIncrement(const PARI::TParameterConstPtr& parameter) final {
    notifyChangeRequest(parameter);
  }
  // The control link of the id at the current element, onto which a step
  // request goes; none without a processor or such a link.
  PARI::TParameterConstPtr getHeldParameter(std::int32_t id) override;
  // The class name, for traces.
  virtual const char* getOperationName() const;

 private:
  // The write of `notifyChange`, also for the absolute value of a request.
  void setControlLink(const PARI::TParameterConstPtr& parameter);
};

}  // namespace SWC
