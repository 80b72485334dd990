/*
 * Connects stored pattern references with live patterns: creation only hands out a new pattern,
 * and a separate attach step records it together with its object id.
 */
#include "stitchprogram/model/rez/pattern_reference.h"

#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/pattern.h"
#include "system/tcsi/assertion.h"

namespace REZ {

CPatternReference::CPatternReference() : IReference("PatternReference", "Pattern") {}

CPatternReference::~CPatternReference() { releaseObject(); }

SERI::IComplexType* CPatternReference::getObject() const noexcept { return pattern_; }

SERI::IComplexType* CPatternReference::createObject() {
  return factory_ != nullptr ? factory_->create("Pattern") : nullptr;
}

void CPatternReference::setObject(SERI::IComplexType* object) {
  if (object == nullptr) {
    pattern_ = nullptr;
    return;
  }
  auto* const pattern = dynamic_cast<CPattern*>(object);
  TCSI::assertThat(pattern != nullptr, kAssertSource);
  pattern_ = pattern;
  // Detaching returns before this point, so the last object id stays in the reference.
  setReferencedObjectId(pattern->getObjectId());
}

}  // namespace REZ
