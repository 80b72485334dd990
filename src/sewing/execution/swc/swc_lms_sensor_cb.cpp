#include "sewing/execution/swc/swc_lms_sensor_cb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/swc_execution_journal.h"

namespace SWC {
namespace {

constexpr std::string_view kOwner = "CSwcLMSSensorCB";

}  // namespace

CSwcLMSSensorCB::CSwcLMSSensorCB(ISewingController* controller, oxf::OMThread* thread)
    : itsISewingController(controller), myThread(thread) {}

bool CSwcLMSSensorCB::startBehavior() { return journalNoteAndAnswer(true, kOwner, "startBehavior"); }

void CSwcLMSSensorCB::refreshResolution() {
  const PARI::TParameterConstPtr published =
      PARI::getLastParameterChanged(PARI::SEW_LMS_TOOL_RESOLUTION);
  if (!hasValue(published)) return;
  const PARI::CVariant* value = published->getValue(PARI::TEMP, true);
  if (!value->isNumeric()) return;
  // A count has a length: a resolution of 0 or less would divide by zero or
  // turn the direction round, so the last usable one is kept.
  const std::int32_t resolution = value->getLong();
  if (resolution > 0) myResolution = resolution;
}

std::int32_t CSwcLMSSensorCB::convertMmToCounts(float mm) {
  refreshResolution();
  // Micrometres, truncated; lengths beyond what a long holds end at its
  // limits instead of overflowing.
  const float micrometres = mm * 1000.0F;
  if (std::isnan(micrometres)) return 0;
  const float clamped = std::clamp(micrometres, -2147483648.0F, 2147483520.0F);
  return static_cast<std::int32_t>(clamped) / myResolution;
}

void CSwcLMSSensorCB::reportLMSValue(std::int32_t counts) { calcLMSValue(counts, false); }

void CSwcLMSSensorCB::calcLMSValue(std::int32_t counts, bool absolute) {
  refreshResolution();
  // Counts times micrometres per count, held wide so that no count overflows.
  const std::int64_t micrometres = std::int64_t{counts} * myResolution;
  const float length = static_cast<float>(micrometres) / 1000.0F;
  if (itsCSwcOperations == nullptr) return;
  const PARI::TParameterConstPtr currentLength(
      new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(length)));
  if (absolute) {
    itsCSwcOperations->notifyParameterChanged(currentLength);
  } else {
    itsCSwcOperations->notifyParameterChangeRequest(currentLength);
  }
}

void CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor() {
  journalNote(kOwner, "receiveEvSwcActivateLmsSensor");
}
void CSwcLMSSensorCB::receiveEvSwcDeActivateLmsSensor() {
  journalNote(kOwner, "receiveEvSwcDeActivateLmsSensor");
}
void CSwcLMSSensorCB::receiveEvSwcWaitForLmsPresserFootIsPossible() {
  journalNote(kOwner, "receiveEvSwcWaitForLmsPresserFootIsPossible");
}
void CSwcLMSSensorCB::receiveEvSwcLmsPresserFootIsPossibleSignaled() {
  journalNote(kOwner, "receiveEvSwcLmsPresserFootIsPossibleSignaled");
}

}  // namespace SWC
