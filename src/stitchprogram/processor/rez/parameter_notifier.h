// `IParameterNotifier`: how the elements of a stitch program write values
// back to the processor while it works on them.
//
// Elements compute values while they are processed and sewn (scale limits,
// counters, measured lengths, recording states). They do not own the
// processor's links: they hand a parameter carrying the new value or limits
// to the notifier, and the processor puts it into the control input or state
// output of the parameter's id and tells the observers. The processor installs
// its notifier on the whole tree (`AElement::setParameterObserver`) and keeps
// it; elements hold a plain pointer.
//
// Addressing. A call names an element by its pattern, segment and action
// indexes; -1, -1, -1 addresses none, and the link is the one found from the
// processor's current position (else its machine tables). The two bools say
// whether the processor's observers and the link's own observers are told.
//
// Calls are synchronous, on the processor's thread, and may come back into
// the element that made them (through the link's observers).
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"

namespace REZ {

class IParameterNotifier {
 public:
  virtual ~IParameterNotifier() = default;

  // ---- in table order ----
  // The parameter's value becomes the link's TEMP value.
  virtual bool setControlLinkTempValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                       bool notifyLink, std::int32_t pattern,
                                       std::int32_t segment, std::int32_t action) = 0;
  // The parameter's minimum and maximum become the link's limits.
  virtual bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                   bool notifyLink, std::int32_t pattern, std::int32_t segment,
                                   std::int32_t action) = 0;
  // The parameter's value becomes the link's value at the layer.
  virtual bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                   bool notifyLink, std::int32_t pattern, std::int32_t segment,
                                   std::int32_t action, std::int32_t layer) = 0;
  // The parameter's limits become the state output's (no element only).
  virtual bool setStateOutput(const PARI::TParameterPtr& parameter, bool notifyObservers,
                              bool notifyLink, std::int32_t pattern, std::int32_t segment,
                              std::int32_t action) = 0;
  // The parameter's TEMP value becomes the state output's (no element only).
  virtual bool updateStateOutput(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                 bool notifyLink, std::int32_t pattern, std::int32_t segment,
                                 std::int32_t action) = 0;
  // The observers of state outputs are told that the id's value changed.
  virtual void notifyParameterChanged(std::int32_t id) = 0;
};

}  // namespace REZ
