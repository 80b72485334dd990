/*
 * Covers a pattern's allocation, reading, copying, simple queries and the resets that take its run
 * state back to the start. The queries look through the segments and stop at the first one that
 * says yes, while the resets visit each segment. prepareRun and resetState share the length and
 * counter resets, then each adjusts one temporary control value. Values meant for the processor go
 * through the parameter observer, and that step is left out when there is none.
 */
#include "stitchprogram/model/rez/pattern.h"

#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "system/tcsi/assertion.h"

namespace REZ {

using segmentvalues::temporaryOf;

void* CPattern::operator new(std::size_t size) {
  // The pool's blocks are meant for this class alone, so the size is checked before one is taken.
  TCSI::assertThat(size == sizeof(CPattern), kAssertSource);
  return getPool().allocate();
}

void CPattern::operator delete(void* block) noexcept { getPool().free(block); }

CPattern::CPattern(float x, float y) : AAdvancedElement(x, y, "(pattern)") {}

CPattern::~CPattern() { lastRepeatCount_ = PARI::TParameterPtr(); }

// ---- the complex type ----

SERI::IInputStreamer& CPattern::read(SERI::IInputStreamer& streamer) {
  AElement::read(streamer);
  // Must follow the base read: which offsets are missing depends on the pattern type that was just
  // read.
  completeRead();
  return streamer;
}

void CPattern::describe(SERI::ISerContext& context) {
  describeTitle(context);
  describeProperties(context);
  describeChildren(context);
}

// ---- identity and copies ----

TElementPtr CPattern::makeDeepCopy() const {
  const TCSI::CTraceTimer timer(timeTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "REZ::CPattern::makeDeepCopy()");
  return makeContentCopy(&IElementFactory::createPattern, kAssertSource);
}

bool CPattern::hasUserSettings() const {
  const PARI::CRwParamSet* properties = getProperties();
  // A pattern may have no property set at all; then the segments alone decide.
  if (properties != nullptr && properties->countLayerValues(PARI::USER) > 0) return true;
  for (const AElement* segment : children_) {
    if (segment->hasUserSettings()) return true;
  }
  return false;
}

bool CPattern::hasDesignRange() const {
  for (const AElement* segment : children_) {
    if (segment->hasDesignRange()) return true;
  }
  return false;
}

double CPattern::getBaselinePosition() const {
  failBaseOperation("CPattern::getBaselinePosition()  do not use this....eliminate it!!",
                    kAssertSource);
}

// ---- checks ----

bool CPattern::checkStructure() {
  if (getChildCount() > 0) return true;
  reportError(10, getTitle());
  return false;
}

bool CPattern::checkValidated() {
  if (!isValidated()) {
    reportError(34, "Pattern");
    return false;
  }
  // The scale and offset inputs of an adjustable pattern are filed as 0 with limits 0 .. 0, so
  // there is nothing to refresh. For other patterns the results of the two refreshes do not affect
  // the answer.
  if (adjustable_) return true;
  refreshUserScale();
  refreshUserOffset();
  return true;
}

// ---- run state ----

void CPattern::prepareRun() {
  resetLengthMeasurement();
  resetCounters();
  const TOperandPtr chain = getControlInputLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  if (chain.isNull() || !temporaryOf(chain) || getParameterObserver() == nullptr) return;
  // Works on a clone, so the linked parameter is not written here; the change reaches it, if at
  // all, through the observer.
  const PARI::TParameterPtr off(PARI::CParameter::clone(chain->getParameter().get()));
  off->setTempBool(false);
  getParameterObserver()->setControlLinkValue(off, true, true, -1, -1, -1, PARI::TEMP);
}

void CPattern::resetCounters() {
  for (AElement* segment : children_) {
    TCSI::assertThat(segment != nullptr, kAssertSource);
    segment->resetCounters();
  }
}

void CPattern::resetLengthMeasurement() {
  for (AElement* segment : children_) {
    TCSI::assertThat(segment != nullptr, kAssertSource);
    segment->resetLengthMeasurement();
    // The counted condition's counter starts at 0 again.
    if (const TRepeatConditionPtr condition = segment->getMyRepeatCondition();
        !condition.isNull()) {
      condition->reset();
    }
  }
}

bool CPattern::resetState(bool keep) {
  // With keep set nothing is touched, and the counters go on from where they are.
  if (keep) return true;
  resetLengthMeasurement();
  resetCounters();
  const TOperandPtr sequences =
      getControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
  if (!sequences.isNull() && !sequences->getParameter().isNull()) {
    const PARI::TParameterPtr parameter = sequences->getParameter();
    // Back to the full number of sequences: with three counting segments installCounterLinks files
    // 3 in 0 .. 3, so a value counted down to 1 becomes 3 again.
    if (parameter->getMax() != nullptr) parameter->setTemp(parameter->getMax()->clone());
  }
  return true;
}

void CPattern::publishSecuringStitches() {
  const PARI::TParameterPtr securing = getProperty(PARI::SEW_INSERT_SECURING_STITCHES);
  if (securing.isNull()) return;
  // Written to the property itself and not to a copy, so the value is false even when there is no
  // observer to tell.
  securing->setTempBool(false);
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->setControlLinkValue(securing, true, true, -1, -1, -1, PARI::TEMP);
  }
}

}  // namespace REZ
