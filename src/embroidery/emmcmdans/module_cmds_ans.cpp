/*
 * Turns script commands into short byte requests to the embroidery module, and the replies into
 * messages, session variables and a successful or failed end. For a command that talks to the
 * module, doExecute leads to the shared request(), the receiver passes the reply to onReply, and
 * onReply ends the command unless the time-out does so first. The state, calibration and
 * relocation commands share the one hoop object, which turns a hoop code into a hoop type. The
 * relocation has a stage more: it waits for the user's answer and sends its request only after a
 * confirmation.
 */
#include "embroidery/emmcmdans/module_cmds_ans.h"

#include <optional>

#include "designs/hgd/get_hoop.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "embroidery/emmcmdans/move_ans_module.h"
#include "machine/ccvi/condition_items.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_session.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmdANS {
namespace {

// Bits of the one-byte status that "A" returns; the replies to "C" and "F" are masked with the
// same low four bits. A reply of 0x87, for example, is hoop code 7 with the free arm attached, not
// moving and without a sensor fault.
constexpr std::uint8_t kHoopCodeBits = 0x0F;
constexpr std::uint8_t kYSensorFault = 0x10;
constexpr std::uint8_t kXSensorFault = 0x20;
constexpr std::uint8_t kMoving = 0x40;
constexpr std::uint8_t kFreeArm = 0x80;
// A hoop status of a hoop that stands at its position.
constexpr std::int32_t kStandsAtPosition = 1;
constexpr std::int32_t kNoHoop = 1;

void endAs(CMDI::ICmd& command, bool successful) {
  if (successful) {
    command.notifySuccessful();
  } else {
    command.notifyFailed();
  }
}

std::int32_t itemId(const char* name) { return CCVI::getConditionItemId(name); }

// The base position of a type of the multi-position hoop (107, 207 -> 7).
std::int32_t positionOf(std::int32_t type) { return type >= 100 && type < 300 ? type % 100 : type; }

}  // namespace

// ---------------------------------------------------------------- shared request

void CModuleRequestCmd::onInitialize() { detach(); }

void CModuleRequestCmd::onAbort() { detach(); }

void CModuleRequestCmd::onTimeout() {
  detach();
  notifyFailed();
}

// The receiver does not exist before the first request, so a first run gets here from onInitialize
// with nothing to detach. It is kept afterwards, and a later request attaches it again.
void CModuleRequestCmd::detach() {
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

// The receiver is attached before the bytes go out, so that even an immediate reply finds a
// listener. Every path that ends the wait has to detach it again.
void CModuleRequestCmd::request(const std::string& bytes, std::int32_t replyLength, std::int32_t timeoutMs) {
  if (receiver_ == nullptr) {
    // Attached as it is made.
    receiver_ = std::make_unique<CReceiver>(*this);
  } else {
    receiver_->attachToChannel();
  }
  (void)EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(bytes, replyLength);
  startTimeout(timeoutMs);
}

// An empty reply reads as 0, which is neither of the letters "EB" accepts nor the '*' that "(T*"
// needs, so both of those commands fail on it.
std::uint8_t CModuleRequestCmd::firstByte(const std::string& reply) {
  return reply.empty() ? 0 : static_cast<std::uint8_t>(reply.front());
}

void CModuleRequestCmd::CReceiver::onMessage(EBYI::CMsgEBYReceiveData& message) {
  if (!command_.isExecuting()) return;
  // Detached before the handler runs: one request takes one reply, and a handler that called
  // request() again would keep its new attachment.
  detachFromChannel();
  command_.onReply(message.getDataReceived());
}

// ---------------------------------------------------------------- module state

void CCmdEMMGetEbyModuleState::describe(SERI::ISerContext& context) {
  describeValue(context, "PublishStatus", PublishStatus);
}

void CCmdEMMGetEbyModuleState::doExecute() { request("A", 1, kTimeoutMs); }

void CCmdEMMGetEbyModuleState::onReply(const std::string& reply) {
  // Without a hoop object the command fails before anything is published.
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  if (hoop == nullptr) {
    notifyFailed();
    return;
  }
  const std::uint8_t status = firstByte(reply);
  const std::int32_t code = status & kHoopCodeBits;
  const bool xSensorIsOk = (status & kXSensorFault) == 0;
  const bool ySensorIsOk = (status & kYSensorFault) == 0;
  const bool freeArm = (status & kFreeArm) != 0;
  // The type is read back from the hoop object rather than taken from the code, since the two can
  // differ: a type such as 107 stands for position 7. The object gets its new code only here,
  // together with the message that announces it.
  const auto publishStatus = [&] {
    hoop->setHoopType(code);
    (void)EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(hoop->getHoopType(), kStandsAtPosition,
                                                                 hoop->getRelocatedPositionX(),
                                                                 hoop->getRelocatedPositionY(), xSensorIsOk, ySensorIsOk);
  };
  // A free arm parameter that has no value yet counts as no change. If it is known and differs
  // from the reply, the new value goes out first, then the calibration item is sent with false,
  // then the hoop status.
  const std::optional<std::int32_t> known =
      EMMCmd::CEmmParameterReader::getInstance().readWholeNumber(PARI::EBY_FREEARM_IS_ATTACHED);
  if (known && (*known != 0) != freeArm) {
    (void)PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::EBY_FREEARM_IS_ATTACHED, new PARI::CVariant(freeArm))));
    (void)CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
        itemId("EmbroideryModuleCalibrated"), false, false);
    publishStatus();
  }
  // The status is also due when no hoop status was ever sent, since other commands here start from
  // the last one and fail without it, or when the script asks for it.
  if (EBYI::CMsgEBYHoopStatus::getLastMessage().isNull() || PublishStatus) publishStatus();
  notifySuccessful();
}

// ---------------------------------------------------------------- moving state

void CCmdEMMGetEbyModuleMovingState::doExecute() { request("A", 1, kTimeoutMs); }

// Success means that the module stands still: 0x07 succeeds, 0x47 fails. A script cannot tell a
// failure because of movement from a time-out, as both end in notifyFailed.
void CCmdEMMGetEbyModuleMovingState::onReply(const std::string& reply) {
  endAs(*this, (firstByte(reply) & kMoving) == 0);
}

// ---------------------------------------------------------------- BIOS

void CCmdEMMEnterBios::doExecute() { request("EB", 1, kTimeoutMs); }

void CCmdEMMEnterBios::onReply(const std::string& reply) {
  const std::uint8_t answer = firstByte(reply);
  endAs(*this, answer == 'O' || answer == 'Q');
}

// ---------------------------------------------------------------- correction offsets

std::string CCmdEMMSetModuleCorrectionOffsets::buildCommand(std::int32_t offsetX, std::int32_t offsetY) {
  // Only the low byte of an offset is sent, in two's complement: -3 becomes 0xFD, and a value
  // outside -128 to 127 loses its upper bits. An offset of 0 puts a zero byte into the string, so
  // its length has to come from size() and not from a terminator.
  std::string command = "(T*";
  command += static_cast<char>(static_cast<std::uint8_t>(offsetX & 0xFF));
  command += static_cast<char>(static_cast<std::uint8_t>(offsetY & 0xFF));
  // The checksum covers the five bytes built so far and becomes the sixth; anything added to the
  // command has to go in before it.
  command += static_cast<char>(CMoveANSModule::calculateChecksum(command, command.size()));
  return command;
}

void CCmdEMMSetModuleCorrectionOffsets::doExecute() {
  const EMMCmd::CEmmParameterReader& reader = EMMCmd::CEmmParameterReader::getInstance();
  // Four reply bytes are awaited, although onReply looks only at the first.
  request(buildCommand(reader.readCorrectionOffsetX(), reader.readCorrectionOffsetY()), 4, kTimeoutMs);
}

void CCmdEMMSetModuleCorrectionOffsets::onReply(const std::string& reply) {
  if (firstByte(reply) == '*') {
    notifySuccessful();
    return;
  }
  EMM::traceLine(TCSI::eTraceError, kNotStored);
  notifyFailed();
}

// ---------------------------------------------------------------- calibration

void CCmdEMMCalibrateModule::doExecute() { request("C", 1, kTimeoutMs); }

void CCmdEMMCalibrateModule::onReply(const std::string& reply) {
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  if (hoop == nullptr) {
    notifyFailed();
    return;
  }
  // Only the hoop object learns the code here. No hoop status is sent, so listeners hear of the
  // hoop through a later state request that publishes.
  hoop->setHoopType(firstByte(reply) & kHoopCodeBits);
  notifySuccessful();
}

// ---------------------------------------------------------------- start position in the next hoop position

void CCmdEMMEbyStartPositionInNextHoopPosition::describe(SERI::ISerContext& context) {
  describeValue(context, "HoopType", HoopType);
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "RequestedPositionX", RequestedPositionX);
  describeValue(context, "RequestedPositionY", RequestedPositionY);
}

// Moves the requested point by the distance between the start points of the two hoop positions. If
// the current start point has Y 100, the next one Y 900 and the requested Y is 50, the result is
// 900 + 50 - 100 = 850.
void CCmdEMMEbyStartPositionInNextHoopPosition::doExecute() {
  const MSGI::TMessageRef<EBYI::CMsgEBYHoopStatus> status = EBYI::CMsgEBYHoopStatus::getLastMessage();
  // A hoop type of 1 on either side means that there is no hoop to map from or to.
  if (status.isNull() || status->getHoopType() == kNoHoop || HoopType == kNoHoop) {
    notifyFailed();
    return;
  }
  const HGD::THoopPtr current = HGD::getHoop(status->getHoopType());
  const HGD::THoopPtr next = HGD::getHoop(HoopType);
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!current.isNull() && !next.isNull()) {
    x = next->getStartPoint().getX() + RequestedPositionX - current->getStartPoint().getX();
    y = next->getStartPoint().getY() + RequestedPositionY - current->getStartPoint().getY();
  }
  // Zero stands for "no position", which is what x and y keep when either hoop cannot be looked
  // up; a computed 0 ends the same way. The session variables stay untouched on failure.
  if (x == 0 || y == 0) {
    notifyFailed();
    return;
  }
  // PositionX and PositionY hold the names of the variables to write, not coordinates.
  CMDI::CVariableContext* const variables = getVariableContext(true);
  variables->setValue(PositionX, static_cast<double>(x));
  variables->setValue(PositionY, static_cast<double>(y));
  notifySuccessful();
}

// ---------------------------------------------------------------- relocation

// The user's answers to the relocation's condition item, heard while the
// command waits for them.
class CCmdEMMRelocateEbyHoop::CUserAnswers final
    : public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver {
 public:
  explicit CUserAnswers(CCmdEMMRelocateEbyHoop& command) : command_(command) {}
  void onCMsgCCVConditionItemUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message) override {
    if (command_.isExecuting()) command_.onConfirmed(message.getConditionItem());
  }
  void onCMsgCCVConditionItemUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message) override {
    if (command_.isExecuting()) command_.onCancelled(message.getConditionItem());
  }
  // Both bases have an attachToChannel and a detachFromChannel, so each call has to name its base;
  // the two channels are switched together.
  void attach() {
    CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver::attachToChannel();
    CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver::attachToChannel();
  }
  void detach() {
    CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver::detachFromChannel();
    CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver::detachFromChannel();
  }

 private:
  CCmdEMMRelocateEbyHoop& command_;
};

// Constructor and destructor are defined here because the header only declares CUserAnswers, and
// the unique_ptr needs the complete type to delete it.
CCmdEMMRelocateEbyHoop::CCmdEMMRelocateEbyHoop() = default;
CCmdEMMRelocateEbyHoop::~CCmdEMMRelocateEbyHoop() = default;

void CCmdEMMRelocateEbyHoop::describe(SERI::ISerContext& context) {
  describeValue(context, "HoopType", HoopType);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "HoopRelocated", HoopRelocated);
}

// `from` may be a full hoop type, which is reduced to its position first, while `to` has to be the
// plain position. From 107 to 11 gives 1600, from 109 to 7 gives -800. The result has a meaning
// only between two different positions, and 0 says that `to` is none of the three.
std::int32_t CCmdEMMRelocateEbyHoop::computeRelocationDistance(std::int32_t to, std::int32_t from) {
  const std::int32_t position = positionOf(from);
  switch (to) {
    case 7:
      return position == 11 ? -2 * kPositionStep : -kPositionStep;
    case 9:
      return position == 11 ? -kPositionStep : kPositionStep;
    case 11:
      return position == 7 ? 2 * kPositionStep : kPositionStep;
    default:
      return 0;
  }
}

// A run that ended while waiting may have left the answer receivers attached. The time-out needs
// no such step, because this command starts it only in request(), after it has stopped listening.
void CCmdEMMRelocateEbyHoop::onInitialize() {
  CModuleRequestCmd::onInitialize();
  stopListening();
}

void CCmdEMMRelocateEbyHoop::onAbort() {
  CModuleRequestCmd::onAbort();
  stopListening();
}

void CCmdEMMRelocateEbyHoop::stopListening() {
  if (answers_ != nullptr) answers_->detach();
}

void CCmdEMMRelocateEbyHoop::doExecute() {
  const MSGI::TMessageRef<EBYI::CMsgEBYHoopStatus> status = EBYI::CMsgEBYHoopStatus::getLastMessage();
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  const char* itemName = nullptr;
  const char* insideSet = nullptr;
  const char* outsideSet = nullptr;
  switch (HoopType) {
    case 7:
      itemName = "RepositionToVastrimLower";
      insideSet = "EMC_RepositionToVastrimLower";
      outsideSet = "EMC_RepositionToVastrimLowerFootRaised";
      break;
    case 9:
      itemName = "RepositionToVastrimMiddle";
      insideSet = "EMC_RepositionToVastrimMiddle";
      outsideSet = "EMC_RepositionToVastrimMiddleFootRaised";
      break;
    case 11:
      itemName = "RepositionToVastrimUpper";
      insideSet = "EMC_RepositionToVastrimUpper";
      outsideSet = "EMC_RepositionToVastrimUpperFootRaised";
      break;
    default:
      break;
  }
  // Fails for a target other than 7, 9 or 11, and without a hoop status to start from.
  if (status.isNull() || itemName == nullptr) {
    notifyFailed();
    return;
  }
  // The status is copied because onReply works out the new Y from where the relocation started,
  // and other status messages may come while the user is being asked.
  statusType_ = status->getHoopType();
  statusX_ = status->getPosInHoopX();
  statusY_ = status->getPosInHoopY();
  xSensorIsOk_ = status->getXSensorIsOk();
  ySensorIsOk_ = status->getYSensorIsOk();
  // The Y that the present point would have in the target position. From type 109 at Y 100 to
  // position 7 it is 100 - 800 = -700. If the hoop does not hold that point, or there is no hoop
  // object, the "FootRaised" set is checked instead.
  const std::int32_t testY = statusY_ + computeRelocationDistance(HoopType, statusType_);
  const bool inside = hoop != nullptr && hoop->isPositionInHoop(statusX_, testY);
  // Set before the receivers are attached, since both answer handlers compare against it; they in
  // turn are attached before the question goes out, so that no answer is missed.
  item_ = itemId(itemName);
  if (answers_ == nullptr) {
    // Attached as they are made.
    answers_ = std::make_unique<CUserAnswers>(*this);
  } else {
    answers_->attach();
  }
  (void)CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(item_, false, true);
  (void)CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender::send(inside ? insideSet : outsideSet, false);
}

// Confirming a different item ends the wait and fails the command, whereas cancelling a different
// item is ignored and the wait goes on.
void CCmdEMMRelocateEbyHoop::onConfirmed(std::int32_t item) {
  stopListening();
  if (item != item_) {
    notifyFailed();
    return;
  }
  // The confirmation alone proves nothing, so the module is asked which position it now detects.
  request("F", 1, kTimeoutMs);
}

void CCmdEMMRelocateEbyHoop::onCancelled(std::int32_t item) {
  if (item != item_) return;
  stopListening();
  (void)CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender::send(CCVI::getConditionItemName(item_));
  (void)CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(item_, true, false);
  notifyFailed();
}

// The command succeeds whatever position is reported; the script has to read HoopRelocated to
// learn whether it is the requested one.
void CCmdEMMRelocateEbyHoop::onReply(const std::string& reply) {
  const std::int32_t code = firstByte(reply) & kHoopCodeBits;
  const bool relocated = code == HoopType;
  CMDI::CVariableContext* const variables = getVariableContext(true);
  if (EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance()) {
    hoop->setHoopType(code);
    const std::int32_t distance = computeRelocationDistance(code, statusType_);
    // The real position is published even if it is the wrong one. Starting from type 109 at Y 200
    // with 11 requested, a reported 7 gives 200 - 800 = -600. An unchanged type, or a code outside
    // the three positions, leaves PositionY and the hoop status alone.
    if (hoop->getHoopType() != statusType_ && distance != 0) {
      const std::int32_t newY = statusY_ + distance;
      variables->setValue(PositionY, static_cast<double>(newY));
      (void)EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(hoop->getHoopType(), kStandsAtPosition, statusX_,
                                                                   newY, xSensorIsOk_, ySensorIsOk_);
    }
  }
  if (!relocated) {
    (void)CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(item_, false, false);
  }
  variables->setValue(HoopRelocated, relocated ? 1.0 : 0.0);
  notifySuccessful();
}

// ---------------------------------------------------------------- block transfer

void CCmdEMMSendBinaryFileData::describe(SERI::ISerContext& context) {
  describeValue(context, "FileName", FileName);
  describeValue(context, "FileLocation", FileLocation);
  describeValue(context, "BlockSize", BlockSize);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

// ---------------------------------------------------------------- registration

void registerCommands() {
  // Each name equals what the command's getClassName() returns, and each creator makes a new
  // command per call.
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdEMMGetEbyModuleState", []() -> CMDI::ICmd* { return new CCmdEMMGetEbyModuleState(); });
  factory.registerCreator("CCmdEMMGetEbyModuleMovingState",
                          []() -> CMDI::ICmd* { return new CCmdEMMGetEbyModuleMovingState(); });
  factory.registerCreator("CCmdEMMEnterBios", []() -> CMDI::ICmd* { return new CCmdEMMEnterBios(); });
  factory.registerCreator("CCmdEMMSetModuleCorrectionOffsets",
                          []() -> CMDI::ICmd* { return new CCmdEMMSetModuleCorrectionOffsets(); });
  factory.registerCreator("CCmdEMMCalibrateModule", []() -> CMDI::ICmd* { return new CCmdEMMCalibrateModule(); });
  factory.registerCreator("CCmdEMMEbyStartPositionInNextHoopPosition",
                          []() -> CMDI::ICmd* { return new CCmdEMMEbyStartPositionInNextHoopPosition(); });
  factory.registerCreator("CCmdEMMRelocateEbyHoop", []() -> CMDI::ICmd* { return new CCmdEMMRelocateEbyHoop(); });
  factory.registerCreator("CCmdEMMSendBinaryFileData",
                          []() -> CMDI::ICmd* { return new CCmdEMMSendBinaryFileData(); });
}

}  // namespace EMMCmdANS
