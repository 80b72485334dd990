// What the processor's source files share: the "no range" bounds, the codes
// of its reports, and small readers of links and parameters that may be
// missing (a combination is input: a missing link is an answer, not a fault).
#pragma once

#include <algorithm>
#include <cstdint>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ::processorvalues {

// The range that stands for "no range known".
inline constexpr double kNoRangeMin = -10000.0;
inline constexpr double kNoRangeMax = 10000.0;

// Error and warning codes of the processor's refusals.
inline constexpr std::int32_t kErrorNotProcessable = 7;
inline constexpr std::int32_t kErrorNotSetUp = 24;
inline constexpr std::int32_t kErrorNotInitialized = 25;
inline constexpr std::int32_t kErrorNotProcessed = 26;
inline constexpr std::int32_t kErrorInconsistentMode = 29;
inline constexpr std::int32_t kErrorNoSecuringData = 55;
inline constexpr std::int32_t kWarningNotResetCompletely = 1;

// A value or limit that is there and not empty.
inline bool isSet(const PARI::CVariant* value) { return value != nullptr && !value->isNull(); }

// The element's own link of the id in one of its two lists (no parent, no
// machine table).
inline TOperandPtr ownLink(const AElement::TLinks& links, std::int32_t id) {
  const auto found = std::find_if(links.begin(), links.end(),
                                  [id](const AElement::TLink& link) { return link.first == id; });
  return found != links.end() ? found->second : TOperandPtr();
}

// The operand's parameter; none without the operand.
inline PARI::TParameterPtr parameterOf(const TOperandPtr& operand) {
  return operand.isNull() ? PARI::TParameterPtr() : operand->getParameter();
}

// Every element of the tree, depth first from the element.
template <class Visit>
void forEachElement(AElement* element, const Visit& visit) {
  if (element == nullptr) return;
  visit(*element);
  const std::int32_t count = element->getChildCount();
  for (std::int32_t index = 0; index < count; ++index) {
    forEachElement(element->getChild(index).get(), visit);
  }
}

}  // namespace REZ::processorvalues
