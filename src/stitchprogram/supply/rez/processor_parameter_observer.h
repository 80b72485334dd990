// `IUniversalSewingProcessorParameterObserver`: how the sewing controller and
// the user interface learn which processor parameters change while a stitch
// program is sewn.
//
// The processor calls its observers synchronously, on its own thread, in the
// order they registered, with the parameter id: a value or range changed, or
// the parameter came into or left the scope of the element being sewn (or
// stays in scope with another value). Observers are not owned; one must
// remove itself before it goes.
#pragma once

#include <cstdint>

namespace REZ {

class IUniversalSewingProcessorParameterObserver {
 public:
  virtual ~IUniversalSewingProcessorParameterObserver() = default;

  // ---- in slot order ----
  virtual void changeRange(std::int32_t id) = 0;
  virtual void changeScope(std::int32_t id) = 0;
  virtual void changeValue(std::int32_t id) = 0;
  virtual void enterScope(std::int32_t id) = 0;
  virtual void exitScope(std::int32_t id) = 0;
};

}  // namespace REZ
