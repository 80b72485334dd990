// Hands arbitrary module replies to every mover's `onResponse` after each
// kind of move, to the module's EEPROM parameter list, to the hoop-type
// request and to the module's script commands. Whatever the bytes: no
// crash, every answer is a move result the caller knows, a mover asks the
// link only for a 9-byte move command with its checksum or for an empty
// listen request of one byte, a listen request goes out exactly when a
// reply leaves a two-step move running, and a move that is over stays over;
// the list publishes only while a request is pending, the hoop-type request
// hands the hoop a code of four bits, and a script command ends exactly
// once, by its reply or its time-out.
//
// Input: byte 0 chooses the receiver (modulo 11: drive running, its
// extended form, correction offset, reference position, its extended form
// with ramp set id 0 and 1, hoop position; the EEPROM list; the hoop-type
// request; a script command of the module variant; a waiting script command
// of the shared package on the variant's request objects); byte 1 bit 0: a hoop status is published,
// bit 1: the reference point is being calibrated (for the list: a request
// is pending; for the commands: the user confirms a relocation), bits 2 to
// 7 the list's parameter or the command; bytes 2 to 9 the target and the
// status position (signed 16-bit, high byte first); the rest are replies,
// each a length byte (modulo 4, for the list and the commands modulo 16) and
// that many bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../emulator/uart_fuzz_harness.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emm/module_wire.h"
#include "embroidery/emmcmd/module_data_cmds.h"
#include "embroidery/emmcmd/module_move_cmds.h"
#include "embroidery/emmcmd/module_parameter_cmds.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmdans/module_cmd_creator_ans.h"
#include "embroidery/emmcmdans/module_cmds_ans.h"
#include "embroidery/emmcmdans/module_eeprom_parameters_ans.h"
#include "embroidery/emmcmdans/module_movers.h"
#include "embroidery/emmcmdans/move_ans_module.h"
#include "fuzz_target.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/condition_items.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "scripts/cmdi/cmd_session.h"
#include "support/exm_mgr_double.h"
#include "support/persistence_double.h"
#include "system/sym/manager_slot.h"

namespace module_reply_fuzz {

namespace {

using EMMCmd::EMoveResult;
using uartfuzz::check;

// The requests of the movers, as the link would take them.
class CRequests final : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver {
 public:
  void onMessage(EBYI::CMsgEBYSendData& message) override {
    const std::string& bytes = message.getDataToSend();
    if (!moversOnly) {
      ++others;
      return;
    }
    check(message.getResponseSize() == 1);
    if (bytes.empty()) {
      ++listens;
      return;
    }
    check(bytes.size() == 9 && bytes[0] == 'D' && (bytes[1] == 'z' || bytes[1] == 'l'));
    check(static_cast<std::uint8_t>(bytes[8]) == EMM::calculateChecksum(std::string_view(bytes).substr(0, 8)));
    ++moves;
  }
  std::size_t moves = 0;
  std::size_t listens = 0;
  std::size_t others = 0;
  bool moversOnly = true;
};

class CPublisher final : public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender,
                         public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                         public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender,
                         public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender {};

// Counts the parameters the list and the commands publish.
class CPublished final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CPublished() { setAllParamFilters(true); }
  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { ++count; }
  std::size_t count = 0;
};

// A hoop that notes the codes it is given.
class CHoop final : public EBYI::IEbyHoop {
 public:
  std::int32_t getRelocatedPositionX() override { return 0; }
  std::int32_t getRelocatedPositionY() override { return 0; }
  std::int32_t getBobbinChangeX() override { return 0; }
  std::int32_t getBobbinChangeY() override { return 0; }
  std::int32_t getHoopType() override { return code; }
  bool isPositionInHoopOfType(std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool isPositionInHoop(std::int32_t, std::int32_t) override { return true; }
  bool isPositionInBaseHoop(std::int32_t, std::int32_t) override { return true; }
  std::int32_t getHoopCentreX() override { return 0; }
  std::int32_t getHoopCentreY() override { return 0; }
  std::int32_t getStartPointX() override { return 0; }
  std::int32_t getStartPointY() override { return 0; }
  bool isHoopAttached() override { return true; }
  std::int32_t getMultiPositionHoopPosition(std::int32_t, std::int32_t) override { return 1; }
  std::int32_t getStatusPositionX() override { return 0; }
  std::int32_t getStatusPositionY() override { return 0; }
  void setHoopType(std::int32_t moduleCode) override {
    check(moduleCode >= 0 && moduleCode <= 15);
    code = moduleCode;
  }
  void publishHoopConditions() override {}
  std::int32_t code = 1;
};

// A command's outcomes.
class CCallback final : public CMDI::ICmdCB {
 public:
  explicit CCallback(oxf::OMThread* thread) : thread_(thread) {}
  oxf::OMThread* getCallbackThread() override { return thread_; }
  void onCmdFailed() override { ++ends; }
  void onCmdSuccessful() override { ++ends; }
  int ends = 0;

 private:
  oxf::OMThread* thread_;
};

class CRig {
 public:
  CRig() {
    uartfuzz::startRuntime();
    THM::CThreadMgr::instance().registerThreadOwner(&owner_);
    runner = new uartfuzz::CRunner(owner_.getThread());
    MSGI::startMessageDelivery();
    // No hoop geometry is stored: the start position in another hoop asks
    // for one and finds none.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "fuzz");
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "fuzz");
    runner->run([this] {
      requests = new CRequests();
      publisher = new CPublisher();
      published = new CPublished();
      session = new CMDI::CCmdSession(owner_.getThread(), nullptr);
      callback = new CCallback(owner_.getThread());
    });
    EMMCmd::IModuleCmdCreator::setInstance(new EMMCmdANS::CModuleCmdCreator());
  }
  uartfuzz::CRunner* runner = nullptr;
  CRequests* requests = nullptr;
  CPublisher* publisher = nullptr;
  CPublished* published = nullptr;
  CMDI::CCmdSession* session = nullptr;
  CCallback* callback = nullptr;
  CHoop hoop;

 private:
  vyxtest::CPersistenceDoubleBase store_;
  vyxtest::CExmMGRDouble exm_{[](EXMI::IException&) {}};
  uartfuzz::COwner owner_{"EBY", 13};
};

std::int32_t signed16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
}

bool isKnown(EMoveResult result) {
  return result == EMMCmd::eDone || result == EMMCmd::eFailed || result == EMMCmd::ePending;
}

// Plays the replies into one mover after its move.
template <class TMover, class FMove>
void play(CRig& rig, FMove move, const std::uint8_t* data, std::size_t size, bool twoStep) {
  // Receivers learn their thread where they are made.
  std::unique_ptr<TMover> mover;
  rig.runner->run([&] { mover = std::make_unique<TMover>(); });
  const std::size_t movesBefore = rig.requests->moves;
  EMoveResult result = EMMCmd::eFailed;
  rig.runner->run([&] { result = move(*mover); });
  check(isKnown(result));
  check((result == EMMCmd::ePending) == (rig.requests->moves == movesBefore + 1));
  bool running = result == EMMCmd::ePending;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t wanted = data[i] % 4;
    ++i;
    const std::size_t length = std::min<std::size_t>(wanted, size - i);
    const std::string reply(reinterpret_cast<const char*>(data + i), length);
    i += length;
    const std::size_t listensBefore = rig.requests->listens;
    EMoveResult answer = EMMCmd::eFailed;
    rig.runner->run([&] { answer = mover->onResponse(reply); });
    check(isKnown(answer));
    const bool listened = rig.requests->listens != listensBefore;
    const bool acked = !reply.empty() && static_cast<std::uint8_t>(reply[0]) == EMM::kAck;
    if (!acked) check(answer == EMMCmd::eFailed && !listened);
    if (!twoStep) check(answer != EMMCmd::ePending && !listened);
    // Only a running move listens, once, and is then over.
    check(listened == (twoStep && acked && running));
    if (listened) check(answer == EMMCmd::ePending);
    if (!running && acked) check(answer == EMMCmd::eDone);
    if (acked) running = false;
  }
  rig.runner->run([&] { mover.reset(); });
  check(!EMMCmdANS::CMoveANSModule::hasInstance());
}


// The replies of the input, each a length byte (modulo 16) and that many
// bytes.
std::vector<std::string> repliesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> replies;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t wanted = data[i] % 16;
    ++i;
    const std::size_t length = std::min<std::size_t>(wanted, size - i);
    replies.emplace_back(reinterpret_cast<const char*>(data + i), length);
    i += length;
  }
  return replies;
}

// The list's replies after a read of one of its parameters; nothing is
// published while no request is pending.
void playList(CRig& rig, std::uint8_t selector, bool pending, const std::uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"EBY_MODULE_SERIAL_NUMBER",       "EBY_MODULE_TIME_WORKING",
                                       "EBY_MODULE_TIME_POWER_ON",       "EBY_MODULE_CORRECTION_OFFSET_X",
                                       "EBY_MODULE_CORRECTION_OFFSET_Y", "EBY_MODULE_BIOS_VERSION",
                                       "EBY_SPEED_LIMIT"};
  std::unique_ptr<EMMCmdANS::CModuleEepromParameters> list;
  rig.runner->run([&] {
    list = std::make_unique<EMMCmdANS::CModuleEepromParameters>();
    std::int32_t id = '1';
    for (const char* name : kNames) list->addParameter(name, new EMMCmd::CEepromParameter(id++, "long", 4));
    check(list->readParameter(kNames[selector % 7]));
    list->setRequestPending(pending);
  });
  for (const std::string& reply : repliesOf(data, size)) {
    const std::size_t before = rig.published->count;
    rig.runner->run([&] { (void)rig.publisher->EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(reply); });
    if (!pending) check(rig.published->count == before);
  }
  rig.runner->run([&] { list.reset(); });
}

// The hoop-type request's replies: each is done and gives the hoop a code.
void playHoopType(CRig& rig, const std::uint8_t* data, std::size_t size) {
  EBYI::IEbyHoop::setInstance(&rig.hoop);
  EMMCmdANS::CModuleCmdCreator creator;
  std::unique_ptr<EMMCmd::IGetEbyHoopType> request;
  rig.runner->run([&] {
    request = creator.createGetEbyHoopType();
    request->requestHoopType();
  });
  for (const std::string& reply : repliesOf(data, size)) {
    EMoveResult answer = EMMCmd::eFailed;
    rig.runner->run([&] { answer = request->onResponse(reply); });
    check(answer == EMMCmd::eDone);
  }
  rig.runner->run([&] { request.reset(); });
  EBYI::IEbyHoop::resetInstance();
}

// A script command with the replies, then its longest time-out: it has
// ended exactly once.
void playCommand(CRig& rig, std::uint8_t selector, bool confirm, const std::uint8_t* data, std::size_t size) {
  const bool withHoop = (selector & 8) != 0;
  if (withHoop) EBYI::IEbyHoop::setInstance(&rig.hoop);
  std::unique_ptr<CMDI::ICmd> command;
  rig.runner->run([&] {
    switch (selector % 8) {
      case 0: {
        auto state = std::make_unique<EMMCmdANS::CCmdEMMGetEbyModuleState>();
        state->PublishStatus = (selector & 16) != 0;
        command = std::move(state);
        break;
      }
      case 1: command = std::make_unique<EMMCmdANS::CCmdEMMGetEbyModuleMovingState>(); break;
      case 2: command = std::make_unique<EMMCmdANS::CCmdEMMEnterBios>(); break;
      case 3: command = std::make_unique<EMMCmdANS::CCmdEMMSetModuleCorrectionOffsets>(); break;
      case 4: command = std::make_unique<EMMCmdANS::CCmdEMMCalibrateModule>(); break;
      case 5: {
        auto next = std::make_unique<EMMCmdANS::CCmdEMMEbyStartPositionInNextHoopPosition>();
        next->HoopType = 13;
        next->PositionX = "x";
        next->PositionY = "y";
        command = std::move(next);
        break;
      }
      case 6: {
        auto relocate = std::make_unique<EMMCmdANS::CCmdEMMRelocateEbyHoop>();
        relocate->HoopType = (selector & 16) != 0 ? 9 : 11;
        relocate->PositionY = "y";
        relocate->HoopRelocated = "relocated";
        command = std::move(relocate);
        break;
      }
      default: command = std::make_unique<EMMCmdANS::CCmdEMMSendBinaryFileData>(); break;
    }
    rig.callback->ends = 0;
    command->prepare(rig.session);
    command->initialize();
    command->execute(rig.callback);
  });
  if (confirm && selector % 8 == 6) {
    const char* item = (selector & 16) != 0 ? "RepositionToVastrimMiddle" : "RepositionToVastrimUpper";
    rig.runner->run([&] {
      (void)rig.publisher->CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender::send(
          CCVI::getConditionItemId(item));
    });
  }
  for (const std::string& reply : repliesOf(data, size)) {
    rig.runner->run([&] { (void)rig.publisher->EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(reply); });
  }
  oxf::VirtualClock::advance(EMMCmdANS::CCmdEMMCalibrateModule::kTimeoutMs);
  oxf::VirtualClock::drain();
  // A relocation without the user's confirmation waits without a time-out.
  const bool waitsForUser = selector % 8 == 6 && !confirm && rig.callback->ends == 0;
  check(rig.callback->ends == (waitsForUser ? 0 : 1));
  rig.runner->run([&] {
    command->abort();
    command.reset();
  });
  if (withHoop) EBYI::IEbyHoop::resetInstance();
}

// A waiting module script command of the shared package, with the module
// variant's request objects, given the replies and then its longest wait
// (the drive-running moves: the watched variable set): it has ended exactly
// once.
void playModuleCommand(CRig& rig, std::uint8_t selector, std::int32_t x, std::int32_t y, const std::uint8_t* data,
                       std::size_t size) {
  const bool withHoop = (selector & 8) != 0;
  if (withHoop) EBYI::IEbyHoop::setInstance(&rig.hoop);
  std::unique_ptr<CMDI::ICmd> command;
  bool driveRunning = false;
  rig.runner->run([&] {
    switch (selector % 8) {
      case 0: {
        auto move = std::make_unique<EMMCmd::CCmdEMMMoveModuleToReferencePosition>();
        move->PositionX = x;
        move->PositionY = y;
        move->TimeoutMs = 500;
        command = std::move(move);
        break;
      }
      case 1: {
        auto move = std::make_unique<EMMCmd::CCmdEMMExtMoveModuleToReferencePosition>();
        move->PositionX = x;
        move->PositionY = y;
        move->RampSetId = (selector & 16) != 0 ? 1 : 0;
        move->TimeoutMs = 500;
        command = std::move(move);
        break;
      }
      case 2: {
        auto move = std::make_unique<EMMCmd::CCmdEMMMoveModuleToHoopPosition>();
        move->PositionX = x;
        move->PositionY = y;
        move->TimeoutMs = 0;
        command = std::move(move);
        break;
      }
      case 3: {
        auto move = std::make_unique<EMMCmd::CCmdEMMMoveModuleOffset>();
        move->OffsetX = x;
        move->OffsetY = y;
        command = std::move(move);
        break;
      }
      case 4:
      case 5: {
        std::unique_ptr<EMMCmd::CModuleDriveRunningMoveCmd> move;
        if (selector % 8 == 4) {
          move = std::make_unique<EMMCmd::CCmdEMMMoveModuleDriveRunning>();
        } else {
          move = std::make_unique<EMMCmd::CCmdEMMExtMoveModuleDriveRunning>();
        }
        move->PositionX = x;
        move->PositionY = y;
        move->Variable = "running";
        driveRunning = true;
        command = std::move(move);
        break;
      }
      case 6: {
        auto hoopType = std::make_unique<EMMCmd::CCmdEMMGetAndSetHoopType>();
        hoopType->HoopType = "hoop";
        hoopType->TimeoutMs = 250;
        command = std::move(hoopType);
        break;
      }
      default: {
        if ((selector & 16) != 0) {
          auto acknowledge = std::make_unique<EMMCmd::CCmdEMMSendDataWaitAcknowledge>();
          acknowledge->DataToSend = "4";
          command = std::move(acknowledge);
        } else {
          auto response = std::make_unique<EMMCmd::CCmdEMMSendDataWaitResponse>();
          response->DataToSend = "V";
          response->Response = "V15";
          response->TimeoutMs = 250;
          command = std::move(response);
        }
        break;
      }
    }
    rig.session->getVariableContext(true)->setValue("running", 0);
    rig.callback->ends = 0;
    command->prepare(rig.session);
    command->initialize();
    command->execute(rig.callback);
  });
  for (const std::string& reply : repliesOf(data, size)) {
    rig.runner->run([&] { (void)rig.publisher->EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(reply); });
  }
  oxf::VirtualClock::advance(1000);
  oxf::VirtualClock::drain();
  if (driveRunning && rig.callback->ends == 0) {
    // Still pending or acknowledged: one of the two values contradicts it.
    rig.runner->run([&] { rig.session->getVariableContext(true)->setValue("running", 1); });
    if (rig.callback->ends == 0) {
      rig.runner->run([&] { rig.session->getVariableContext(true)->setValue("running", 0); });
    }
    oxf::VirtualClock::drain();
  }
  check(rig.callback->ends == 1);
  rig.runner->run([&] {
    command->abort();
    command.reset();
  });
  if (withHoop) EBYI::IEbyHoop::resetInstance();
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CRig rig;
  if (size < 10) return 0;
  const std::uint8_t kind = data[0] % 11;
  const bool withStatus = (data[1] & 1) != 0;
  const bool calibrating = (data[1] & 2) != 0;
  const std::int32_t x = signed16(data + 2);
  const std::int32_t y = signed16(data + 4);
  const std::int32_t statusX = signed16(data + 6);
  const std::int32_t statusY = signed16(data + 8);
  rig.runner->run([&] {
    EBYI::detail::forgetKeptMessages();
    if (withStatus) (void)rig.publisher->EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(5, 0, statusX, statusY,
                                                                                                  true, true);
    (void)rig.publisher->CMsgMACSystemModeChangedSender::send(1, calibrating ? 125 : 1);
  });
  const std::uint8_t* replies = data + 10;
  const std::size_t count = size - 10;
  rig.requests->moversOnly = kind < 7;
  if (kind == 7) {
    playList(rig, static_cast<std::uint8_t>(data[1] >> 2), calibrating, replies, count);
    return 0;
  }
  if (kind == 8) {
    playHoopType(rig, replies, count);
    return 0;
  }
  if (kind == 9) {
    playCommand(rig, static_cast<std::uint8_t>(data[1] >> 2), calibrating, replies, count);
    return 0;
  }
  if (kind == 10) {
    playModuleCommand(rig, static_cast<std::uint8_t>(data[1] >> 2), x, y, replies, count);
    return 0;
  }
  using EMMCmdANS::CMoveModuleDriveRunning;
  using EMMCmdANS::CMoveModuleOffset;
  using EMMCmdANS::CMoveModuleToReferencePosition;
  switch (kind) {
    case 0:
      play<CMoveModuleDriveRunning>(rig, [&](CMoveModuleDriveRunning& m) { return m.moveDriveRunning(x, y); },
                                    replies, count, false);
      break;
    case 1:
      play<CMoveModuleDriveRunning>(
          rig, [&](CMoveModuleDriveRunning& m) { return m.moveDriveRunningExt(x, y, 0, 1, 1); }, replies, count, false);
      break;
    case 2:
      play<CMoveModuleOffset>(rig, [&](CMoveModuleOffset& m) { return m.moveOffset(x, y); }, replies, count, true);
      break;
    case 3:
      play<CMoveModuleToReferencePosition>(
          rig, [&](CMoveModuleToReferencePosition& m) { return m.moveToReferencePosition(x, y, true); }, replies,
          count, true);
      break;
    case 4:
    case 5:
      play<CMoveModuleToReferencePosition>(
          rig,
          [&](CMoveModuleToReferencePosition& m) { return m.moveToReferencePositionExt(x, y, 0, kind - 4, 1); },
          replies, count, true);
      break;
    default:
      play<CMoveModuleToReferencePosition>(
          rig, [&](CMoveModuleToReferencePosition& m) { return m.moveToHoopPosition(x, y); }, replies, count, true);
      break;
  }
  return 0;
}

VYX_FUZZ_TARGET(module_reply_fuzz, fuzzOneInput, nullptr);

}  // namespace module_reply_fuzz
