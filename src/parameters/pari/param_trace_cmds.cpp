/*
 * Joins parameter values into one trace line and records a session variable for publishing as a
 * vector parameter. The line command turns both names into text first and then assembles whatever
 * is not empty. The recording has two alternative sources, the variable context's change callback
 * and a cyclic timer, which meet in the same append; execution reads the samples and may empty
 * them. Sampling is stopped before it is started anew and again at destruction.
 */
#include "parameters/pari/param_trace_cmds.h"

#include <vector>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "parameters/pari/param_info.h"
#include "system/tcsi/trace_source.h"

namespace PARI {
namespace {

// A long's factor: truncated toward zero, within the 32-bit range.
std::int64_t wholeFactor(float factor) { return helpers::truncateToInt32(static_cast<double>(factor)); }

}  // namespace

// --- CCmdPARTraceParameter ---

void CCmdPARTraceParameter::describe(SERI::ISerContext& context) {
  describeValue(context, "Level", level);
  describeValue(context, "Text1", text1);
  describeValue(context, "ParamName1", paramName1);
  describeValue(context, "Factor1", factor1);
  describeValue(context, "Text2", text2);
  describeValue(context, "ParamName2", paramName2);
  describeValue(context, "Factor2", factor2);
}

std::string CCmdPARTraceParameter::formatValue(const CVariant& value, float factor) {
  switch (value.getType()) {
    case eVariantBool:
      return value.getBool() ? "true" : "false";
    case eVariantLong:
      // In 64 bits: a product of two 32-bit numbers never overflows there.
      return std::to_string(static_cast<std::int64_t>(value.getLong()) * wholeFactor(factor));
    case eVariantFloat:
      return helpers::formatFixed(static_cast<double>(value.getFloat() * factor), 2);
    default: {
      std::string text;
      return value.toString(text);
    }
  }
}

std::string CCmdPARTraceParameter::valueText(const std::string& name, float factor) {
  if (name == CParamInfo::kUnknownName) return {};
  const std::int32_t id = CParamInfo::getIdByName(name);
  if (id == -1) {
    traceMessage("Invalid Parameter: " + name, TCSI::eTraceError);
    return {};
  }
  const TParameterConstPtr published = getLastParameterChanged(id);
  // Turns away an empty handle as well as a null value, before the dereference below.
  if (!hasParameterValue(published, TEMP, true)) return {};
  return formatValue(*effectiveValueOf(published), factor);
}

void CCmdPARTraceParameter::doExecute() {
  const std::string first = valueText(paramName1, factor1);
  const std::string second = valueText(paramName2, factor2);
  std::string line;
  if (!first.empty()) line = text1 + " " + first;
  // The blank belongs to the second part, so a line without a first value starts with a blank.
  if (second.empty()) {
    if (!text2.empty()) line += " " + text2;
  } else {
    line += " " + text2 + " " + second;
  }
  showLine(line);
}

// --- CCmdPARVariableToTraceParameter ---

CCmdPARVariableToTraceParameter::~CCmdPARVariableToTraceParameter() { stopSampling(); }

void CCmdPARVariableToTraceParameter::describe(SERI::ISerContext& context) {
  describeName(context);
  describeValue(context, "Variable", variable);
  describeValue(context, "Size", size);
  describeValue(context, "SampleTimeMs", sampleTimeMs);
}

void CCmdPARVariableToTraceParameter::onPrepare() { setThread(getSession()->getThread()); }

void CCmdPARVariableToTraceParameter::onInitialize() {
  // A script initialised again samples on; its timer must not be armed twice.
  stopSampling();
  variables_ = getVariableContext(true);
  if (sampleTimeMs <= 0) {
    variables_->addChangedCB(this);
  } else {
    startCyclic(static_cast<std::uint32_t>(sampleTimeMs));
  }
}

// Ends both sources without asking which one ran. The samples stay, so a script initialised again
// continues its recording.
void CCmdPARVariableToTraceParameter::stopSampling() {
  stop();
  if (variables_ != nullptr) variables_->removeChangedCB(this);
  variables_ = nullptr;
}

void CCmdPARVariableToTraceParameter::onVariableChanged(const std::string& name, double value) {
  if (name == variable) addSample(value);
}

void CCmdPARVariableToTraceParameter::onTimeout(MSGI::CMsgTimer& /*message*/) {
  double value = 0.0;
  // A missing variable still yields a sample, which keeps the recording at one entry per tick.
  if (variables_ != nullptr && !variables_->getValue(variable, value)) value = 0.0;
  addSample(value);
}

void CCmdPARVariableToTraceParameter::addSample(double value) {
  samples_.push_back(value);
  // One value comes in per call, so one removal restores the bound: with "Size" 3, the samples 1,
  // 2, 3, 4 leave 2, 3, 4.
  if (size > 0 && samples_.size() > static_cast<std::size_t>(size)) samples_.pop_front();
}

void CCmdPARVariableToTraceParameter::doExecute() {
  bool published = false;
  if (paramId_ == -1) {
    reportInvalidName();
  } else if (CParamInfo::getType(paramId_) == eVariantDoubleVector) {
    const std::vector<double> values(samples_.begin(), samples_.end());
    send(makeParameter(paramId_, new CVariant(values)));
    published = true;
  } else {
    traceMessage("Not a VECT_DOUBLE Parameter: " + paramName_, TCSI::eTraceError);
  }
  // Also emptied when nothing could be published, so the next execution starts with samples taken
  // after this one.
  if (size < 0) samples_.clear();
  if (published) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

}  // namespace PARI
