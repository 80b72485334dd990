/*
 * Makes the thread tension's emphasis follow the direction in which the pattern is sewn. The
 * direction-only strategy asks its table at the moment of adjustment, with the orientation angle
 * current then. The scalings strategy works in two stages: an angle notification stores two sector
 * pointers and a weight, and a later adjustment or recalculation blends the tables of that stored
 * selection for the present stitch width and length. Its tables must be loaded before an angle is
 * notified, because the selection points into the sector array. Adjusting hands the emphasis back
 * to the caller, while recalculating writes it to the thread-tension axis.
 */
#include "sewing/execution/swc/swc_tt_directional_strategies.h"

#include <cmath>
#include <new>
#include <string>

#include "io/pdu/correction_table.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kSectorInterfaceSource = "swc/defaultconfig/iswcttaanglesector";
constexpr const char* kDirectionOnlySource = "swc/defaultconfig/cswcttshifterstrategydependingondirectiononly";
constexpr const char* kScalingsSource = "swc/defaultconfig/cswcttshifterstrategydependingondirectionandscalings";
constexpr const char* kSectorNames[8] = {"SWC_TTA_0_AngleSector", "SWC_TTA_1_AngleSector", "SWC_TTA_2_AngleSector",
                                         "SWC_TTA_3_AngleSector", "SWC_TTA_4_AngleSector", "SWC_TTA_5_AngleSector",
                                         "SWC_TTA_6_AngleSector", "SWC_TTA_7_AngleSector"};
constexpr const char* kSectorSources[8] = {
    "swc/defaultconfig/cswctta_0_anglesector", "swc/defaultconfig/cswctta_1_anglesector",
    "swc/defaultconfig/cswctta_2_anglesector", "swc/defaultconfig/cswctta_3_anglesector",
    "swc/defaultconfig/cswctta_4_anglesector", "swc/defaultconfig/cswctta_5_anglesector",
    "swc/defaultconfig/cswctta_6_anglesector", "swc/defaultconfig/cswctta_7_anglesector"};
constexpr double kFullCircle = 360.0;
constexpr double kBlendSpan = 35.0;

// One row of the sector selection: from `from` up to below the next row's
// start, sectors first and second, the blend starting at `blendFrom` (no
// blend, weight 0.5, when it is negative).
struct SSectorRow {
  double from;
  std::int32_t first;
  std::int32_t second;
  double blendFrom;
};

// Rows must stay sorted by their start, because the search stops at the first start above the
// angle. Angles below 10 match no row and use the search's initial sector 0 twice; the row at 315
// closes the circle by blending sector 7 into sector 0. Every blending row is 35 degrees long,
// which keeps the weight from 0 to just under 1.
constexpr SSectorRow kSectorRows[] = {
    {10, 0, 1, 10},   {45, 1, 2, 45},   {80, 2, 2, -1},   {100, 2, 3, 100}, {135, 3, 4, 135}, {170, 4, 4, -1},
    {190, 4, 5, 190}, {225, 5, 6, 225}, {260, 6, 6, -1},  {280, 6, 7, 280}, {315, 7, 0, 315}, {350, 0, 0, -1},
};

}  // namespace

ISwcTTShifterStrategyDirectionalSewing::ISwcTTShifterStrategyDirectionalSewing(
    const CSwcConfiguration* configuration)
    : ISwcThreadTensionStrategy(configuration) {}

// ---------------------------------------------------------------- sectors

ISwcTTAAngleSector::~ISwcTTAAngleSector() = default;

void ISwcTTAAngleSector::getCorrespondingThreadTensionValue(const double&, double&) {
  TCSI::assertionFailed(kSectorInterfaceSource, __LINE__);
}

PDU::CValueCorrection* ISwcTTAAngleSector::getCorrection() { return nullptr; }

template <int N>
CSwcTTAAngleSector<N>::CSwcTTAAngleSector() = default;
template <int N>
CSwcTTAAngleSector<N>::~CSwcTTAAngleSector() = default;

template <int N>
const char* CSwcTTAAngleSector<N>::getClassName() const {
  return kSectorNames[N];
}

template <int N>
bool CSwcTTAAngleSector<N>::loadTable() {
  // The same name serves as the table's key in the store and as the class name.
  myCorrection = loadCorrectionTable(kSectorNames[N], kSectorSources[N]);
  return true;
}

template <int N>
void CSwcTTAAngleSector<N>::notifyAngleChanged(const PARI::TParameterConstPtr& parameter) {
  // Without a value or a table the axis keeps the emphasis it has. The value check has to come
  // before the value is dereferenced below.
  if (!hasValue(parameter) || myCorrection == nullptr) return;
  const double angle = parameter->getValue(PARI::TEMP, true)->getDouble();
  if (CSwcLogicalAxis* axis = CSwcAxisServer::getInstance()->getThreadTension()) {
    axis->setEmphasis(static_cast<float>(myCorrection->correct(angle)));
  }
}

// The angle is the single key here, and the value goes straight to the axis without any blending
// with a neighbouring sector.
template <int N>
void CSwcTTAAngleSector<N>::getCorrespondingThreadTensionValue(const double& key, double& value) {
  // Without a table the caller's value stays untouched, so the caller must have initialised it.
  if (myCorrection != nullptr) value = myCorrection->correct(key);
}

// The member templates are defined in this source file, so these instantiations provide the code
// that other translation units link against. The name and source arrays have eight entries, so a
// further sector needs entries there as well.
template class CSwcTTAAngleSector<0>;
template class CSwcTTAAngleSector<1>;
template class CSwcTTAAngleSector<2>;
template class CSwcTTAAngleSector<3>;
template class CSwcTTAAngleSector<4>;
template class CSwcTTAAngleSector<5>;
template class CSwcTTAAngleSector<6>;
template class CSwcTTAAngleSector<7>;

// ---------------------------------------------------------------- direction only

CSwcTTShifterStrategyDependingOnDirectionOnly::CSwcTTShifterStrategyDependingOnDirectionOnly(
    const CSwcConfiguration* configuration)
    : ISwcTTShifterStrategyDirectionalSewing(configuration) {}

CSwcTTShifterStrategyDependingOnDirectionOnly::~CSwcTTShifterStrategyDependingOnDirectionOnly() = default;

bool CSwcTTShifterStrategyDependingOnDirectionOnly::loadTables() {
  myCorrection = loadCorrectionTable("SWC_TTADirectionFactor", kDirectionOnlySource);
  return true;
}

// There are three outcomes: no table gives false, an unusable table gives true with the emphasis
// left as it came, and a usable table gives true with the emphasis replaced once the angle is
// known. The tension value itself is not touched.
bool CSwcTTShifterStrategyDependingOnDirectionOnly::adjustThreadTension(double&, double& emphasis) {
  if (myCorrection == nullptr) return false;
  if (!myCorrection->isUsable()) return true;
  double angle = 0.0;
  if (!numericValue(getCurrentParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE), PARI::SEW_PATTERN_ORIENTATION_ANGLE,
                    angle)) {
    return false;
  }
  // The angle enters the table as the parameter gives it; it is not wrapped into one turn here.
  emphasis = myCorrection->correct(angle);
  return true;
}

void CSwcTTShifterStrategyDependingOnDirectionOnly::getCorrespondingThreadTensionValue(const double& key,
                                                                                       double& value) {
  if (myCorrection != nullptr) value = myCorrection->correct(key);
}

// ---------------------------------------------------------------- direction and scalings

CSwcTTShifterStrategyDependingOnDirectionAndScalings::CSwcTTShifterStrategyDependingOnDirectionAndScalings(
    const CSwcConfiguration* configuration)
    : ISwcTTShifterStrategyDirectionalSewing(configuration) {}

CSwcTTShifterStrategyDependingOnDirectionAndScalings::~CSwcTTShifterStrategyDependingOnDirectionAndScalings() =
    default;

namespace {

// The slot owns the sector from here on and destroys the one it held before. A failed allocation
// leaves the slot empty and still counts as success, which is why sector pointers are tested for
// null before use.
template <int N>
bool makeSector(std::unique_ptr<ISwcTTAAngleSector>& slot) {
  auto* sector = new (std::nothrow) CSwcTTAAngleSector<N>();
  slot.reset(sector);
  return sector == nullptr || sector->loadTable();
}

}  // namespace

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::loadTables() {
  bool loaded = makeSector<0>(mySectors[0]);
  // Both pointers go to sector 0, the selection that also belongs to angle 0, before the other
  // slots are replaced. On a repeated load this keeps them from pointing at a sector that is about
  // to be destroyed.
  myFirstSector = mySectors[0].get();
  mySecondSector = mySectors[0].get();
  // The call stands on the left of the && so that it runs even after an earlier sector has failed;
  // the other way round, one failure would leave all later slots unfilled.
  loaded = makeSector<1>(mySectors[1]) && loaded;
  loaded = makeSector<2>(mySectors[2]) && loaded;
  loaded = makeSector<3>(mySectors[3]) && loaded;
  loaded = makeSector<4>(mySectors[4]) && loaded;
  loaded = makeSector<5>(mySectors[5]) && loaded;
  loaded = makeSector<6>(mySectors[6]) && loaded;
  loaded = makeSector<7>(mySectors[7]) && loaded;
  return loaded;
}

void CSwcTTShifterStrategyDependingOnDirectionAndScalings::notifyOrientationAngleChanged(
    const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return;
  double angle = parameter->getValue(PARI::TEMP, true)->getDouble();
  // Set before the search so that an angle below 10, which matches no row, does not inherit the
  // weight of the previous selection.
  myWeight = 0.5;
  // Every comparison with NaN is false, so the search would run through to the last row and select
  // sector 0. The selection is cleared instead.
  if (std::isnan(angle)) {
    myFirstSector = nullptr;
    mySecondSector = nullptr;
    return;
  }
  // The remainder keeps the sign of the angle, hence the added turn: -30 stays -30 and becomes
  // 330, which selects sectors 7 and 0 with weight (330 - 315) / 35, about 0.43.
  angle = std::fmod(angle, kFullCircle);
  if (angle < 0.0) angle += kFullCircle;
  std::int32_t first = 0;
  std::int32_t second = 0;
  // The last row starting at or below the angle wins, and each pass overwrites sectors and weight
  // together. For 24 degrees only the row at 10 applies: sectors 0 and 1 with weight 14 / 35 =
  // 0.4.
  for (const SSectorRow& row : kSectorRows) {
    if (angle < row.from) break;
    first = row.first;
    second = row.second;
    myWeight = row.blendFrom < 0.0 ? 0.5 : (angle - row.blendFrom) / kBlendSpan;
  }
  // These pointers do not own the sectors; they stay valid as long as the slots are not refilled.
  myFirstSector = mySectors[static_cast<std::size_t>(first)].get();
  mySecondSector = mySectors[static_cast<std::size_t>(second)].get();
}

std::int32_t CSwcTTShifterStrategyDependingOnDirectionAndScalings::indexOf(
    const ISwcTTAAngleSector* sector) const noexcept {
  for (std::size_t i = 0; i < mySectors.size(); ++i) {
    // The null test keeps a cleared selection from matching an empty slot, so it yields -1.
    if (sector != nullptr && mySectors[i].get() == sector) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t CSwcTTShifterStrategyDependingOnDirectionAndScalings::getFirstSectorIndex() const noexcept {
  return indexOf(myFirstSector);
}

std::int32_t CSwcTTShifterStrategyDependingOnDirectionAndScalings::getSecondSectorIndex() const noexcept {
  return indexOf(mySecondSector);
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::selectionIsUsable() const {
  // A null sector does not fail the check. With no sector selected the answer is true, and
  // blendedEmphasis then delivers factor 0 and false.
  for (ISwcTTAAngleSector* sector : {myFirstSector, mySecondSector}) {
    if (sector != nullptr && !isUsable(sector->getCorrection())) return false;
  }
  return true;
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::blendedEmphasis(double& factor) {
  double width = 0.0;
  double length = 0.0;
  getStitchWidthAndLength(width, length);
  double firstValue = 0.0;
  double secondValue = 0.0;
  bool ok = false;
  if (myFirstSector != nullptr && myFirstSector->getCorrection() != nullptr) {
    // The qualified name is needed because this class's own two-argument function hides the base's
    // overload, which takes width, length and a table.
    ok = ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue(width, length, firstValue,
                                                                       myFirstSector->getCorrection());
  }
  if (mySecondSector != nullptr && mySecondSector->getCorrection() != nullptr) {
    ok = ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue(width, length, secondValue,
                                                                       mySecondSector->getCorrection());
  }
  // Linear blend: values 0.8 and 1.2 with weight 0.25 give 0.9. Where both pointers name the same
  // sector the difference is 0 and the weight has no effect.
  factor = firstValue + (secondValue - firstValue) * myWeight;
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "CSwcTTShifterStrategyRegularPracticalStitchPattern::notifyScaleChanged");
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "              ScaleX = ", width);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, "              ScaleY = ", length);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, " ThreadTensionFactor = ", factor);
  return ok;
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::adjustThreadTension(double&, double& emphasis) {
  if (!selectionIsUsable()) return true;
  double factor = 0.0;
  const bool ok = blendedEmphasis(factor);
  // Written even when the lookup reports false; only an unusable table leaves the caller's
  // emphasis alone.
  emphasis = factor;
  return ok;
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::recalculateShift(const PARI::TParameterPtr& parameter) {
  const PARI::TParameterConstPtr current = getCurrentParameter(PARI::SEW_THREAD_TENSION);
  // Both the current tension parameter and a copy of it must be obtainable, otherwise neither the
  // axis nor the given parameter is changed. The copy is only tested, not used.
  if (current.isNull() || copyCurrentParameter(PARI::SEW_THREAD_TENSION).isNull()) return false;
  if (!selectionIsUsable()) return true;
  double factor = 0.0;
  const bool ok = blendedEmphasis(factor);
  // The axis is updated before the parameter is looked at, so a null parameter still gets the
  // emphasis to the axis.
  if (CSwcLogicalAxis* axis = CSwcAxisServer::getInstance()->getThreadTension()) {
    axis->setEmphasis(static_cast<float>(factor));
  }
  if (!parameter.isNull()) {
    const PARI::CVariant* fallback = current->getValue(PARI::DEFAULT, true);
    const double base = fallback == nullptr ? 0.0 : fallback->getDouble();
    // The emphasis scales the tension's DEFAULT: factor 0.5 and a default of 4 give 2. Without a
    // default the base is 0 and so is the result.
    parameter->setDefault(new PARI::CVariant(static_cast<float>(factor * base)));
  }
  return ok;
}

// A single key cannot address the sector tables, which are entered with width and length.
void CSwcTTShifterStrategyDependingOnDirectionAndScalings::getCorrespondingThreadTensionValue(const double&,
                                                                                              double&) {
  TCSI::assertionFailed(kScalingsSource, __LINE__);
}

}  // namespace SWC
