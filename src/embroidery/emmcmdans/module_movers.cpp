#include "embroidery/emmcmdans/module_movers.h"

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emm/module_wire.h"
#include "embroidery/emmcmdans/move_ans_module.h"
#include "parameters/pari/param_ids.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmdANS {
namespace {

using EMMCmd::eDone;
using EMMCmd::eFailed;
using EMMCmd::EMoveResult;
using EMMCmd::ePending;

// Every move command and every listen request waits for one byte.
constexpr std::int32_t kReplyLength = 1;

bool isAck(const std::string& reply) {
  return !reply.empty() && static_cast<std::uint8_t>(reply.front()) == EMM::kAck;
}

// Sends the command, if there is one: pending, else done at once.
EMoveResult sendMove(EBYI::CMsgEBYSendData::CMsgEBYSendDataSender& sender, const std::string& command) {
  if (command.empty()) return eDone;
  (void)sender.send(command, kReplyLength);
  return ePending;
}

// The first 0x06 of a two-step move accepts it: the mover listens for the
// end and the move is still running; a 0x06 while nothing is pending ends it.
EMoveResult judgeTwoStepReply(const std::string& reply, EMoveResult& state,
                              EBYI::CMsgEBYSendData::CMsgEBYSendDataSender& sender) {
  if (!isAck(reply)) return eFailed;
  const EMoveResult before = state;
  if (state == ePending) {
    state = eDone;
    (void)sender.send(std::string(), kReplyLength);
  }
  return before;
}

// The move builder ends with the mover that used it last.
void endMoveBuilder() {
  (void)CMoveANSModule::instance();
  CMoveANSModule::release();
}

}  // namespace

// ---------------------------------------------------------------- drive running

CMoveModuleDriveRunning::~CMoveModuleDriveRunning() { endMoveBuilder(); }

EMoveResult CMoveModuleDriveRunning::onResponse(const std::string& reply) { return isAck(reply) ? eDone : eFailed; }

EMoveResult CMoveModuleDriveRunning::moveDriveRunningExt(std::int32_t /*x*/, std::int32_t /*y*/,
                                                         std::int32_t /*flagA*/, std::int32_t /*rampSetId*/,
                                                         std::int32_t /*flagB*/) {
  TCSI::traceText(EMM::getTraceSource(), TCSI::eTraceError, TCSI::eKindDefault, kNoExtendedMove);
  return eFailed;
}

EMoveResult CMoveModuleDriveRunning::moveDriveRunning(std::int32_t x, std::int32_t y) {
  CMoveANSModule& builder = CMoveANSModule::instance();
  const std::int32_t moveX = builder.computeMoveX(x);
  const std::int32_t moveY = builder.computeMoveY(y);
  return sendMove(*this, CMoveANSModule::buildMoveCommand(moveX, moveY));
}

// ---------------------------------------------------------------- correction offset

CMoveModuleOffset::CMoveModuleOffset() {
  setParamFilter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, true);
  setParamFilter(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, true);
}

CMoveModuleOffset::~CMoveModuleOffset() {
  setParamFilter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, false);
  setParamFilter(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, false);
  endMoveBuilder();
}

EMoveResult CMoveModuleOffset::onResponse(const std::string& reply) { return judgeTwoStepReply(reply, state_, *this); }

EMoveResult CMoveModuleOffset::moveOffset(std::int32_t dx, std::int32_t dy) {
  CMoveANSModule& builder = CMoveANSModule::instance();
  const std::int32_t moveX = builder.computeCorrectionMoveX(dx);
  const std::int32_t moveY = builder.computeCorrectionMoveY(dy);
  const EMoveResult result = sendMove(*this, CMoveANSModule::buildMoveCommand(moveX, moveY));
  if (result == ePending) state_ = ePending;
  return result;
}

// ---------------------------------------------------------------- reference position

CMoveModuleToReferencePosition::~CMoveModuleToReferencePosition() { endMoveBuilder(); }

EMoveResult CMoveModuleToReferencePosition::onResponse(const std::string& reply) {
  return judgeTwoStepReply(reply, state_, *this);
}

EMoveResult CMoveModuleToReferencePosition::moveToReferencePosition(std::int32_t x, std::int32_t y,
                                                                    bool /*isHoopMove*/) {
  return moveToHoopPosition(x, y);
}

EMoveResult CMoveModuleToReferencePosition::moveToReferencePositionExt(std::int32_t x, std::int32_t y,
                                                                       std::int32_t /*flagA*/, std::int32_t rampSetId,
                                                                       std::int32_t /*flagB*/) {
  return moveTo(x, y, rampSetId);
}

EMoveResult CMoveModuleToReferencePosition::moveToHoopPosition(std::int32_t x, std::int32_t y) { return moveTo(x, y, 0); }

EMoveResult CMoveModuleToReferencePosition::moveTo(std::int32_t x, std::int32_t y, std::int32_t rampSetId) {
  CMoveANSModule& builder = CMoveANSModule::instance();
  const std::int32_t moveX = builder.computeMoveX(x);
  const std::int32_t moveY = builder.computeMoveY(y);
  const EMoveResult result = sendMove(*this, CMoveANSModule::buildMoveCommand(moveX, moveY, rampSetId));
  if (result == ePending) state_ = ePending;
  return result;
}

}  // namespace EMMCmdANS
