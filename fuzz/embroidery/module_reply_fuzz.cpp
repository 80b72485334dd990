// Hands arbitrary module replies to every mover's `onResponse` after each
// kind of move. Whatever the bytes: no crash, every answer is a move result
// the caller knows, a mover asks the link only for a 9-byte move command
// with its checksum or for an empty listen request of one byte, a listen
// request goes out exactly when a reply leaves a two-step move running, and
// a move that is over stays over.
//
// Input: byte 0 chooses the move (modulo 7: drive running, its extended
// form, correction offset, reference position, its extended form with ramp
// set id 0 and 1, hoop position); byte 1 bit 0: a hoop status is published,
// bit 1: the reference point is being calibrated; bytes 2 to 9 the target
// and the status position (signed 16-bit, high byte first); the rest are
// replies, each a length byte (modulo 4) and that many bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../emulator/uart_fuzz_harness.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emm/module_wire.h"
#include "embroidery/emmcmdans/module_movers.h"
#include "embroidery/emmcmdans/move_ans_module.h"
#include "machine/maci/msg_mac_system_mode_changed.h"

namespace {

using EMMCmd::EMoveResult;
using uartfuzz::check;

// The requests of the movers, as the link would take them.
class CRequests final : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver {
 public:
  void onMessage(EBYI::CMsgEBYSendData& message) override {
    const std::string& bytes = message.getDataToSend();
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
};

class CPublisher final : public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender,
                         public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender {};

class CRig {
 public:
  CRig() {
    uartfuzz::startRuntime();
    THM::CThreadMgr::instance().registerThreadOwner(&owner_);
    runner = new uartfuzz::CRunner(owner_.getThread());
    MSGI::startMessageDelivery();
    runner->run([this] {
      requests = new CRequests();
      publisher = new CPublisher();
    });
  }
  uartfuzz::CRunner* runner = nullptr;
  CRequests* requests = nullptr;
  CPublisher* publisher = nullptr;

 private:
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CRig rig;
  if (size < 10) return 0;
  const std::uint8_t kind = data[0] % 7;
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
