// The stitch regulator's messages about stitch length: the length of the
// next stitch that stitch execution wants, the regulator's warning that the
// fabric moves faster than the drive may follow, and the regulator's
// stitch-length range, kept as the last one delivered on its channel
// (`getLastMessage`, any thread). Lengths are whole thousandths of a
// millimetre.
#pragma once

#include <cstdint>

#include "core/msgi/last_message.h"
#include "core/msgi/msg_class.h"

namespace ASLI {

// "StitchLength".
class CMsgASLSetStitchLength final : public MSGI::TMessage<CMsgASLSetStitchLength, "CMsgASLSetStitchLength"> {
 public:
  CMsgASLSetStitchLength() = default;
  explicit CMsgASLSetStitchLength(std::uint32_t length) : StitchLength(length) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgASLSetStitchLengthSender : public MSGI::IMsgSender {
   public:
    CMsgASLSetStitchLengthSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::uint32_t length) { return IMsgSender::send(new CMsgASLSetStitchLength(length)); }
    using IMsgSender::send;
  };
  class CMsgASLSetStitchLengthReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgASLSetStitchLengthReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgASLSetStitchLength& message) = 0;
  };

  std::uint32_t StitchLength = 0;
};

// No attribute: the fabric is moved faster than the drive's highest speed
// allows.
class CMsgASLFabricMovedTooFast final
    : public MSGI::TMessage<CMsgASLFabricMovedTooFast, "CMsgASLFabricMovedTooFast"> {
 public:
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgASLFabricMovedTooFastSender : public MSGI::IMsgSender {
   public:
    CMsgASLFabricMovedTooFastSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgASLFabricMovedTooFast()); }
    using IMsgSender::send;
  };
  class CMsgASLFabricMovedTooFastReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgASLFabricMovedTooFastReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgASLFabricMovedTooFast& message) = 0;
  };
};

// "StitchLengthMin", "StitchLengthMax", "StitchLengthResolution" (mm per
// step).
class CMsgASLRange final : public MSGI::TMessage<CMsgASLRange, "CMsgASLRange"> {
 public:
  CMsgASLRange() = default;
  CMsgASLRange(std::uint32_t min, std::uint32_t max, float resolution)
      : StitchLengthMin(min), StitchLengthMax(max), StitchLengthResolution(resolution) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Becomes the last message of the channel, then is delivered as usual.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  static MSGI::TMessageRef<CMsgASLRange> getLastMessage() { return MSGI::TLastMessage<CMsgASLRange>::get(); }

  class CMsgASLRangeSender : public MSGI::IMsgSender {
   public:
    CMsgASLRangeSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::uint32_t min, std::uint32_t max, float resolution) {
      return IMsgSender::send(new CMsgASLRange(min, max, resolution));
    }
    using IMsgSender::send;
  };
  class CMsgASLRangeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgASLRangeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgASLRange& message) = 0;
  };

  std::uint32_t StitchLengthMin = 0;
  std::uint32_t StitchLengthMax = 0;
  float StitchLengthResolution = 0.0F;
};

}  // namespace ASLI
