// Common part of the sewing controller's two observers of the sewing
// processor's parameters (control inputs, state outputs): both are parts of
// the controller and pass the processor's five callbacks (change range,
// change scope, change value, enter scope, exit scope), with the parameter
// id, to five operations of the operations registry, which the controller
// sets once it exists; before that the callbacks are dropped.
#pragma once

#include <cstdint>

#include "sewing/execution/swc/swc_object.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_parameter_observer.h"

namespace SWC {

class CSwcOperations;

class AProcessorParameterCB : public ASwcObject,
                              public USPI::IUniversalSewingProcessorParameterObserver {
 public:
  void setOperations(CSwcOperations* operations) { itsCSwcOperations = operations; }
  CSwcOperations* getOperations() const { return itsCSwcOperations; }

  void onChangeRange(std::int32_t id) final;
  void onChangeScope(std::int32_t id) final;
  void onChangeValue(std::int32_t id) final;
  void onEnterScope(std::int32_t id) final;
  void onExitScope(std::int32_t id) final;

 protected:
  using TRoute = void (CSwcOperations::*)(std::int32_t);
  // The registry's operations for the five callbacks, in the order above.
  struct SRoutes {
    TRoute changeRange;
    TRoute changeScope;
    TRoute changeValue;
    TRoute enterScope;
    TRoute exitScope;
  };

  explicit AProcessorParameterCB(const SRoutes& routes) : myRoutes(routes) {}

 private:
  void route(TRoute operation, std::int32_t id);

  SRoutes myRoutes;
  CSwcOperations* itsCSwcOperations = nullptr;
};

}  // namespace SWC
