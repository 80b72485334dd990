/*
 * Supplies the behaviour shared by the axes and the answers of an axis that has no actuator. Those
 * answers are a traced message, a plain value, nothing, or an error line with an assertion
 * failure. setMaxTraversingRange() does the main work: it rounds and limits a requested range
 * through the virtual limit getters, stores it through three setters and ends in the virtual
 * sendMaxTraversingRange(). A derived axis takes part by overriding the getters and the send.
 * clampToMaxValueRange() uses the same getters to limit a single value.
 */
#include "sewing/execution/swc/swc_logical_axis.h"

#include <string>
#include <utility>

#include "core/helpers/helpers.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcLogicalAxisSource = "swc/defaultconfig/cswclogicalaxis";
constexpr float kRangeStep = 0.01F;

// Works on its own copy, as roundToMultipleF() changes its argument in place. Bringing lengths to
// multiples of 0.01 mm lets setMaxTraversingRange() compare them with == despite small float
// noise.
float rounded(float value) {
  helpers::roundToMultipleF(value, kRangeStep);
  return value;
}

}  // namespace

bool CSwcLogicalAxis::theAxesMayMove = true;

CSwcLogicalAxis::CSwcLogicalAxis(std::string name) : myName(std::move(name)) {}

void CSwcLogicalAxis::traceMessage() const { traceLine(TCSI::eTraceInfo, myMessage); }

template <class... TPieces>
void CSwcLogicalAxis::notSupported(const TPieces&... pieces) const {
  // The line has to be written first, because the assertion failure does not return.
  traceParts(TCSI::eTraceError, TCSI::eKindDefault, pieces...);
  TCSI::assertionFailed(kSwcLogicalAxisSource, __LINE__);
}

void CSwcLogicalAxis::traceLimited(const char* what, float value, float limit) const {
  // Checked first, so that the position text is not fetched when the line would not be written.
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  std::string position;
  getCurrentPositionText(position);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, myName, what, value,
             " )  is out of range!!! It will be Limited to ", limit, " CombinationInfo: ", position);
}

// ---------------------------------------------------------------- answered by a trace

bool CSwcLogicalAxis::disableDeclutch() {
  traceMessage();
  return false;
}
bool CSwcLogicalAxis::enableDeclutch() {
  traceMessage();
  return false;
}
void CSwcLogicalAxis::setNeedleBarClutch(bool) { traceMessage(); }
void CSwcLogicalAxis::doMove(float) { traceMessage(); }
void CSwcLogicalAxis::doMove() { traceMessage(); }
void CSwcLogicalAxis::sendMaxTraversingRange() { traceMessage(); }
// False tells the caller that nothing differs from the last command. The argument is not written,
// so the caller has to initialise it.
bool CSwcLogicalAxis::readActualClutchState(bool&) {
  traceMessage();
  return false;
}
bool CSwcLogicalAxis::readActualValue(float&) {
  traceMessage();
  return false;
}
// The getters from here to getMinValueUpperMm() leave their argument alone, so a caller gets back
// its own start value: 0.0F in setMaxTraversingRange(), the value itself in
// clampToMaxValueRange().
void CSwcLogicalAxis::getNeedleBarClutchState(bool&) { traceMessage(); }
void CSwcLogicalAxis::getLastValue(float&) { traceMessage(); }
void CSwcLogicalAxis::getReferenceValue(float&) { traceMessage(); }
void CSwcLogicalAxis::getMaxValueLowerSteps(std::int32_t&) { traceMessage(); }
void CSwcLogicalAxis::getMaxValueLowerMm(float&) { traceMessage(); }
void CSwcLogicalAxis::getMaxValueUpperSteps(std::int32_t&) { traceMessage(); }
void CSwcLogicalAxis::getMaxValueUpperMm(float&) { traceMessage(); }
void CSwcLogicalAxis::getMinValueLowerSteps(std::int32_t&) { traceMessage(); }
void CSwcLogicalAxis::getMinValueLowerMm(float&) { traceMessage(); }
void CSwcLogicalAxis::getMinValueUpperSteps(std::int32_t&) { traceMessage(); }
void CSwcLogicalAxis::getMinValueUpperMm(float&) { traceMessage(); }
void CSwcLogicalAxis::setReferenceValue(const float&) { traceMessage(); }

// ---------------------------------------------------------------- plain answers

void CSwcLogicalAxis::getMaxTraversingRange(float& lower, float& upper) {
  lower = myMaxTraversingRangeMmLowerBound;
  upper = myMaxTraversingRangeMmUpperBound;
}
float CSwcLogicalAxis::getMyLastThreadTension() { return -1.0F; }
bool CSwcLogicalAxis::isSpecialAxis() { return false; }
bool CSwcLogicalAxis::isAvailable() { return false; }
void CSwcLogicalAxis::reset() {}
void CSwcLogicalAxis::setMyIsNeedleBarClutchInvolvedAlways(bool) {}

// ---------------------------------------------------------------- not supported here

void CSwcLogicalAxis::getEmphasis(float&) { notSupported("CSwcLogicalAxis::getEmphasis()  base class does nothing"); }
// No return statement is needed here or in the other unsupported getters, because notSupported()
// is declared [[noreturn]].
bool CSwcLogicalAxis::getMyIsNeedleBarClutchInvolved() {
  notSupported("CSwcLogicalAxis::getMyIsNeedleBarClutchInvolved()  base class does nothing");
}
bool CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEnabled() {
  notSupported("CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEnabled()  base class does nothing");
}
bool CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEngaged() {
  notSupported("CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEngaged()  base class does nothing");
}
float CSwcLogicalAxis::getMyParamPtrThreadTension() {
  notSupported("CSwcLogicalAxis::getMyParamPtrThreadTension()  base class does nothing");
}
void CSwcLogicalAxis::setEmphasis(float factor) {
  notSupported("CSwcLogicalAxis::setEmphasis( ", factor, " )  base class does nothing");
}
void CSwcLogicalAxis::setMyIsNeedleBarClutchInvolved(bool involved) {
  notSupported("CSwcLogicalAxis::setMyIsNeedleBarClutchInvolved( ", involved, " )  base class does nothing");
}
void CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEnabled(bool enabled) {
  notSupported("CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEnabled( ", enabled, " )  base class does nothing");
}
void CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEngaged(bool engaged) {
  notSupported("CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEngaged( ", engaged, " )  base class does nothing");
}
void CSwcLogicalAxis::setMyThreadTension(float) {
  notSupported("CSwcLogicalAxis::setMyThreadTension()  base class does nothing");
}
void CSwcLogicalAxis::setMyThreadTensionValue(float value) {
  notSupported("CSwcLogicalAxis::setMyThreadTensionValue( ", value, " )  base class does nothing");
}
void CSwcLogicalAxis::setOffset(float value) {
  notSupported("CSwcLogicalAxis::setOffset( ", value, " )  base class does nothing");
}

// ---------------------------------------------------------------- the maximum traversing range

void CSwcLogicalAxis::setMaxTraversingRange(float lower, float upper, float maxStroke, bool force) {
  lower = rounded(lower);
  upper = rounded(upper);
  maxStroke = rounded(maxStroke);
  // Skips a repeated request. The comparison is with the stored, already limited values, so a
  // request that had to be limited does not match when it is repeated and is sent again.
  if (myNotifyDifferentMaxTraversingRangeOnly && !force && myMaxStroke == maxStroke &&
      myMaxTraversingRangeMmLowerBound == lower && myMaxTraversingRangeMmUpperBound == upper) {
    return;
  }
  // These stay 0 on the default axis, whose getters answer nothing: a request of -5 to 5 with
  // stroke 10 ends as 0 to 0 with stroke 0.
  float lowLimit = 0.0F;
  float highLimit = 0.0F;
  getMaxValueLowerMm(lowLimit);
  getMaxValueUpperMm(highLimit);
  lowLimit = rounded(lowLimit);
  highLimit = rounded(highLimit);
  if (lowLimit > lower) {
    traceLimited("::setMaxTraversingRange( aValueLowerBound = ", lower, lowLimit);
    lower = lowLimit;
  }
  if (highLimit < upper) {
    traceLimited("::setMaxTraversingRange( aValueUpperBound = ", upper, highLimit);
    upper = highLimit;
  }
  // The stroke is held against the actuator's full range, not the requested part. With limits -30
  // and 30, a request of -40 to 20 with stroke 80 is stored as -30 to 20 with stroke 60.
  if (maxStroke > highLimit - lowLimit) {
    traceLimited("::setMaxTraversingRange( aMaxStroke = ", maxStroke, highLimit - lowLimit);
    maxStroke = highLimit - lowLimit;
  }
  // The setters fetch the limits again because they are public and must also hold the range when
  // called on their own.
  setMyMaxStroke(maxStroke);
  setMyMaxTraversingRangeMmLowerBound(lower);
  setMyMaxTraversingRangeMmUpperBound(upper);
  // Set before the send, so that an overriding sendMaxTraversingRange() finds the flag and the new
  // range together. Only setMaxTraversingRangeHasChanged() can clear it.
  myMaxTraversingRangeHasChanged = true;
  sendMaxTraversingRange();
}

// The three setters check against the unrounded limits, so a bound that the
// range check rounded may move once more, to the exact limit.
void CSwcLogicalAxis::setMyMaxStroke(float mm) {
  mm = rounded(mm);
  float lowLimit = 0.0F;
  float highLimit = 0.0F;
  getMaxValueLowerMm(lowLimit);
  getMaxValueUpperMm(highLimit);
  if (highLimit - lowLimit < mm) {
    // Traced before the assignment, since the line has to show the refused stroke next to its
    // limit.
    traceLimited("::setMyMaxStroke( aValue = ", mm, highLimit - lowLimit);
    mm = highLimit - lowLimit;
  }
  myMaxStroke = mm;
}

void CSwcLogicalAxis::setMyMaxTraversingRangeMmLowerBound(float mm) {
  mm = rounded(mm);
  float lowLimit = 0.0F;
  getMaxValueLowerMm(lowLimit);
  if (lowLimit > mm) {
    traceLimited("::setMyMaxTraversingRangeMmLowerBound( aValue = ", mm, lowLimit);
    mm = lowLimit;
  }
  myMaxTraversingRangeMmLowerBound = mm;
}

void CSwcLogicalAxis::setMyMaxTraversingRangeMmUpperBound(float mm) {
  mm = rounded(mm);
  float highLimit = 0.0F;
  getMaxValueUpperMm(highLimit);
  if (highLimit < mm) {
    traceLimited("::setMyMaxTraversingRangeMmUpperBound( aValue = ", mm, highLimit);
    // With an exact limit of 10.006, the range check lets 10.01 pass because it rounds the limit
    // as well; here 10.01 is too high and 10.006 is stored.
    mm = highLimit;
  }
  myMaxTraversingRangeMmUpperBound = mm;
}

void CSwcLogicalAxis::clampToMaxValueRange(float& value, CSwcLogicalAxis* axis) {
  if (axis == nullptr) return;
  // A limit the axis does not know (its actuator published no state yet)
  // leaves the value as it is.
  float lowLimit = value;
  float highLimit = value;
  axis->getMaxValueLowerMm(lowLimit);
  axis->getMaxValueUpperMm(highLimit);
  // For limits -5 and 8, a value of 12 becomes 8 and -7 becomes -5. If the upper limit is not
  // answered it is still 12, so 12 stays.
  if (lowLimit > value) {
    value = lowLimit;
  } else if (value > highLimit) {
    value = highLimit;
  }
}

}  // namespace SWC
