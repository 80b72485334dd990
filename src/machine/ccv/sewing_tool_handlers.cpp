/*
 * Publishes values that follow from the fitted sewing tools whenever a tool, a setting or the run
 * mode changes. The loaders turn a selected name into a storage key and send the stored set, the
 * range handler intersects and shifts width ranges, and the threadless handler turns tool names,
 * settings and mode into a request. A parameter notification serves as a trigger: the values used
 * are read again as last published, so a calculation sees all its inputs and not just the one that
 * changed.
 */
#include "machine/ccv/sewing_tool_handlers.h"

#include <optional>
#include <vector>

#include "machine/ccv/ccv_trace.h"
#include "machine/ccv/condition_servers.h"
#include "machine/ccv/published_values.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/bti/range_vector.h"
#include "storage/plai/persistence_mgr.h"
#include "system/symi/run_modes.h"

namespace CCV {
namespace {


// False also for an id without a value or with a value of another type, which is not traced here.
bool isPublishedText(std::int32_t id, const char* text) {
  const std::optional<std::string> value = readPublishedString(id, false);
  return value.has_value() && *value == text;
}

BTI::CRangeVector<double> rangesOf(const std::vector<double>& boundaries) {
  BTI::CRangeVector<double> ranges;
  ranges.assignBoundaries(boundaries);
  return ranges;
}

std::vector<double> boundariesOf(const BTI::CRangeVector<double>& ranges) {
  std::vector<double> boundaries;
  ranges.getBoundaries(&boundaries);
  return boundaries;
}

}  // namespace

// ---------------------------------------------------------------- loaders

CToolParamsLoader::CToolParamsLoader(std::int32_t selectionId, const char* keyPrefix, const char* failureText)
    : selectionId_(selectionId), keyPrefix_(keyPrefix), failureText_(failureText) {
  CMsgPARParameterChangedReceiver::setParamFilter(selectionId_, true);
}

CToolParamsLoader::~CToolParamsLoader() = default;

void CToolParamsLoader::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != selectionId_ ||
      !PARI::hasParameterValue(parameter, PARI::TEMP, true)) {
    return;
  }
  // An empty name selects no tool, as a selection without a value does:
  // there is no set "VYX_NEEDLE_" to look for.
  const std::optional<std::string> name = readPublishedString(selectionId_, true);
  if (name.has_value() && !name->empty()) load(*name);
}

void CToolParamsLoader::load(const std::string& name) {
  // A needle named "90" gives the key "VYX_NEEDLE_90".
  const std::string key = keyPrefix_ + name;
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // The name comes from the user's list or from a host: a tool the catalog
  // has no class for is an unknown name, not a broken store, so the catalog
  // is asked first and storage, which takes a load of a class it does not
  // know for a data fault, is not asked at all. The last set stays.
  if (persistence != nullptr && !persistence->isClassInCatalog(key.c_str())) {
    traceLine(TCSI::eTraceError, failureText_ + key + ": not in the catalog");
    return;
  }
  // From here on the last set is gone, even if the load below fails. Without the reset, old and
  // new packer would exist side by side while the new one is made. A missing persistence manager
  // also leads here, because the catalog is then not asked, and ends in the failure line.
  packer_.reset();
  packer_ = std::make_unique<PARI::CParamSetPacker>(key);
  if (persistence == nullptr || !persistence->loadObject(*packer_, key.c_str())) {
    traceLine(TCSI::eTraceError, failureText_ + key);
    return;
  }
  sendSet(packer_->getParameterSet());
}

CCVNeedleLoader::CCVNeedleLoader()
    : CToolParamsLoader(PARI::VYX_NEEDLE_NAME, kKeyPrefix, "Failed to load Needle-Params: ") {}

CCVStitchplateLoader::CCVStitchplateLoader()
    : CToolParamsLoader(PARI::VYX_STITCH_PLATE_NAME, kKeyPrefix, "Failed to load Stitchplate-Params: ") {}

// ---------------------------------------------------------------- sewing ranges

CCCVSewingToolHandler::CCCVSewingToolHandler() {
  for (const std::int32_t id : {PARI::VYX_NEEDLE_WIDTH_RANGE, PARI::VYX_STITCH_PLATE_WIDTH_RANGE,
                                PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, PARI::VYX_PRESSER_FOOT_WIDTH_BARRIER}) {
    CMsgPARParameterChangedReceiver::setParamFilter(id, true);
  }
}

CCCVSewingToolHandler::~CCCVSewingToolHandler() = default;

void CCCVSewingToolHandler::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || !PARI::hasParameterValue(parameter, PARI::TEMP, true)) return;
  switch (parameter->getId()) {
    case PARI::VYX_NEEDLE_WIDTH_RANGE:
    case PARI::VYX_STITCH_PLATE_WIDTH_RANGE:
    case PARI::VYX_PRESSER_FOOT_WIDTH_RANGE:
    case PARI::VYX_PRESSER_FOOT_WIDTH_BARRIER:
      calculateSewingRanges();
      break;
    default:
      break;
  }
}

void CCCVSewingToolHandler::calculateSewingRanges() {
  // One match on needle, foot or plate is enough; the foot is compared with two texts.
  const bool punchTool = isPublishedText(PARI::VYX_NEEDLE_NAME, kPunch) ||
                         isPublishedText(PARI::VYX_PRESSER_FOOT_NAME, kPunch) ||
                         isPublishedText(PARI::VYX_PRESSER_FOOT_NAME, kPunchFoot) ||
                         isPublishedText(PARI::VYX_STITCH_PLATE_NAME, kPunch);

  const std::optional<std::vector<double>> plate = readPublishedDoubles(PARI::VYX_STITCH_PLATE_WIDTH_RANGE);
  const std::optional<std::vector<double>> foot = readPublishedDoubles(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE);
  // Both ranges are needed for any result. Without them nothing is published, neither the ranges
  // nor the item state.
  if (!plate.has_value() || !foot.has_value()) return;

  // The needle may pierce only where plate and foot are both open: plate {-4.5, 4.5} and foot {-3,
  // 3} give {-3, 3}. This is published before the needle is looked at, so it is up to date even
  // when no needle range exists.
  const BTI::CRangeVector<double> penetration = rangesOf(*plate).intersect(rangesOf(*foot));
  const std::vector<double> penetrationBoundaries = boundariesOf(penetration);
  publishList(PARI::VYX_ALLOWED_NEEDLE_PENETRATION_RANGE, &penetrationBoundaries);

  // A needle without at least a first and a last entry has no extent: as
  // good as no needle.
  const std::optional<std::vector<double>> published = readPublishedDoubles(PARI::VYX_NEEDLE_WIDTH_RANGE);
  if (!published.has_value() || published->size() < 2) {
    publishList(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, nullptr);
    (void)CMsgCCVConditionItemStateChangedSender::send(kAdequateSewingTool, false, false);
    return;
  }
  const std::vector<double>& needle = *published;
  // The needle's outer edges relative to the bar. Entries between the first and the last do not
  // count for the bar positions worked out in the loop.
  const double low = needle.front();
  const double high = needle.back();

  std::vector<double> needleBar;
  // Takes the boundaries in pairs. Writing `i + 1 < size()` avoids subtracting from an unsigned
  // size, which would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < penetrationBoundaries.size(); i += 2) {
    // With the bar at b the needle reaches from b + low to b + high, so b may run from start - low
    // to end - high. The range {-3, 3} and a needle {-0.5, 0.5} give {-2.5, 2.5}.
    const double barStart = penetrationBoundaries[i] - low;
    const double barEnd = penetrationBoundaries[i + 1] - high;
    // The needle is wider than this range: {0, 1} with a needle {-1, 1} gives start 1 and end 0.
    // Equal ends are kept as a single possible position.
    if (barEnd < barStart) continue;
    // A punching tool gets the bar position 0 for each range that is wide enough, in place of the
    // calculated span; two such ranges give {0, 0, 0, 0}.
    if (punchTool) {
      needleBar.insert(needleBar.end(), {0.0, 0.0});
    } else {
      needleBar.insert(needleBar.end(), {barStart, barEnd});
    }
  }
  // No bar position keeps the whole needle inside one range; a needle that
  // lies wholly inside the open ranges as it is may still stand where it is.
  if (needleBar.empty() && boundariesOf(rangesOf(needle).intersect(penetration)) == needle) {
    // Equal boundaries mean that the intersection cut nothing off. A needle {-3, -2, 2, 3} against
    // {-4, -1, 1, 4} is too wide from first to last for either range, yet both of its parts lie
    // inside one.
    needleBar = {0.0, 0.0};
  }
  publishList(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, &needleBar);
  (void)CMsgCCVConditionItemStateChangedSender::send(kAdequateSewingTool, !needleBar.empty(), false);

  const std::optional<std::vector<double>> barrier = readPublishedDoubles(PARI::VYX_PRESSER_FOOT_WIDTH_BARRIER);
  // The barrier is passed on unchanged. This point is reached only when plate, foot and needle all
  // have usable ranges, because of the returns above.
  if (barrier.has_value()) {
    traceLine(TCSI::eTraceInfo, kBarrierLine);
    publishList(PARI::VYX_NEEDLE_BAR_BARRIER, &*barrier);
  } else {
    publishList(PARI::VYX_NEEDLE_BAR_BARRIER, nullptr);
  }
}

// A null pointer publishes the id without a value, an empty vector publishes an empty list. For
// the bar range the first means no usable needle, the second a calculation that left no position.
void CCCVSewingToolHandler::publishList(std::int32_t id, const std::vector<double>* values) {
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(
      new PARI::CParameter(id, values != nullptr ? new PARI::CVariant(*values) : nullptr)));
}

// ---------------------------------------------------------------- threadless stitching

CCVThreadlessHandler::CCVThreadlessHandler() {
  for (const std::int32_t id : {PARI::VYX_STITCH_PLATE_NAME, PARI::VYX_NEEDLE_NAME, PARI::EBY_USE_CUTTING_TOOL,
                                PARI::EBY_LAYER_MODE}) {
    CMsgPARParameterChangedReceiver::setParamFilter(id, true);
  }
}

CCVThreadlessHandler::~CCVThreadlessHandler() = default;

bool CCVThreadlessHandler::isThreadRequired() const {
  // Thread counts as required until a value speaks against it, so a missing name or setting never
  // switches it off.
  bool required = true;
  if (const std::optional<std::string> plate = readPublishedString(PARI::VYX_STITCH_PLATE_NAME, false)) {
    required = *plate != kPunch;
  }
  if (!required) return false;
  if (const std::optional<std::string> needle = readPublishedString(PARI::VYX_NEEDLE_NAME, false)) {
    required = *needle != kPunch;
  }
  if (!required) return false;
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  // Outside Embroidery the plate and needle alone decide; cutting tool and layer mode are not
  // read.
  if (runMode != MACI::CMsgMACSystemModeChanged::kEmbroidery) return true;
  const std::optional<std::int32_t> cuttingTool = readPublishedLong(PARI::EBY_USE_CUTTING_TOOL);
  if (cuttingTool.has_value() && *cuttingTool > 0) return false;
  const std::optional<std::int32_t> layerMode = readPublishedLong(PARI::EBY_LAYER_MODE);
  return !(layerMode.has_value() && ((*layerMode >= 1 && *layerMode <= 9) || *layerMode == 21));
}

void CCVThreadlessHandler::onParameterChanged() { requestThreadless(!isThreadRequired()); }

void CCVThreadlessHandler::onSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) {
  std::int32_t group = kNoGroup;
  switch (message.getRunMode()) {
    case SYMI::eSewing:
    case SYMI::eStitchRegulator:
      group = kSewingGroup;
      break;
    case MACI::CMsgMACSystemModeChanged::kEmbroidery:
      group = kEmbroideryGroup;
      break;
    default:
      // Other modes leave `modeGroup_` as it is, so sewing, another mode and sewing again count as
      // a repeat of the group and not as a new entry.
      return;
  }
  const bool required = isThreadRequired();
  // The group starts as `kNoGroup`, so the first sewing or embroidery mode is an entry. With a
  // punching needle the first sewing message therefore requests nothing, and a second one requests
  // threadless stitching on. The new group is stored only after this comparison, which needs the
  // previous one.
  if (modeGroup_ != group) {
    if (required) requestThreadless(false);
  } else if (!required) {
    requestThreadless(true);
  }
  modeGroup_ = group;
}

void CCVThreadlessHandler::requestThreadless(bool on) {
  (void)sendBool(PARI::VYX_THREADLESS_STITCHING, on);
}

}  // namespace CCV
