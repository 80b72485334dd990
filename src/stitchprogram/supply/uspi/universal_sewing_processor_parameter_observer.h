// `IUniversalSewingProcessorParameterObserver`: how the sewing controller
// learns which processor parameters change while a stitch program is sewn.
// It registers one observer for the control inputs and one for the state
// outputs with the sewing processor.
//
// The processor calls its observers synchronously, on the sewing controller's
// thread, in the order they registered, with the parameter's id: a value or
// range changed, or the parameter came into or left the scope of the element
// being sewn (or stays in scope with another value). An observer overrides
// what it wants to hear; the others do nothing. Observers are not owned; one
// must be removed before it goes.
//
// The processor's own observer interface names the same five calls without
// the prefix; this one answers them, so an observer of the sewing processor
// is registered with the processor as it is.
#pragma once

#include <cstdint>

#include "stitchprogram/supply/rez/processor_parameter_observer.h"

namespace USPI {

class IUniversalSewingProcessorParameterObserver
    : public REZ::IUniversalSewingProcessorParameterObserver {
 public:
  // ---- in slot order ----
  virtual void onChangeRange(std::int32_t /*id*/) {}
  virtual void onChangeScope(std::int32_t /*id*/) {}
  virtual void onChangeValue(std::int32_t /*id*/) {}
  virtual void onEnterScope(std::int32_t /*id*/) {}
  virtual void onExitScope(std::int32_t /*id*/) {}

 private:
  void changeRange(std::int32_t id) final { onChangeRange(id); }
  void changeScope(std::int32_t id) final { onChangeScope(id); }
  void changeValue(std::int32_t id) final { onChangeValue(id); }
  void enterScope(std::int32_t id) final { onEnterScope(id); }
  void exitScope(std::int32_t id) final { onExitScope(id); }
};

}  // namespace USPI
