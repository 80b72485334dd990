/*
 * Gives in and out operations their common tools: writing a parameter to the processor as a
 * control link, fitting values to what the axes or the screen can resolve, choosing the presser
 * foot to recommend, and passing stitch and snapshot updates on to the controller. Values come in
 * from the processor, from the parameters last published and from the axis server; results go to
 * the processor, back through the caller's pointer, or out through the controller's publishing.
 * The only state kept between calls is the list of written copies, one for each parameter id.
 */
#include "sewing/execution/swc/swc_in_out_operation.h"

#include <algorithm>

#include <atomic>
#include <cmath>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

// The limits of a length fitted to the stitch length when its limits have
// none (or a negative minimum).
constexpr float kNoMinimum = 0.0F;
constexpr float kNoMaximum = 10000.0F;
// The needle or stitch plate that only one foot fits, and that foot.
constexpr const char* kPunch = "PUNCH";
constexpr const char* kPunchRecommendation = "45";
// The mark of the feet made for the dual feed.
constexpr const char* kDualFeedMark = "D";
// The width to which the parameter's name is padded in a notification line.
constexpr std::size_t kNotificationNameWidth = 25;

// The text last published for the id; the fallback when none was.
std::string publishedText(std::int32_t id, const char* fallback) {
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(id);
  return hasValue(published) ? getParameterText(published) : std::string(fallback);
}

// A numeric value as a float; the fallback for none or another type.
float floatOr(const PARI::CVariant* value, float fallback) {
  return value != nullptr && value->isNumeric() ? value->getFloat() : fallback;
}

// A bool counts as a number here; no value and any other type both print as 0.
std::string integerText(const PARI::CVariant* value) {
  return std::to_string(value != nullptr && (value->isNumeric() || value->isBool()) ? value->getLong() : 0);
}

// An axis's range in steps and in millimetres.
struct SAxisRange {
  std::int32_t lowerSteps = 0;
  std::int32_t upperSteps = 0;
  float lowerMm = 0.0F;
  float upperMm = 0.0F;
  // Not the lower end of the axis but the smallest value its upper limit can take; the screen
  // scale of Y measures its span from here.
  float minimumUpperMm = 0.0F;
};

// Collects the limits in one go. Without an axis all fields stay 0, which gives step counts of 0
// and spans of 0 mm, and the snapping functions then leave the parameter alone.
SAxisRange rangeOf(CSwcLogicalAxis* axis) {
  SAxisRange range;
  if (axis == nullptr) return range;
  axis->getMaxValueLowerSteps(range.lowerSteps);
  axis->getMaxValueLowerMm(range.lowerMm);
  axis->getMaxValueUpperSteps(range.upperSteps);
  axis->getMaxValueUpperMm(range.upperMm);
  axis->getMinValueUpperMm(range.minimumUpperMm);
  return range;
}

// The value and limits become multiples of the resolution; a resolution not
// above 0 (or none at all, from an empty range) leaves them as they are.
void snapToResolution(const PARI::TParameterPtr& parameter, double resolution) {
  // Written as a negated comparison so that NaN is turned away too. A span of 0 mm makes the
  // screen scale resolution infinite, which the second test catches.
  if (!(resolution > 0.0) || !std::isfinite(resolution)) return;
  quantizeParameterToStep(parameter, &resolution);
}

// The same with the resolution 1 / steps; nothing for a count not above 0.
void snapToStepCount(const PARI::TParameterPtr& parameter, std::int32_t steps) {
  if (steps <= 0) return;
  quantizeParameter(parameter, steps);
}

// 1 / (range / GUI resolution), the resolution of a scale on the screen.
double guiScaleResolution(float rangeMm, float guiResolution) {
  // A span of 9 mm and a screen resolution of 0.5 mm give 1 / 18, about 0.056. A screen resolution
  // of 0 ends up as 0 and is ignored by the snapping.
  return 1.0 / (static_cast<double>(rangeMm) / static_cast<double>(guiResolution));
}

}  // namespace

// The counter is shared by all recordings in the process, so calls noted in different ones can be
// put into a single order. It is atomic, so threads never get the same number; the first number is
// 1.
std::uint64_t nextOperationCallSequence() {
  static std::atomic<std::uint64_t> sequence{0};
  return ++sequence;
}

void COperationRecording::record(const char* operation, std::int32_t id) {
  myCalls.push_back(COperationCall{operation, id, nextOperationCallSequence()});
}

CSwcInOutOperation::CSwcInOutOperation(ISewingController* controller, const char* source)
    : itsISewingController(controller) {
  TCSI::assertThat(controller != nullptr, source);
}

CSwcInOutOperation::~CSwcInOutOperation() = default;

// Passes a copy and not the caller's object to the processor, for the current element, since no
// scope is given. A failed write is only traced; the caller gets no answer.
void CSwcInOutOperation::writeControlLink(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || parameter.isNull()) return;
  // Held here for the call: the processor's observers may write again.
  const PARI::TParameterPtr written = writtenCopyOf(parameter);
  if (processor->setControlLinkValue(written, nullptr, true, true, false, PARI::TEMP)) return;
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  traceLine(TCSI::eTraceInfo, std::string("setControlLinkValue(aParameter)   Parameter: ") +
                                  parameter->getName() + " failed");
}

// Keeps one copy for each id, so that writing an unchanged value again needs no new object.
PARI::TParameterPtr CSwcInOutOperation::writtenCopyOf(const PARI::TParameterConstPtr& parameter) {
  const std::int32_t id = parameter->getId();
  auto kept = std::find_if(myWrittenCopies.begin(), myWrittenCopies.end(),
                           [id](const PARI::TParameterPtr& copy) { return copy->getId() == id; });
  // One the processor still holds, or changed, is not written again.
  if (kept != myWrittenCopies.end() && (*kept)->getRefCount() == 1 && (*kept)->isSameAs(*parameter)) return *kept;
  PARI::TParameterPtr copy(PARI::CParameter::clone(parameter.get()));
  if (kept == myWrittenCopies.end()) {
    myWrittenCopies.push_back(copy);
  } else {
    *kept = copy;
  }
  return copy;
}

// Without a veto the change is allowed. With one, combination mode refuses it, and otherwise the
// published needle bar range decides; a range that is missing or is not a list of doubles does not
// stand in the way.
bool CSwcInOutOperation::isGeometryChangeAllowed() {
  const bool vetoed = itsISewingController->isUpdateInWindowVetoed();
  if (itsISewingController->isCombinationMode() && vetoed) return false;
  if (!vetoed) return true;
  const PARI::TParameterConstPtr range =
      PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
  if (!hasValue(range)) return true;
  const PARI::CVariant* const list = range->getValue(PARI::TEMP, true);
  if (!list->isDoubleVector()) return true;
  const std::size_t entries = list->getDoubleVector().size();
  // One or two entries allow the change; an empty list or, say, one of four entries refuses it.
  return entries != 0 && entries <= 2;
}

void CSwcInOutOperation::resetNeedleBarRangeCorrection() {
  // While the veto lasts the flag keeps its value, so a correction already made is not forgotten
  // in between.
  if (!itsISewingController->isUpdateInWindowVetoed()) itsISewingController->setNeedleBarRangeFitted(false);
}

// Changes the parameter in place, for three ids only. In each case the machine's resolution takes
// precedence and the screen's is used only when the former is switched off in the configuration.
void CSwcInOutOperation::fitParameterToResolution(const PARI::TParameterPtr& parameter) {
  if (getUniversalSewingProcessor() == nullptr || parameter.isNull()) return;
  const CSwcConfiguration* const configuration = itsISewingController->getItsCSwcConfiguration();
  if (configuration == nullptr) return;
  CSwcAxisServer* const server = CSwcAxisServer::getInstance();
  switch (parameter->getId()) {
    case PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH:
      if (configuration->getFitCuttingSpaceWidthToResolution()) {
        // The resolution is millimetres per step: an axis from -4.5 to 4.5 mm with 180 steps gives
        // 9 / 180 = 0.05 mm. Without a positive step count the width stays as it is; the screen
        // resolution does not step in.
        const SAxisRange needle = rangeOf(server->getNeedlePositionX());
        const std::int32_t steps = needle.upperSteps - needle.lowerSteps;
        if (steps > 0) {
          snapToResolution(parameter,
                           static_cast<double>((needle.upperMm - needle.lowerMm) / static_cast<float>(steps)));
        }
      } else if (configuration->getFitCuttingSpaceWidthToGUIResolution()) {
        snapToResolution(parameter, static_cast<double>(configuration->getCuttingSpaceWidthGUIResolution()));
      }
      break;
    case PARI::SEW_SCALE_X: {
      const SAxisRange needle = rangeOf(server->getNeedlePositionX());
      if (configuration->getFitScaleXToResolution()) {
        // A scale has no unit, so the fraction of the full span that one step makes up is used:
        // 180 steps give multiples of 1 / 180.
        snapToStepCount(parameter, needle.upperSteps - needle.lowerSteps);
      } else if (configuration->getFitScaleXToGUIResolution()) {
        snapToResolution(parameter, guiScaleResolution(needle.upperMm - needle.lowerMm,
                                                       configuration->getScaleXGUIResolution()));
      }
      break;
    }
    case PARI::SEW_SCALE_Y: {
      const SAxisRange feed = rangeOf(server->getFabricFeedY());
      if (configuration->getFitScaleYToResolution()) {
        // Unlike X, the step count is the upper limit alone, without subtracting the lower one.
        snapToStepCount(parameter, feed.upperSteps);
      } else if (configuration->getFitScaleYToGUIResolution()) {
        snapToResolution(parameter, guiScaleResolution(feed.upperMm - feed.minimumUpperMm,
                                                       configuration->getScaleYGUIResolution()));
      }
      break;
    }
    default:
      break;
  }
}

// Replaces the target with a new parameter that carries the id and limits of `limits`. Other
// holders of the old object do not see the change.
void CSwcInOutOperation::fitToStitchLengthMultiple(PARI::TParameterPtr& target,
                                                   const PARI::TParameterConstPtr& limits,
                                                   float stitchLength) {
  if (!hasValue(target) || !hasValue(limits)) return;
  // No multiple of a length that is not above 0.
  if (!(stitchLength > 0.0F)) return;
  float minimum = floatOr(limits->getMin(), kNoMinimum);
  if (minimum < 0.0F) minimum = kNoMinimum;
  const float maximum = floatOr(limits->getMax(), kNoMaximum);
  const float wanted = floatOr(target->getValue(PARI::TEMP, true), 0.0F);
  // Adding half a length before cutting off rounds to the nearest multiple. With a length of 2.5,
  // a wanted 6.0 gives trunc(2.9) = 2 and so 5.0, while 6.5 gives trunc(3.1) = 3 and so 7.5.
  float value = stitchLength * std::trunc((wanted + stitchLength / 2.0F) / stitchLength);
  // The limits win over the multiple: 7.5 with a maximum of 7.0 becomes 7.0. The minimum is
  // applied last and so wins over a smaller maximum.
  if (maximum < value) value = maximum;
  target = PARI::TParameterPtr(new PARI::CParameter(limits->getId(),
                                                    new PARI::CVariant(value < minimum ? minimum : value),
                                                    new PARI::CVariant(minimum), new PARI::CVariant(maximum)));
}

// Works from the most binding source to the least: the punch tool, sideways motion, a
// recommendation common to the patterns, then the element's own. The result is narrowed by the
// dual feed state and published.
void CSwcInOutOperation::updatePresserFootRecommendation() {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  std::string recommendation;
  if (publishedText(PARI::VYX_NEEDLE_NAME, "") == kPunch ||
      publishedText(PARI::VYX_STITCH_PLATE_NAME, "") == kPunch) {
    // The one foot that fits is set directly; neither the available feet nor the dual feed filter
    // can change it.
    recommendation = kPunchRecommendation;
  } else {
    const PARI::TParameterConstPtr own =
        processor->getParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, -1, -1, -1, false);
    // Leaves without publishing, so the former recommendation remains in force.
    if (own.isNull()) return;
    const std::string available = publishedText(PARI::VYX_PRESSER_FOOT_AVAILABLE_NAMES, "");
    const std::string single = publishedText(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_SINGLE_MODE, "1");
    const std::string combination = publishedText(PARI::SEW_PRESSER_FOOT_STANDARD_NAME_COMBINATION_MODE, "1");
    const bool multiPatternMove = itsISewingController->isCombinationMode();
    const PARI::TParameterConstPtr sideways =
        PARI::getLastParameterChanged(PARI::SEW_PRESSER_FOOT_SIDEWAY_MOTION_NAME_COMBINATION_MODE);
    std::string common;
    if (hasValue(sideways) && itsISewingController->hasSidewaysMotion(!multiPatternMove)) {
      selectParameterTokens(recommendation, sideways, available);
    } else if (processor->getCommonPresserFootRecommendation(common)) {
      selectTokensContainedIn(common, available, recommendation);
    } else {
      selectParameterTokensWithFallback(recommendation, own, available, single, combination, multiPatternMove);
    }
    // The feet made for the dual feed when it is on, the others when it is
    // off.
    const std::string candidates = recommendation;
    if (itsISewingController->isUpperFeedActivated()) {
      selectTokensContaining(kDualFeedMark, candidates, recommendation);
      // Of the feet 1 and 1D, the dual feed keeps 1D. If only 1 is left to choose from, the filter
      // finds nothing and 1 is recommended after all. The branch for the feed switched off has no
      // such fallback.
      if (recommendation.empty()) {
        recommendation = candidates;
        traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing,
                  "No PresserFootRecommendation for Dualfeed found --> regular rcommendation set instead");
      }
    } else {
      selectTokensNotContaining(kDualFeedMark, candidates, recommendation);
    }
  }
  traceLine(TCSI::eTraceInfo, std::string("PresserFootRecommendation: ") +
                                  PARI::CParamInfo::getName(PARI::VYX_PRESSER_FOOT_RECOMMENDATION) + " = " +
                                  recommendation);
  itsISewingController->publishParameter(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant(recommendation))));
}

void CSwcInOutOperation::updateCurrentStitch(std::int32_t stitch, bool immediately) {
  itsISewingController->doUpdateCurrentStitch(stitch, immediately);
}

void CSwcInOutOperation::updateSnapShot(std::int32_t patternIndex) {
  // A negative index stands for all patterns.
  if (patternIndex < 0) {
    itsISewingController->snapShotUpdateAll();
  } else {
    itsISewingController->requestPatternSnapShot(patternIndex);
  }
}

void CSwcInOutOperation::updateStitchAndSnapShot(std::int32_t patternIndex, std::int32_t stitch,
                                                 bool /*flag*/, bool immediately) {
  // The stitch goes first, so that the snapshot is asked for after the controller has been told
  // the new position.
  updateCurrentStitch(stitch, immediately);
  updateSnapShot(patternIndex);
}

void CSwcInOutOperation::traceNotification(const PARI::TParameterConstPtr& parameter,
                                           std::string_view handlerName) const {
  // Only the length control mode is traced; other parameters return before any text is built.
  if (parameter.isNull() || parameter->getId() != PARI::SEW_LENGTH_CONTROL_MODE) return;
  std::string name = parameter->getName();
  // A longer name is kept whole, which shifts the columns after it.
  if (name.size() < kNotificationNameWidth) name.append(kNotificationNameWidth - name.size(), ' ');
  std::string line(handlerName);
  line += " ---> ";
  line += name;
  line += integerText(parameter->getValue(PARI::TEMP, true));
  line += " , ";
  // The default is read without fallback. A value of 1, default 0 and limits 0 to 2 end the line
  // with "1 , 0 [ 0 , 2 ]".
  line += integerText(parameter->getValue(PARI::DEFAULT, false));
  line += " [ ";
  line += integerText(parameter->getMin());
  line += " , ";
  line += integerText(parameter->getMax());
  line += " ]";
  traceLine(TCSI::eTraceInfo, TCSI::eKindOut, line);
}

}  // namespace SWC
