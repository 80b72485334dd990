#include "embroidery/emmcmdans/move_ans_module.h"

#include <atomic>
#include <optional>

#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emm/module_wire.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "machine/ccvi/condition_items.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmdANS {
namespace {

std::atomic<CMoveANSModule*> gInstance{nullptr};

void trace(std::int32_t level, const char* text, std::int32_t value) {
  const TCSI::CTraceSource& source = EMM::getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::traceText(source, level, TCSI::eKindDefault, std::string(text) + std::to_string(value));
}

// The magnitude that a move field keeps, traced when it loses bits.
void noteMagnitude(std::int32_t distance) {
  const std::int64_t magnitude = distance < 0 ? -static_cast<std::int64_t>(distance) : distance;
  if (magnitude <= CMoveANSModule::kMaxMagnitude) return;
  trace(TCSI::eTraceWarning, "Move distance beyond 65535, only its low 16 bits are sent: ", distance);
}

}  // namespace

CMoveANSModule& CMoveANSModule::instance() {
  CMoveANSModule* builder = gInstance.load();
  if (builder == nullptr) {
    builder = new CMoveANSModule();
    gInstance.store(builder);
  }
  return *builder;
}

void CMoveANSModule::release() { delete gInstance.exchange(nullptr); }

bool CMoveANSModule::hasInstance() noexcept { return gInstance.load() != nullptr; }

std::int32_t CMoveANSModule::computeMoveX(std::int32_t targetX) {
  const MSGI::TMessageRef<EBYI::CMsgEBYHoopStatus> status = EBYI::CMsgEBYHoopStatus::getLastMessage();
  if (status.isNull()) {
    TCSI::traceText(EMM::getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault, kNoHoopStatus);
    return 0;
  }
  trace(TCSI::eTraceInfo, "New hoop-position x =  ", targetX);
  trace(TCSI::eTraceInfo, "Actual hoop-position x =  ", status->getPosInHoopX());
  const std::optional<std::int32_t> offset =
      EMMCmd::CEmmParameterReader::getInstance().readWholeNumber(PARI::EBY_NEEDLE_OFFSET_X);
  const std::int32_t target = offset ? targetX + *offset : targetX;
  const std::int32_t distance = status->getPosInHoopX() - target;
  trace(TCSI::eTraceInfo, "MoveInX =  ", distance);
  return 2 * distance;
}

std::int32_t CMoveANSModule::computeMoveY(std::int32_t targetY) {
  const MSGI::TMessageRef<EBYI::CMsgEBYHoopStatus> status = EBYI::CMsgEBYHoopStatus::getLastMessage();
  if (status.isNull()) {
    TCSI::traceText(EMM::getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault, kNoHoopStatus);
    return 0;
  }
  trace(TCSI::eTraceInfo, "New hoop-position y =  ", targetY);
  trace(TCSI::eTraceInfo, "Actual hoop-position y =  ", status->getPosInHoopY());
  const std::int32_t offset = getParameterValue(PARI::EBY_NEEDLE_OFFSET_Y);
  const std::int32_t distance = status->getPosInHoopY() + appliedNeedleOffsetY_ - targetY - offset;
  appliedNeedleOffsetY_ = offset;
  trace(TCSI::eTraceInfo, "MoveInY =  ", distance);
  return 2 * distance;
}

std::int32_t CMoveANSModule::computeCorrectionMoveX(std::int32_t x) {
  if (!isCalibratingReferencePoint()) return 0;
  return 2 * (getParameterValue(PARI::EBY_MODULE_CORRECTION_OFFSET_X) - x);
}

std::int32_t CMoveANSModule::computeCorrectionMoveY(std::int32_t y) {
  if (!isCalibratingReferencePoint()) return 0;
  return 2 * (getParameterValue(PARI::EBY_MODULE_CORRECTION_OFFSET_Y) - y);
}

std::string CMoveANSModule::buildMoveCommand(std::int32_t moveX, std::int32_t moveY) {
  return buildMoveCommand(moveX, moveY, 0);
}

std::string CMoveANSModule::buildMoveCommand(std::int32_t moveX, std::int32_t moveY, std::int32_t rampSetId) {
  if (moveX == 0 && moveY == 0) return {};
  noteMagnitude(moveX);
  noteMagnitude(moveY);
  std::string command = rampSetId >= 1 ? "Dl" : "Dz";
  EMM::appendCoordinate(command, moveX);
  EMM::appendCoordinate(command, moveY);
  command += static_cast<char>(calculateChecksum(command, command.size()));
  return command;
}

std::uint8_t CMoveANSModule::calculateChecksum(const std::string& bytes, std::size_t count) {
  return EMM::calculateChecksum(std::string_view(bytes).substr(0, count));
}

std::int32_t CMoveANSModule::getParameterValue(std::int32_t id) {
  return EMMCmd::CEmmParameterReader::getInstance().readWholeNumber(id).value_or(0);
}

bool CMoveANSModule::isCalibratingReferencePoint() {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  return subMode == kCalibrateEbyReferencePoint;
}

void CMoveANSModule::onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) {
  if (message.getConditionItem() == CCVI::getConditionItemId("EmbroideryModuleCalibrated") && !message.isFulfilled()) {
    appliedNeedleOffsetY_ = 0;
  }
}

}  // namespace EMMCmdANS
