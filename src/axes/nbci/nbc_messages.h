// The needle-bar clutch's messages: set the basting magnet, engage (Command 1)
// or release (0) the clutch, enable or disable declutching, and the clutch's
// published state. No subsystem of this program receives the requests or
// publishes the state; stitch execution learns from the receiver count of
// `CMsgNBCSetNeedleBarClutch` that the clutch is missing.
//
// Kept at delivery, under the channel's lock, and read from any thread (see
// axes/feed/work_feed_messages.h): the last BastingMagnetOn (-1 before any),
// the last clutch request and the last state.
#pragma once

#include <cstdint>

#include "axes/feed/work_feed_messages.h"

namespace NBCI {

// "BastingMagnetOn".
class CMsgNBCSetBastingMagnet final : public AXES::TAxisMessage<CMsgNBCSetBastingMagnet, "CMsgNBCSetBastingMagnet"> {
 public:
  class CMsgNBCSetBastingMagnetSender : public MSGI::IMsgSender {
   public:
    CMsgNBCSetBastingMagnetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t on) {
      auto* message = new CMsgNBCSetBastingMagnet();
      message->BastingMagnetOn = on;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  using CMsgNBCSetBastingMagnetReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    AXES::describeSimple(context, "BastingMagnetOn", BastingMagnetOn);
  }
  void keepOnDelivery() { lastOn() = BastingMagnetOn; }
  // Of the last request delivered; -1 before any.
  static std::int32_t getLastBastingMagnetOn();
  // Back to no request (for tests, which run many start-ups in one process).
  static void forgetLast();

  std::int32_t BastingMagnetOn = 0;

 private:
  static std::int32_t& lastOn();
};

// "Command": 1 engage, 0 release.
class CMsgNBCSetNeedleBarClutch final
    : public AXES::TKeptOnDelivery<CMsgNBCSetNeedleBarClutch, "CMsgNBCSetNeedleBarClutch"> {
 public:
  CMsgNBCSetNeedleBarClutch() = default;
  explicit CMsgNBCSetNeedleBarClutch(std::int32_t command) : Command(command) {}

  class CMsgNBCSetNeedleBarClutchSender : public MSGI::IMsgSender {
   public:
    CMsgNBCSetNeedleBarClutchSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t command) { return IMsgSender::send(new CMsgNBCSetNeedleBarClutch(command)); }
    using IMsgSender::send;
  };
  using CMsgNBCSetNeedleBarClutchReceiver = Receiver;

  void describe(SERI::ISerContext& context) override { AXES::describeSimple(context, "Command", Command); }
  std::int32_t getCommand() const noexcept { return Command; }

  std::int32_t Command = 0;
};

// "NBCDeclutchIsEnabled".
class CMsgNBCEnableDeclutch final : public AXES::TAxisMessage<CMsgNBCEnableDeclutch, "CMsgNBCEnableDeclutch"> {
 public:
  CMsgNBCEnableDeclutch() = default;
  explicit CMsgNBCEnableDeclutch(bool enabled) : NBCDeclutchIsEnabled(enabled) {}

  class CMsgNBCEnableDeclutchSender : public MSGI::IMsgSender {
   public:
    CMsgNBCEnableDeclutchSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool enabled) { return IMsgSender::send(new CMsgNBCEnableDeclutch(enabled)); }
    using IMsgSender::send;
  };
  using CMsgNBCEnableDeclutchReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    AXES::describeSimple(context, "NBCDeclutchIsEnabled", NBCDeclutchIsEnabled);
  }
  bool isDeclutchEnabled() const noexcept { return NBCDeclutchIsEnabled; }

  bool NBCDeclutchIsEnabled = false;
};

// "NeedleBarClutchStateClutched": true while the needle bar is clutched.
class CMsgNBCStateChanged final : public AXES::TKeptOnDelivery<CMsgNBCStateChanged, "CMsgNBCStateChanged"> {
 public:
  CMsgNBCStateChanged() = default;
  explicit CMsgNBCStateChanged(bool clutched) : NeedleBarClutchStateClutched(clutched) {}

  class CMsgNBCStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgNBCStateChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool clutched) { return IMsgSender::send(new CMsgNBCStateChanged(clutched)); }
    using IMsgSender::send;
  };
  using CMsgNBCStateChangedReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    AXES::describeSimple(context, "NeedleBarClutchStateClutched", NeedleBarClutchStateClutched);
  }
  bool isClutched() const noexcept { return NeedleBarClutchStateClutched; }

  bool NeedleBarClutchStateClutched = false;
};

}  // namespace NBCI
