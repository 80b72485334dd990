/*
 * Answers typed questions about machine parameters from the last publication of each parameter id.
 * The private read helpers fetch the publication, let numberOf pick the value or a limit, and fall
 * back to the caller's default when there is no usable number. Nothing is cached, so each call
 * sees the latest publication and two calls in a row may differ. The object itself holds no
 * parameter state; the one shared instance is made on first use.
 */
#include "embroidery/emmcmd/emm_parameter_reader.h"

#include <atomic>
#include <optional>

#include "embroidery/ebyi/eby_messages.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace EMMCmd {
namespace {

std::atomic<CEmmParameterReader*> gInstance{nullptr};

enum class EWhich { eValue, eMaximum, eMinimum };

// The number the last publication of the id holds (its value in effect or
// one of its limits); none when it holds none or holds something else.
const PARI::CVariant* numberOf(const PARI::TParameterConstPtr& parameter, EWhich which) {
  // The parameter was not published yet; callers then use their fallback.
  if (parameter.isNull()) return nullptr;
  const PARI::CVariant* found = nullptr;
  switch (which) {
    case EWhich::eValue:
      found = parameter->getValue(PARI::TEMP, true);
      break;
    case EWhich::eMaximum:
      found = parameter->getMax();
      break;
    case EWhich::eMinimum:
      found = parameter->getMin();
      break;
  }
  // Booleans pass as numbers, so readLong and readBool both accept either kind; a string or other
  // content counts as no value.
  if (found == nullptr || !(found->isNumeric() || found->isBool())) return nullptr;
  return found;
}

std::int32_t readLong(std::int32_t id, std::int32_t otherwise, EWhich which = EWhich::eValue) {
  // The local reference must live until the number is read, because numberOf returns a bare
  // pointer to something the parameter holds.
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  const PARI::CVariant* number = numberOf(parameter, which);
  return number == nullptr ? otherwise : number->getLong();
}

bool readBool(std::int32_t id, bool otherwise) {
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  const PARI::CVariant* number = numberOf(parameter, EWhich::eValue);
  return number == nullptr ? otherwise : number->getBool();
}

double readDouble(std::int32_t id, double otherwise) {
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  const PARI::CVariant* number = numberOf(parameter, EWhich::eValue);
  return number == nullptr ? otherwise : number->getDouble();
}

}  // namespace

CEmmParameterReader& CEmmParameterReader::getInstance() {
  CEmmParameterReader* reader = gInstance.load();
  if (reader != nullptr) return *reader;
  auto* made = new CEmmParameterReader();
  // Threads may race to make the instance, and just one exchange succeeds. A loser finds the
  // winner's pointer written into reader, deletes its own object and returns the shared one.
  if (gInstance.compare_exchange_strong(reader, made)) return *made;
  delete made;
  return *reader;
}

// The exchange empties the pointer before the delete, so a second call deletes null and does
// nothing. References handed out earlier are invalid afterwards, and the next getInstance makes a
// new object.
void CEmmParameterReader::deleteInstance() { delete gInstance.exchange(nullptr); }

bool CEmmParameterReader::hasInstance() noexcept { return gInstance.load() != nullptr; }

// Tells a missing number from a published 0, which the methods with a fallback of 0 cannot do.
std::optional<std::int32_t> CEmmParameterReader::readWholeNumber(std::int32_t id) const {
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  const PARI::CVariant* number = numberOf(parameter, EWhich::eValue);
  if (number == nullptr) return std::nullopt;
  return number->getLong();
}

bool CEmmParameterReader::isFreeArmAttached() const {
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(PARI::EBY_FREEARM_IS_ATTACHED);
  const PARI::CVariant* value = parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
  // Stricter than readBool: a number 1 does not count as attached, only a true boolean does. The
  // hoop type rules depend on this answer.
  return value != nullptr && value->isBool() && value->getBool();
}

std::string CEmmParameterReader::readPresserFootName() const {
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_NAME);
  const PARI::CVariant* value = parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
  // An unpublished or non-text name becomes an empty string, which normally puts the foot outside
  // both embroidery-foot groups.
  return value != nullptr && value->isString() ? value->getString() : std::string();
}

bool CEmmParameterReader::isBastingActive() const {
  // Basting needs the setting above 0 and also a stitching status that stands at layer index 0;
  // before the first status the answer is false.
  if (readLong(PARI::EBY_INSERT_BASTING_STITCHES, 0) <= 0) return false;
  const MSGI::TMessageRef<EBYI::CMsgEBYStitchingStatus> status = EBYI::CMsgEBYStitchingStatus::getLastMessage();
  return !status.isNull() && status->getLayerIndex() == 0;
}

std::int32_t CEmmParameterReader::readSpeedLimit() const { return readLong(PARI::EBY_SPEED_LIMIT, 1000); }

// The one flag in this class that is on while nothing is published.
bool CEmmParameterReader::isDraftModeEnabled() const { return readBool(PARI::EBY_ENABLE_DRAFT_MODE, true); }

bool CEmmParameterReader::isEnduranceTestActive() const {
  return readBool(PARI::EBY_ENDURANCE_TEST_IS_ACTIVE, false);
}

std::int32_t CEmmParameterReader::readHoopPositionX() const { return readLong(PARI::EBY_HOOP_POSITION_X, 0); }

std::int32_t CEmmParameterReader::readHoopPositionY() const { return readLong(PARI::EBY_HOOP_POSITION_Y, 0); }

double CEmmParameterReader::readThreadTension() const { return readDouble(PARI::EBY_THREAD_TENSION, 0.0); }

std::int32_t CEmmParameterReader::readSpeedLimitMax() const {
  // The fallback replaces a missing limit even when the parameter has a value. With nothing
  // published the limits are 100 and 1000, and the speed limit itself stands at the upper one.
  return readLong(PARI::EBY_SPEED_LIMIT, 1000, EWhich::eMaximum);
}

std::int32_t CEmmParameterReader::readSliderPositionMax() const {
  return readLong(PARI::VYX_SSU_SLIDER_POS, 100, EWhich::eMaximum);
}

std::int32_t CEmmParameterReader::readSpeedLimitMin() const {
  return readLong(PARI::EBY_SPEED_LIMIT, 100, EWhich::eMinimum);
}

std::int32_t CEmmParameterReader::readCorrectionOffsetX() const {
  return readLong(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 0);
}

std::int32_t CEmmParameterReader::readCorrectionOffsetY() const {
  return readLong(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, 0);
}

// Shares its fallback with readSliderPositionMax, so an unpublished slider counts as fully open,
// 100 of 100.
std::int32_t CEmmParameterReader::readSliderPosition() const { return readLong(PARI::VYX_SSU_SLIDER_POS, 100); }

bool CEmmParameterReader::isStopForManualCut() const { return readBool(PARI::EBY_STOP_FOR_MANUAL_CUT, false); }

bool CEmmParameterReader::isThreadlessStitching() const { return readBool(PARI::VYX_THREADLESS_STITCHING, false); }

std::int32_t CEmmParameterReader::readUpperThreadPreObservingCount() const {
  // The 12 stands in only for a missing number; a published 0 is returned as 0.
  return readLong(PARI::VYX_UPPER_THREAD_PRE_OBSERVING_COUNT, 12);
}

bool CEmmParameterReader::isUpperThreadMonitorOn() const {
  return readBool(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, false);
}

}  // namespace EMMCmd
