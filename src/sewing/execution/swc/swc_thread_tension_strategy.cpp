/*
 * Turns stitch geometry into thread-tension figures by three kinds of lookup: keyed shift tables
 * filled from the configuration, an empirical table picked by rounding, and a two-key table folded
 * into a one-key correction table. The helpers of the strategy base form one path: read a control
 * input from the processor, turn its scale into millimetres with the limits of an axis, look up
 * the figure, and hand a parameter back to the processor. Processor and axes are fetched anew at
 * each call, and where one is absent a default, an empty pointer or no action takes its place.
 * Lookups that answer false leave the caller's value as it was, so it has to be set beforehand.
 */
#include "sewing/execution/swc/swc_thread_tension_strategy.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <new>

#include "io/pdu/correction_table.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/collections.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kStrategySource = "swc/defaultconfig/iswcthreadtensionstrategy";
constexpr const char* kShifterSource = "swc/defaultconfig/iswcthreadtensionshifter";
constexpr const char* kFakedTableSource = "swc/defaultconfig/cswcfakedtwodimensiontable";
// Both two-key table classes trace with this head, so the trace text alone does not tell which of
// them was asked.
constexpr const char* kTableHead =
    "CSwcTTShifterStrategyRegularPracticalStitchPattern::getCorrespondingThreadTensionValue(";

constexpr double kDefaultStitchWidthRange = 5.5;
constexpr double kDefaultStitchLengthMax = 5.0;
// Has to match the number of values listed in empiricalShifts; the highest index, 9, is derived
// from it.
constexpr std::size_t kEmpiricalKeys = 10;

// The keys and configured values of a keyed shift table, and its flag.
struct SShiftTable {
  // Points into one of the constant key arrays below, which live as long as the program, so the
  // struct can be returned by value.
  const double* keys;
  // Sized for the longest table, the eleven step-length keys. The two stitch-width tables have ten
  // values and pad the last place with 0, which count keeps out of the lookup.
  std::array<float, 11> values;
  std::size_t count;
  bool interpolated;
};

// Keys must rise strictly and pair one to one with the configured values: the search relies on the
// order, and the interpolation divides by the gap between neighbours.
constexpr std::array<double, 10> kStitchWidthKeys{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<double, 11> kStepKeys{0, 0.3, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};

SShiftTable shiftTable(const CSwcConfiguration& c, EShiftTable table) {
  switch (table) {
    case EShiftTable::ePracticalStitch:
      return {kStitchWidthKeys.data(),
              {c.getPracticalStitchTTShifterOffsetSB0(), c.getPracticalStitchTTShifterOffsetSB1(),
               c.getPracticalStitchTTShifterOffsetSB2(), c.getPracticalStitchTTShifterOffsetSB3(),
               c.getPracticalStitchTTShifterOffsetSB4(), c.getPracticalStitchTTShifterOffsetSB5(),
               c.getPracticalStitchTTShifterOffsetSB6(), c.getPracticalStitchTTShifterOffsetSB7(),
               c.getPracticalStitchTTShifterOffsetSB8(), c.getPracticalStitchTTShifterOffsetSB9(), 0.0F},
              kStitchWidthKeys.size(),
              c.getPracticalStitchTTShifterOffsetInterpolated()};
    case EShiftTable::eDecorativeStitch:
      return {kStitchWidthKeys.data(),
              {c.getDecorativeStitchTTShifterOffsetSB0(), c.getDecorativeStitchTTShifterOffsetSB1(),
               c.getDecorativeStitchTTShifterOffsetSB2(), c.getDecorativeStitchTTShifterOffsetSB3(),
               c.getDecorativeStitchTTShifterOffsetSB4(), c.getDecorativeStitchTTShifterOffsetSB5(),
               c.getDecorativeStitchTTShifterOffsetSB6(), c.getDecorativeStitchTTShifterOffsetSB7(),
               c.getDecorativeStitchTTShifterOffsetSB8(), c.getDecorativeStitchTTShifterOffsetSB9(), 0.0F},
              kStitchWidthKeys.size(),
              c.getDecorativeStitchTTShifterOffsetInterpolated()};
    case EShiftTable::eStepStitch:
      break;
  }
  // Standing after the switch, this return serves the step table and also gives the function a
  // result for a value outside the enumeration.
  return {kStepKeys.data(),
          {c.getStepStitchTTShifterOffsetSL0_0(), c.getStepStitchTTShifterOffsetSL0_3(),
           c.getStepStitchTTShifterOffsetSL0_5(), c.getStepStitchTTShifterOffsetSL1_0(),
           c.getStepStitchTTShifterOffsetSL1_5(), c.getStepStitchTTShifterOffsetSL2_0(),
           c.getStepStitchTTShifterOffsetSL2_5(), c.getStepStitchTTShifterOffsetSL3_0(),
           c.getStepStitchTTShifterOffsetSL4_0(), c.getStepStitchTTShifterOffsetSL5_0(),
           c.getStepStitchTTShifterOffsetSL6_0()},
          kStepKeys.size(),
          c.getStepStitchTTShifterOffsetInterpolated()};
}

std::array<float, kEmpiricalKeys> empiricalShifts(const CSwcConfiguration& c) {
  return {c.getEmpiricalTTShifterOffsetForNeedleBarStrokeMm0(), c.getEmpTTShifterOffsetFNBStrokeMm1(),
          c.getEmpTTShifterOffsetFNBStrokeMm2(), c.getEmpTTShifterOffsetFNBStrokeMm3(),
          c.getEmpTTShifterOffsetFNBStrokeMm4(), c.getEmpTTShifterOffsetFNBStrokeMm5(),
          c.getEmpTTShifterOffsetFNBStrokeMm6(), c.getEmpTTShifterOffsetFNBStrokeMm7(),
          c.getEmpTTShifterOffsetFNBStrokeMm8(), c.getEmpTTShifterOffsetFNBStrokeMm9()};
}

// The faked two-key lookup, traced with the head.
bool fakedLookup(const char* head, const double& key1, const double& key2, double& value,
                 const PDU::CValueCorrection* correction) {
  // Refused before anything is computed, so neither the value nor the trace is touched without a
  // usable table.
  if (correction == nullptr || !correction->isUsable()) return false;
  // Row t of the first key occupies the one-key range from 10 * t. With key1 = 2.25 and key2 = 3
  // the two reads are at 23 and 33, and the result lies a quarter of the way from the first to the
  // second. key2 has to stay below 10, since 10 * 2 + 10 is already the start of row 3.
  const double t = std::trunc(key1);
  const double u = std::trunc(key1 + 1.0);
  const double lowValue = correction->correct(10.0 * t + key2);
  const double highValue = correction->correct(10.0 * u + key2);
  const double width = (t + 1.0) - t;
  // The width is 1 for ordinary keys. It becomes 0 once key1 is so large that adding 1 no longer
  // changes the double, and the test then avoids a division by zero.
  const double f = width != 0.0 ? std::fabs((key1 - t) / width) : 0.0;
  value = lowValue + (highValue - lowValue) * f;
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, head, " aKey1 = ", key1, " aKey2 = ", key2, " aValue = ", value,
             " )");
  return true;
}

}  // namespace

// The object is returned even when nothing usable was stored, so a non-null pointer does not mean
// there is a table; isUsable has to be asked before a lookup.
std::unique_ptr<PDU::CValueCorrection> loadCorrectionTable(const std::string& name, const char* source) {
  std::unique_ptr<PDU::CValueCorrection> correction(new (std::nothrow) PDU::CValueCorrection(name, 1));
  TCSI::assertThat(correction != nullptr, source);
  // The factory data holds none of these tables yet: a missing one leaves
  // the thread tension uncorrected by it, which is no fault of the start.
  if (!correction->isUsable()) {
    traceParts(TCSI::eTraceInfo, TCSI::eKindDefault, "loadTable( ", name,
               " ) no usable stored table: the thread tension is not corrected by it");
  }
  return correction;
}

// ---------------------------------------------------------------- strategy

ISwcThreadTensionStrategy::ISwcThreadTensionStrategy(const CSwcConfiguration* configuration)
    : myConfiguration(configuration) {
  TCSI::assertThat(configuration != nullptr, kStrategySource);
}

ISwcThreadTensionStrategy::~ISwcThreadTensionStrategy() = default;

void ISwcThreadTensionStrategy::notifyNewNeedlePosition(float, float) {}
void ISwcThreadTensionStrategy::notifyNewThreadConsumption(float) {}
bool ISwcThreadTensionStrategy::adjustThreadTension(double&, double&) { return false; }
bool ISwcThreadTensionStrategy::notifyScaleChanged(const PARI::TParameterPtr&) { return false; }
void ISwcThreadTensionStrategy::activate() {}
bool ISwcThreadTensionStrategy::reservedQuery(std::int32_t, std::int32_t, std::int32_t) { return false; }

// The lower limit is subtracted with its sign: limits of 4.5 and -4.5 give a range of 9.
void ISwcThreadTensionStrategy::getStitchWidthRange(double& range) {
  CSwcLogicalAxis* axis = CSwcAxisServer::getInstance()->getNeedlePositionX();
  if (axis == nullptr) {
    range = kDefaultStitchWidthRange;
    return;
  }
  float upper = 0.0F;
  float lower = 0.0F;
  axis->getMaxValueUpperMm(upper);
  axis->getMaxValueLowerMm(lower);
  range = static_cast<double>(upper) - static_cast<double>(lower);
}

void ISwcThreadTensionStrategy::getStitchLengthMax(double& length) {
  CSwcLogicalAxis* axis = CSwcAxisServer::getInstance()->getFabricFeedY();
  if (axis == nullptr) {
    length = kDefaultStitchLengthMax;
    return;
  }
  float upper = 0.0F;
  axis->getMaxValueUpperMm(upper);
  length = static_cast<double>(upper);
}

// Width and length are worked out independently, so a missing scale zeroes only its own result. A
// scale X of 0.5 without a needle-position axis gives 0.5 * 5.5 = 2.75 mm.
void ISwcThreadTensionStrategy::getStitchWidthAndLength(double& width, double& length) {
  width = 0.0;
  length = 0.0;
  double scale = 0.0;
  if (numericValue(getCurrentParameter(PARI::SEW_SCALE_X), PARI::SEW_SCALE_X, scale)) {
    double range = 0.0;
    getStitchWidthRange(range);
    width = scale * range;
  }
  if (numericValue(getCurrentParameter(PARI::SEW_SCALE_Y), PARI::SEW_SCALE_Y, scale)) {
    double maximum = 0.0;
    getStitchLengthMax(maximum);
    length = scale * maximum;
  }
}

void ISwcThreadTensionStrategy::interpolateShift(double x0, double x, double x1, double y0, double& y, double y1,
                                                 bool interpolated) {
  if (!interpolated) {
    y = y1;
  } else if (x > x0) {
    y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
  } else {
    // At or below the interval's lower key its own value holds.
    y = y0;
  }
}

bool ISwcThreadTensionStrategy::lookUpShiftTable(EShiftTable which, double key, double& value) const {
  const SShiftTable table = shiftTable(*myConfiguration, which);
  const std::size_t last = table.count - 1;
  // Written as a negated comparison so that a NaN key, for which every comparison is false, also
  // ends here instead of entering the search.
  if (!(key < table.keys[last])) {
    // At or beyond the last key (and a key that is no number).
    value = static_cast<double>(table.values[last]);
    return true;
  }
  // Finds the first key above the given one. The check above guarantees that such a key exists by
  // the last index, and starting at 1 keeps upper - 1 valid for negative keys too. A key equal to
  // a table key opens the interval above it: 2.0 in the step table selects 2.0 to 2.5, so the
  // value for 2.5 results without interpolation.
  std::size_t upper = 1;
  while (upper < last && !(table.keys[upper] > key)) ++upper;
  interpolateShift(table.keys[upper - 1], key, table.keys[upper], static_cast<double>(table.values[upper - 1]),
                   value, static_cast<double>(table.values[upper]), table.interpolated);
  return true;
}

bool ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue(const double& key1, const double& key2,
                                                                   double& value,
                                                                   const PDU::CValueCorrection* correction) {
  return fakedLookup("ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue(", key1, key2, value,
                     correction);
}

PARI::TParameterConstPtr ISwcThreadTensionStrategy::getCurrentParameter(std::int32_t id) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr) return PARI::TParameterConstPtr();
  return processor->getParameter(id, -1, -1, -1, false);
}

// The current input is only reachable as const, so a caller that wants to change it works on this
// clone, in the pointer type that setControlLinkValue takes.
PARI::TParameterPtr ISwcThreadTensionStrategy::copyCurrentParameter(std::int32_t id) {
  const PARI::TParameterConstPtr current = getCurrentParameter(id);
  if (current.isNull()) return PARI::TParameterPtr();
  return PARI::TParameterPtr(PARI::CParameter::clone(current.get()));
}

// The id is compared as well, so a parameter of another kind is refused instead of having its
// number read as, say, a scale.
bool ISwcThreadTensionStrategy::numericValue(const PARI::TParameterConstPtr& parameter, std::int32_t id,
                                             double& value) {
  if (!hasValue(parameter) || parameter->getId() != id) return false;
  value = parameter->getValue(PARI::TEMP, true)->getDouble();
  return true;
}

// Without a processor the value is dropped and the caller gets no sign of it.
void ISwcThreadTensionStrategy::setControlLinkValue(const PARI::TParameterPtr& parameter, bool force,
                                                    std::int32_t layer) {
  if (USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor()) {
    processor->setControlLinkValue(parameter, nullptr, true, true, force, layer);
  }
}

bool ISwcThreadTensionStrategy::isUsable(const PDU::CValueCorrection* correction) {
  return correction != nullptr && correction->isUsable();
}

// ---------------------------------------------------------------- shifter

ISwcThreadTensionShifter::ISwcThreadTensionShifter(const CSwcConfiguration* configuration)
    : ISwcThreadTensionStrategy(configuration), myShifterConfiguration(configuration) {
  // The base constructor has already asserted the same pointer, so a null configuration is
  // reported first under the strategy's source. Both configuration members hold this one pointer.
  TCSI::assertThat(configuration != nullptr, kShifterSource);
}

void ISwcThreadTensionShifter::getCorrespondigEmpiricalThreadTensionShiftValue(const double& key, double& value) {
  const std::array<float, kEmpiricalKeys> shifts = empiricalShifts(*myShifterConfiguration);
  std::size_t index = 0;
  // Both ends are settled before the conversion, because casting a negative, NaN or oversized
  // double to an unsigned index is undefined. 8.5 and above give index 9, 8.4 gives 8, and
  // anything below 0.5, or NaN, keeps index 0.
  if (key >= static_cast<double>(kEmpiricalKeys - 1) - 0.5) {
    index = kEmpiricalKeys - 1;
  } else if (key >= 0.5) {
    index = static_cast<std::size_t>(std::floor(key + 0.5));
  }
  value = static_cast<double>(shifts[index]);
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster,
             "ISwcThreadTensionShifter::getCorrespondigEmpiricalThreadTensionShiftValue( aKey = ", key,
             " aValue = ", value, " )");
}

bool ISwcThreadTensionShifter::recalculateShift(const PARI::TParameterPtr&) { return false; }

// ---------------------------------------------------------------- tables

ISwcThreadTensionTable::~ISwcThreadTensionTable() = default;

bool ISwcThreadTensionTable::getCorrespondingThreadTensionValue(const double&, const double&, double&) {
  return false;
}

// Constructor and destructor are defined here because the header only forward-declares
// CValueCorrection, and the unique_ptr member needs the complete type to delete it.
CSwcFakedTwoDimensionTable::CSwcFakedTwoDimensionTable() = default;
CSwcFakedTwoDimensionTable::~CSwcFakedTwoDimensionTable() = default;

// The answer is true even when no usable table was stored; only a lookup answering false shows
// that. Loading again frees the previous table, so pointers obtained earlier from getCorrection
// become invalid.
bool CSwcFakedTwoDimensionTable::loadTable(const std::string& name) {
  myCorrection = loadCorrectionTable(name, kFakedTableSource);
  return true;
}

bool CSwcFakedTwoDimensionTable::getCorrespondingThreadTensionValue(const double& key1, const double& key2,
                                                                    double& value) {
  return fakedLookup(kTableHead, key1, key2, value, myCorrection.get());
}

void CSwcThreadTensionTable::CTable::add(float key, float value) {
  // A NaN key would break the ordering that std::map requires: it compares as equivalent to every
  // key and could overwrite an unrelated entry.
  if (std::isnan(key)) return;
  myEntries[key] = value;
}

void CSwcThreadTensionTable::describe(SERI::ISerContext& context) {
  // The wrapper is a local object working on myTable through its address, so the entries stay in
  // the member after the wrapper is gone.
  SERI::CSimpleMap<CTable> table("Table", &myTable);
  context.addCollection(table);
}

bool CSwcThreadTensionTable::getCorrespondingThreadTensionValue(const double& key1, const double& key2,
                                                                double& value) {
  // The value traced here is the one the caller passed in, since this lookup computes none.
  traceParts(TCSI::eTraceInfo, TCSI::eKindMaster, kTableHead, " aKey1 = ", key1, " aKey2 = ", key2, " aValue = ",
             value, " )");
  return false;
}

}  // namespace SWC
