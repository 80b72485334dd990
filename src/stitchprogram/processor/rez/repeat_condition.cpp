/*
 * Keeps the condition's reference count inside the object, deleting it when the last reference is
 * dropped, and answers the look-ahead question with false by default.
 */
#include "stitchprogram/processor/rez/repeat_condition.h"

#include "stitchprogram/model/rez/ref_count.h"

namespace REZ {

IRepeatCondition::~IRepeatCondition() = default;

bool IRepeatCondition::isFulfilledAfter(const double* /*extraLength*/) const { return false; }

void IRepeatCondition::addRef() { countReference(refCount_, kAssertSource); }

void IRepeatCondition::release() {
  if (dropReference(refCount_, kAssertSource)) delete this;
}

}  // namespace REZ
