/*
 * Gives the sewing controller one place to reach the sewing processor and to read, convert and
 * publish its parameters. The processor pointer is set once through `setUniversalSewingProcessor`
 * and shared by the functions here. Readers tolerate a missing processor and give -1, false, an
 * empty handle or a default, while rewinding, processing and the range setters assert that it is
 * set. Parameter values pass through `hasValue` before they are read. The token functions work on
 * comma-separated lists by substring search, and `publishMachineRanges` at the end carries the
 * worker's axis limits into the processor.
 */
#include "sewing/controller/swc/swc_helper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_sewing_worker.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kSwcHelperSource = "swc/defaultconfig/cswchelper";

// Returns a reference to the pointer itself, so the setter and the getter work on the same
// variable. The pointer is null until the setter has run, and the object behind it is not owned:
// nothing here deletes it.
USPI::IUniversalSewingProcessor*& processorReference() {
  static USPI::IUniversalSewingProcessor* processor = nullptr;
  return processor;
}

// The value of a parameter that has one (see `hasValue`).
const PARI::CVariant& valueOf(const PARI::TParameterConstPtr& parameter) {
  // Dereferences without a check, so `hasValue` must have returned true for the same parameter
  // first.
  return *parameter->getValue(PARI::TEMP, true);
}


// The tokens of a comma-separated list.
std::vector<std::string> tokensOf(const std::string& list) {
  // The result holds at least one token, even for an empty list, which gives one empty token;
  // `selectTokensNotContaining` relies on that. Empty places are kept: "a,,b" gives "a", "" and
  // "b", and "a," gives "a" and "".
  std::vector<std::string> tokens;
  std::size_t position = 0;
  while (true) {
    std::string token;
    const std::size_t separator = nextToken(position, ',', list, token);
    tokens.push_back(std::move(token));
    if (separator == std::string::npos) return tokens;
    position = separator + 1;
  }
}

template <class Keep>
std::string joinTokens(const std::vector<std::string>& tokens, Keep keep) {
  // The `first` flag decides about the comma instead of `out.empty()`, because a kept token may
  // itself be empty: the tokens "" and "b" must give ",b", not "b".
  std::string out;
  bool first = true;
  for (const std::string& token : tokens) {
    if (!keep(token)) continue;
    if (!first) out += ",";
    out += token;
    first = false;
  }
  return out;
}

// A numeric value as the parameter type of the given value (long or float).
PARI::CVariant* numberLike(double value, const PARI::CVariant& model) {
  // The number is narrowed to float before it is stored under the model's type. The result is a
  // new heap object, which the callers here hand straight to a setter of a parameter.
  return new PARI::CVariant(static_cast<float>(value), model.getType());
}

// Publishes the range of a machine parameter; traces the closing text on
// failure.
void setControlLinkRange(std::int32_t id, float min, float max, const char* failure) {
  // The range travels in the minimum and maximum of a temporary parameter whose own value is 0. A
  // refusal by the processor is only traced, so the caller does not learn of it.
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  TCSI::assertThat(processor != nullptr, kSwcHelperSource);
  const PARI::TParameterPtr range(new PARI::CParameter(id, new PARI::CVariant(0.0F),
                                                      new PARI::CVariant(min),
                                                      new PARI::CVariant(max)));
  if (!processor->setParameter(range, nullptr, true, true, false)) {
    traceLine(TCSI::eTraceWarning, std::string("setControlLinkRange( ") + range->getName() + failure);
  }
}

// The processor's current position, -1 where it reports none.
struct SIndexes {
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
};
SIndexes currentIndexes() {
  // The members start at -1 and `getCurrentElementIndexes` writes -1 again before it asks, so the
  // result is defined without a processor too.
  SIndexes at;
  getCurrentElementIndexes(&at.pattern, &at.segment, &at.action);
  return at;
}

// Begins with a closing bracket because it completes the trace text "setControlLinkRange( " plus
// the parameter's name.
constexpr const char* kFailedReturned = " )  failed  ControlLink returned false";

}  // namespace

// ---- the processor reference and element indexes ----

void setUniversalSewingProcessor(USPI::IUniversalSewingProcessor* processor) {
  processorReference() = processor;
}

USPI::IUniversalSewingProcessor* getUniversalSewingProcessor() { return processorReference(); }

// All three outputs are written first, so a caller never sees stale indexes when no processor is
// set. The pointers must not be null; a caller that needs fewer indexes passes a dummy, as
// `getCurrentPatternAndSegment` does.
void getCurrentElementIndexes(std::int32_t* pattern, std::int32_t* segment, std::int32_t* action) {
  *pattern = -1;
  *segment = -1;
  *action = -1;
  if (USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor()) {
    processor->getCurrentPosition(*pattern, *segment, *action);
  }
}

void getCurrentPatternAndSegment(std::int32_t* pattern, std::int32_t* segment) {
  std::int32_t action = -1;
  getCurrentElementIndexes(pattern, segment, &action);
}

std::int32_t getCurrentPatternIndex() { return currentIndexes().pattern; }
std::int32_t getCurrentSegmentIndex() { return currentIndexes().segment; }
std::int32_t getCurrentActionIndex() { return currentIndexes().action; }

void getCurrentPositionText(std::string& text) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  // Without a processor the text keeps what the caller had in it.
  if (processor == nullptr) return;
  const SIndexes at = currentIndexes();
  processor->getPositionText(text, at.pattern, at.segment, at.action);
}

// Without a processor the result is false and the counts are not written, so callers should
// initialise them, as `aggregateOverElements` does.
bool getElementCounts(std::int32_t* patterns, std::int32_t* segments, std::int32_t* actions) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  return processor != nullptr && processor->getCurrentChildCounts(*patterns, *segments, *actions);
}

// Returns `out` itself. Without a processor it keeps its former parameter, so a caller that must
// tell the cases apart passes an empty handle.
PARI::TParameterPtr& getParameterAtPosition(PARI::TParameterPtr& out, std::int32_t pattern,
                                            std::int32_t segment, std::int32_t action,
                                            std::int32_t id) {
  if (USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor()) {
    out = processor->getParameterAtPosition(pattern, segment, action, id);
  }
  return out;
}

bool currentPatternHasSewingModeParameter() {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  return processor != nullptr && processor->patternHasSewingModeParameter(getCurrentPatternIndex());
}

bool isActionSelected() {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  // An index of -1 means that no action is current, while 0 is the first action and counts as
  // selected.
  return processor != nullptr && processor->isCombinationReady() && getCurrentActionIndex() >= 0;
}

bool isSecondActionOfFirstSegment() {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  return processor != nullptr && processor->isSecondActionOfFirstSegment();
}

void rewindProcessor(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  TCSI::assertThat(processor != nullptr, kSwcHelperSource);
  processor->rewind(pattern, segment, action, flag);
  traceLine(TCSI::eTraceInfo, "CProcessor::rewind( " + std::to_string(pattern) + ", " +
                                  std::to_string(segment) + ", " + std::to_string(action) + " )");
}

// Post-processing is requested after the processor has run, whatever result it returned. A null
// stitch manager is allowed and just drops the request.
std::int32_t processWithPostProcessing(bool postProcess, CStitchManager* stitchManager) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  TCSI::assertThat(processor != nullptr, kSwcHelperSource);
  const std::int32_t result = processor->process(false);
  traceLine(TCSI::eTraceInfo, "CProcessor::process()");
  if (postProcess && stitchManager != nullptr) stitchManager->requestPostProcessing();
  return result;
}

// ---- parameter readings ----

bool hasValue(const PARI::TParameterConstPtr& parameter) {
  // Tells apart no parameter and a parameter without a value only internally: both give false. The
  // null handle is tested first because the second test dereferences it.
  return !parameter.isNull() && !parameter->isValueNull(PARI::TEMP, true);
}

// The indexes -1, -1, -1 name no particular pattern, segment or action. Without a processor the
// handle is empty, which `hasValue`, `boolOf` and `longOf` accept.
PARI::TParameterConstPtr readLink(std::int32_t id) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  return processor == nullptr ? PARI::TParameterConstPtr() : processor->getParameter(id, -1, -1, -1, false);
}

// Works like `readLink` but asks for the processor's state output parameter.
PARI::TParameterConstPtr readOutput(std::int32_t id) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  return processor == nullptr ? PARI::TParameterConstPtr()
                              : PARI::TParameterConstPtr(processor->getStateOutputParameter(id, -1, -1, -1));
}

bool boolOf(const PARI::TParameterConstPtr& parameter) {
  // A missing parameter or value reads as false; a caller that must distinguish this from a stored
  // false has to ask `hasValue` itself.
  return hasValue(parameter) && parameter->getValue(PARI::TEMP, true)->getBool();
}

std::int32_t longOf(const PARI::TParameterConstPtr& parameter, std::int32_t fallback) {
  return hasValue(parameter) ? parameter->getValue(PARI::TEMP, true)->getLong() : fallback;
}

std::string getParameterText(const PARI::TParameterConstPtr& parameter) {
  // A value that is not a string gives an empty text instead of being converted.
  if (!hasValue(parameter) || !valueOf(parameter).isString()) return {};
  return valueOf(parameter).getString();
}

bool isScalingRestrictionIgnored() {
  const PARI::TParameterConstPtr ignored =
      PARI::getLastParameterChanged(PARI::SEW_IGNORE_SCALING_RESTRICTION);
  return hasValue(ignored) && valueOf(ignored).getBool();
}

bool isNonFamilyPresserFoot() {
  const PARI::TParameterConstPtr foot = PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_NAME);
  // With no foot name published the answer is false, so an unknown foot is not treated as a
  // non-family one. The search is case-sensitive and takes "FAMILY" anywhere in the name.
  return hasValue(foot) && !containsText("FAMILY", getParameterText(foot));
}

bool isLmsPresserFootSuitable() {
  const PARI::TParameterConstPtr published =
      PARI::getLastParameterChanged(PARI::SEW_PRESSER_FOOT_LMS_NAME);
  // "3A" stands in when no foot name has been published. The name is then looked for as a
  // substring, first in the recommended foot and then in the alternatives; a hit in either is
  // enough.
  const std::string foot = hasValue(published) ? getParameterText(published) : std::string("3A");
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr) return false;
  const PARI::TParameterConstPtr recommended =
      processor->getParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, -1, -1, -1, false);
  if (hasValue(recommended) && containsText(foot, getParameterText(recommended))) return true;
  const PARI::TParameterConstPtr alternatives =
      processor->getStateOutputParameter(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, -1, -1, -1);
  return hasValue(alternatives) && containsText(foot, getParameterText(alternatives));
}

// True means that the parameter has a value, not that both limits were written. A limit that is
// missing or not numeric leaves the caller's number in place, so `min` and `max` should be set
// before the call.
bool getParameterRange(double* min, double* max, std::int32_t id) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr) return false;
  const PARI::TParameterConstPtr range = processor->getParameter(id, -1, -1, -1, false);
  if (!hasValue(range)) return false;
  if (const PARI::CVariant* low = range->getMin(); low != nullptr && low->isNumeric()) {
    *min = low->getDouble();
  }
  if (const PARI::CVariant* high = range->getMax(); high != nullptr && high->isNumeric()) {
    *max = high->getDouble();
  }
  return true;
}

bool getMachineRangeX(double* min, double* max) {
  return getParameterRange(min, max, PARI::SEW_MACHINE_RANGE_X);
}

float getPresserFootPressure(PARI::TParameterConstPtr& parameterOut) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr) return 0.5F;
  const PARI::TParameterConstPtr dedicated =
      processor->getParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, -1, -1, -1, false);
  // The USER layer decides whether the dedicated pressure counts at all. The number itself is read
  // through `valueOf`, which asks for the TEMP layer, so it need not be the USER value.
  if (hasValue(dedicated) && dedicated->hasLayerValue(PARI::USER) && valueOf(dedicated).isNumeric()) {
    parameterOut = dedicated;
    return valueOf(dedicated).getFloat();
  }
  const PARI::TParameterConstPtr pressure =
      processor->getParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, -1, -1, -1, false);
  if (hasValue(pressure) && valueOf(pressure).isNumeric()) {
    parameterOut = pressure;
    return valueOf(pressure).getFloat();
  }
  return 0.5F;
}

// ---- conversions and arithmetic ----

PARI::TParameterPtr& relative2Abslolut(PARI::TParameterPtr& out,
                                       const PARI::TParameterConstPtr& absoluteParameter,
                                       const PARI::TParameterConstPtr& relativeParameter,
                                       bool onlyOwnTemp) {
  if (absoluteParameter.isNull()) {
    out = PARI::TParameterPtr();
    return out;
  }
  // Adding makes sense only between two values of the same parameter; a differing id is traced
  // with both names and then asserted.
  if (!relativeParameter.isNull() && absoluteParameter->getId() != relativeParameter->getId()) {
    traceLine(TCSI::eTraceError, std::string("ParamId missmatch in  relative2Abslolut( ") +
                                     absoluteParameter->getName() + " , " +
                                     relativeParameter->getName() + " ) ");
    TCSI::assertionFailed(kSwcHelperSource, __LINE__);
  }
  // The result is a clone, so the absolute parameter stays unchanged. If either value is missing
  // or not numeric, the clone is returned without any addition.
  out = PARI::TParameterPtr(PARI::CParameter::clone(absoluteParameter.get()));
  if (!hasValue(absoluteParameter) || !hasValue(relativeParameter)) return out;
  const PARI::CVariant& absolute = valueOf(absoluteParameter);
  const PARI::CVariant& relative = valueOf(relativeParameter);
  if (!absolute.isNumeric() || !relative.isNumeric()) return out;
  double base = absolute.getFloat();
  // With `onlyOwnTemp` the base is the TEMP layer's own number, or 0 if it has none. With a USER
  // value of 3, no TEMP value and a relative value of 0.5, the sum is 0.5 here and 3.5 without the
  // flag.
  if (onlyOwnTemp) {
    const PARI::CVariant* own = absoluteParameter->getValue(PARI::TEMP, false);
    base = own != nullptr && own->isNumeric() ? own->getFloat() : 0.0;
  }
  double sum = base + relative.getFloat();
  // Limits the sum to the clone's range: 4.5 plus 1.0 with a maximum of 5 gives 5. The minimum is
  // applied last and so wins if the limits cross. A missing or non-numeric limit does not
  // restrict.
  if (const PARI::CVariant* max = out->getMax(); max != nullptr && max->isNumeric() && sum > max->getFloat()) {
    sum = max->getFloat();
  }
  if (const PARI::CVariant* min = out->getMin(); min != nullptr && min->isNumeric() && sum < min->getFloat()) {
    sum = min->getFloat();
  }
  // The new value takes the type of the absolute one. `absolute` refers into the source parameter,
  // not into the clone, so setting the clone's TEMP layer does not disturb it.
  out->setTemp(numberLike(sum, absolute));
  return out;
}

// Replaces the handle's parameter by a clone whose range and TEMP value span the patterns of the
// combination. The parameter it pointed to before is not modified, so other holders of it see no
// change.
void aggregateOverElements(PARI::TParameterPtr& parameter) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (parameter.isNull() || processor == nullptr) return;
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  getElementCounts(&patterns, &segments, &actions);
  // All three start at 0, so the resulting minimum is at most 0 and the value and maximum are at
  // least 0. Pattern minima of -3.5 and 2 give -3.5, minima of 1 and 2 give 0, and without
  // patterns everything is 0.
  float smallestMin = 0.0F;
  float largestValue = 0.0F;
  float largestMax = 0.0F;
  for (std::int32_t i = 0; i < patterns; ++i) {
    const PARI::TParameterConstPtr element = processor->getParameter(parameter->getId(), i, -1, -1, false);
    // A pattern without a numeric value is skipped entirely, including its limits.
    if (!hasValue(element) || !valueOf(element).isNumeric()) continue;
    if (const PARI::CVariant* min = element->getMin(); min != nullptr && min->isNumeric()) {
      float rounded = min->getFloat();
      helpers::roundToMultipleF(rounded, 0.01F);
      smallestMin = std::min(smallestMin, rounded);
    }
    if (const PARI::CVariant* max = element->getMax(); max != nullptr && max->isNumeric()) {
      float rounded = max->getFloat();
      helpers::roundToMultipleF(rounded, 0.01F);
      largestMax = std::max(largestMax, rounded);
    }
    float value = valueOf(element).getFloat();
    // Values are rounded to 0.001 here and limits to 0.01 above; the result is brought to 0.01
    // only after the loop, so the largest value is chosen at the finer step.
    helpers::roundToMultipleF(value, 0.001F);
    largestValue = std::max(largestValue, value);
  }
  helpers::roundToMultipleF(smallestMin, 0.01F);
  helpers::roundToMultipleF(largestValue, 0.01F);
  helpers::roundToMultipleF(largestMax, 0.01F);
  const PARI::TParameterPtr copy(PARI::CParameter::clone(parameter.get()));
  copy->setMinOverride(new PARI::CVariant(smallestMin));
  copy->setMaxOverride(new PARI::CVariant(largestMax));
  copy->setTemp(new PARI::CVariant(largestValue));
  parameter = copy;
}

void quantizeParameter(const PARI::TParameterPtr& parameter, std::int32_t stepsPerUnit) {
  TCSI::assertThat(stepsPerUnit > 0, kSwcHelperSource);
  // Turns steps per unit into a step width: 4 steps give 0.25, to which `quantizeParameterToStep`
  // then rounds.
  const double step = 1.0F / static_cast<float>(stepsPerUnit);
  quantizeParameterToStep(parameter, &step);
}

// Changes the given parameter in place: its limits and each numeric layer it has are moved to the
// nearest multiple of the step. The step must be positive, since values are divided by it; a null
// parameter is ignored.
void quantizeParameterToStep(const PARI::TParameterPtr& parameter, const double* step) {
  TCSI::assertThat(step != nullptr && *step > 0.0, kSwcHelperSource);
  if (parameter.isNull()) return;
  // Counts whole steps and multiplies back: 1.13 with a step of 0.25 is 4.52 steps, rounded to 5,
  // which gives 1.25. The value keeps its type.
  const auto q = [&](const PARI::CVariant& value) {
    return numberLike(roundHalfAwayFromZero(value.getDouble() / *step) * *step, value);
  };
  const PARI::CVariant* min = parameter->getMin();
  const PARI::CVariant* max = parameter->getMax();
  // The limits are changed only as a pair. Both new values are computed before either override is
  // set, so neither old limit is read after the parameter has changed.
  if (min != nullptr && max != nullptr && min->isNumeric() && max->isNumeric()) {
    PARI::CVariant* quantizedMin = q(*min);
    PARI::CVariant* quantizedMax = q(*max);
    parameter->setMinOverride(quantizedMin);
    parameter->setMaxOverride(quantizedMax);
  }
  // Yields a layer's value only if that layer holds a numeric one. Layers without a value stay
  // without one; quantizing must not create them.
  const auto numericLayer = [&](std::int32_t layer) -> const PARI::CVariant* {
    if (!parameter->hasLayerValue(layer)) return nullptr;
    const PARI::CVariant* value = parameter->getValue(layer, false);
    return value != nullptr && value->isNumeric() ? value : nullptr;
  };
  if (const PARI::CVariant* temp = numericLayer(PARI::TEMP)) parameter->setTemp(q(*temp));
  if (const PARI::CVariant* user = numericLayer(PARI::USER)) parameter->setUser(q(*user));
  if (const PARI::CVariant* given = numericLayer(PARI::DEFAULT)) parameter->setDefault(q(*given));
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. NaN gives 0.
std::int32_t roundHalfAwayFromZero(double x) {
  if (std::isnan(x)) return 0;
  const double rounded = x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
  // Saturates at the 32-bit limits, because converting a double outside the range of the integer
  // type is undefined behaviour in C++.
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
}

double getPi() { return helpers::getPi(); }

double getHypotenuse(double a, double b) {
  const double x = std::fabs(a);
  const double y = std::fabs(b);
  return std::sqrt(x * x + y * y);
}

// Maps linearly and in place, and returns the same pointer. With 0 to 10 mapped to 1 to 3, the
// value 5 becomes 2. Nothing is clamped: 20 becomes 5. `min1` and `max1` must differ, as their
// difference is the divisor.
float* mapRange(float min1, float max1, float min2, float max2, float* value) {
  const float offset = *value - min1;
  const float scale = (max2 - min2) / (max1 - min1);
  *value = min2 + offset * scale;
  return value;
}

float* mapRangeByVariants(const PARI::CVariant* min1, const PARI::CVariant* max1,
                          const PARI::CVariant* min2, const PARI::CVariant* max2, float* value) {
  // A null limit gives a null result and leaves the value unchanged, so callers can tell it from a
  // completed mapping.
  if (min1 == nullptr || max1 == nullptr || min2 == nullptr || max2 == nullptr) return nullptr;
  const auto pair = [](const PARI::CVariant& low, const PARI::CVariant& high) {
    if (low.isNumeric() && high.isNumeric()) return std::pair{low.getFloat(), high.getFloat()};
    // One non-numeric limit replaces the whole pair by 0 to 1. A value of 0.25 from such a range,
    // mapped to 2 to 6, becomes 3.
    return std::pair{0.0F, 1.0F};
  };
  const auto [from1, to1] = pair(*min1, *max1);
  const auto [from2, to2] = pair(*min2, *max2);
  return mapRange(from1, to1, from2, to2, value);
}

// ---- token lists ----

bool containsText(const std::string& part, const std::string& text) {
  // The part comes first and the text to search second; swapping them compiles but reverses the
  // question.
  return text.find(part) != std::string::npos;
}

// Appends to `token` without clearing it, so pass an empty string for each token. Returns the
// index of the separator found, or npos after the last token. For "1A,3B", position 0 gives "1A"
// and returns 2; position 3 gives "3B" and returns npos.
std::size_t nextToken(std::size_t position, char separator, const std::string& text,
                      std::string& token) {
  if (position >= text.size()) return std::string::npos;
  const std::size_t end = text.find(separator, position);
  token.append(text, position, end == std::string::npos ? std::string::npos : end - position);
  return end;
}

void selectTokensContaining(const std::string& part, const std::string& list, std::string& out) {
  out = joinTokens(tokensOf(list), [&](const std::string& token) { return containsText(part, token); });
}

// Keeps the tokens without the part. If every token contains it, the last token is given instead
// and the result is false: without "3", the list "3A,3B" gives "3B" and false; without "A" it
// gives "3B" and true.
bool selectTokensNotContaining(const std::string& part, const std::string& list, std::string& out) {
  const std::vector<std::string> tokens = tokensOf(list);
  out = joinTokens(tokens, [&](const std::string& token) { return !containsText(part, token); });
  // Asks the tokens again instead of testing `out` for emptiness, since a kept empty token also
  // leaves `out` empty.
  const bool anyLeft = std::any_of(tokens.begin(), tokens.end(), [&](const std::string& token) {
    return !containsText(part, token);
  });
  if (anyLeft) return true;
  out = tokens.back();
  return false;
}

// Here the search runs the other way round: a token is kept if it occurs in the text. The list
// "1A,3A" with the text "FAMILY 3A" gives "3A".
void selectTokensContainedIn(const std::string& list, const std::string& text, std::string& out) {
  out = joinTokens(tokensOf(list), [&](const std::string& token) { return containsText(token, text); });
}

void selectParameterTokens(std::string& out, const PARI::TParameterConstPtr& parameter,
                           const std::string& text) {
  // A null parameter leaves `out` as it was, while a parameter without a string value is read as
  // an empty list.
  if (parameter.isNull()) return;
  selectTokensContainedIn(getParameterText(parameter), text, out);
}

void selectParameterTokens(std::string& out, const PARI::CParameter* parameter,
                           const std::string& text) {
  selectParameterTokens(out, PARI::TParameterConstPtr(parameter), text);
}

void applyTokenFallback(std::string& out, const PARI::TParameterConstPtr& /*parameter*/,
                        const std::string& fallback, const std::string& override,
                        bool useOverride) {
  // The override wins even over tokens that were found, and also when it is itself empty. The
  // fallback only fills an empty result.
  if (useOverride) {
    out = override;
  } else if (out.empty()) {
    out = fallback;
  }
}

void selectParameterTokensWithFallback(std::string& out, const PARI::TParameterConstPtr& parameter,
                                       const std::string& text, const std::string& fallback,
                                       const std::string& override, bool useOverride) {
  // With a null parameter `out` keeps its former content, so the fallback takes effect only if the
  // caller passed it in empty.
  selectParameterTokens(out, parameter, text);
  applyTokenFallback(out, parameter, fallback, override, useOverride);
}

// ---- machine ranges ----

void setMachineRangeFFX(float min, float max) {
  setControlLinkRange(PARI::SEW_MACHINE_RANGE_FFX, min, max, kFailedReturned);
}
void setMachineRangeX(float min, float max) {
  setControlLinkRange(PARI::SEW_MACHINE_RANGE_X, min, max, kFailedReturned);
}
void setMachineRangeY(float min, float max) {
  setControlLinkRange(PARI::SEW_MACHINE_RANGE_Y, min, max, kFailedReturned);
}
void setMaxStepX(float min, float max) {
  setControlLinkRange(PARI::SEW_MAX_STEP_X, min, max, kFailedReturned);
}
void setMaxStepY(float min, float max) {
  setControlLinkRange(PARI::SEW_MAX_STEP_Y, min, max, " ) FAILED  ControlLink returns false");
}
void setMinStepX(float min, float max) {
  setControlLinkRange(PARI::SEW_MIN_STEP_X, min, max, " ) FAILED  ControlLink returned false");
}
void setMinStepY(float min, float max) {
  setControlLinkRange(PARI::SEW_MIN_STEP_Y, min, max, " ) FAILED  ControlLink returned false");
}

// Publishes the size of one step as value, minimum and maximum alike. A range of -4.5 to 4.5 over
// steps -45 to 45 gives 9 / 90 = 0.1.
void setAxisResolution(float min, float max, std::int32_t minSteps, std::int32_t maxSteps,
                       std::int32_t id) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  TCSI::assertThat(processor != nullptr, kSwcHelperSource);
  // Equal step limits would make the divisor 0. The forced -1 and 1 give two steps, so the
  // resolution becomes half the range.
  if (minSteps == maxSteps) {
    traceLine(TCSI::eTraceWarning, std::string(" invalid Ranges ParamId: ") +
                                       PARI::CParamInfo::getName(id) +
                                       " MinSteps = " + std::to_string(minSteps) +
                                       " MaxSteps = " + std::to_string(maxSteps) +
                                       "  --> forced to -1, 1");
    minSteps = -1;
    maxSteps = 1;
  }
  // Subtracts in 64 bits, since the difference of two 32-bit limits may not fit in 32 bits. The
  // absolute value below keeps the resolution positive when an axis counts downwards.
  const float steps = static_cast<float>(static_cast<std::int64_t>(maxSteps) - minSteps);
  const float resolution = std::fabs((max - min) / steps);
  const PARI::TParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(resolution),
                                                          new PARI::CVariant(resolution),
                                                          new PARI::CVariant(resolution)));
  if (!processor->setControlLinkValue(parameter, nullptr, true, true, false, 2)) {
    traceLine(TCSI::eTraceWarning, std::string("setControlLinkValue( ") + parameter->getName() +
                                       " ) FAILED  ControlLink returns false");
  }
}

void publishMachineRanges(CSwcSewingWorker* worker) {
  // Returns quietly when either side is absent; the setters called below would assert on a missing
  // processor.
  if (getUniversalSewingProcessor() == nullptr || worker == nullptr) return;
  // The eight values of an axis, all 0 unless the worker reports them.
  struct SLimits {
    float mm[4] = {};
    std::int32_t steps[4] = {};
  };
  using TQuery = void (CSwcSewingWorker::*)(float&, float&, float&, float&, std::int32_t&,
                                            std::int32_t&, std::int32_t&, std::int32_t&);
  // Takes the query as a member pointer, so the same code serves each axis. Values the worker does
  // not write stay 0; the equal step limits then lead `setAxisResolution` to its forced -1 and 1,
  // and the resolution is 0.
  const auto limitsOf = [worker](TQuery query) {
    SLimits l;
    (worker->*query)(l.mm[0], l.mm[1], l.mm[2], l.mm[3], l.steps[0], l.steps[1], l.steps[2],
                     l.steps[3]);
    return l;
  };
  using TRange = void (*)(float, float);
  // The outer values 0 and 3 give both the range and the largest step, the inner values 1 and 2
  // the smallest step. Limits of -4.5, -0.1, 0.1 and 4.5 publish -4.5 to 4.5 twice and -0.1 to 0.1
  // as the smallest step.
  const auto publishAxis = [](const SLimits& l, TRange range, TRange minStep, TRange maxStep,
                              std::int32_t resolutionId) {
    range(l.mm[0], l.mm[3]);
    minStep(l.mm[1], l.mm[2]);
    maxStep(l.mm[0], l.mm[3]);
    // The step limits must come from the same places, 0 and 3, as the millimetre limits, or the
    // quotient would not be the size of a step.
    setAxisResolution(l.mm[0], l.mm[3], l.steps[0], l.steps[3], resolutionId);
  };
  publishAxis(limitsOf(&CSwcSewingWorker::getNeedlePositionXLimits), &setMachineRangeX,
              &setMinStepX, &setMaxStepX, PARI::SEW_X_AXIS_RESOLUTION);
  // For this axis just the range is published, without step limits or a resolution, so it does not
  // go through `publishAxis`.
  const SLimits ffx = limitsOf(&CSwcSewingWorker::getFabricFeedXLimits);
  setMachineRangeFFX(ffx.mm[0], ffx.mm[3]);
  publishAxis(limitsOf(&CSwcSewingWorker::getFabricFeedYLimits), &setMachineRangeY,
              &setMinStepY, &setMaxStepY, PARI::SEW_Y_AXIS_RESOLUTION);
}

}  // namespace SWC
