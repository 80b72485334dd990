// The needle position X axis's messages as stitch execution uses them: the
// target of a stitch, the largest range the axis may travel for the current
// stitch program, and the axis's published state.
//
// The state message is kept as the last one delivered on its channel
// (`getLastMessage`, any thread). Its position field is null while the axis
// does not know where it stands; null fields are not streamed.
#pragma once

#include <cstdint>
#include <optional>

#include "axes/feed/work_feed_messages.h"
#include "core/msgi/last_message.h"
#include "core/msgi/msg_class.h"

namespace NPXI {

// Move the needle to Mm. Behavior 0: behind the pending moves, started at
// the axis's upper-shaft window; any other: at once, the pending moves
// dropped.
class CMsgNPXMoveToPositionMm final
    : public MSGI::TMessage<CMsgNPXMoveToPositionMm, "CMsgNPXMoveToPositionMm"> {
 public:
  CMsgNPXMoveToPositionMm() = default;
  CMsgNPXMoveToPositionMm(float mm, std::int32_t behavior) : Mm(mm), Behavior(behavior) {}

  // "Mm", "Behavior".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgNPXMoveToPositionMmSender : public MSGI::IMsgSender {
   public:
    CMsgNPXMoveToPositionMmSender() : IMsgSender(&channel()) {}
    std::uint32_t send(float mm, std::int32_t behavior) {
      return IMsgSender::send(new CMsgNPXMoveToPositionMm(mm, behavior));
    }
    using IMsgSender::send;
  };
  class CMsgNPXMoveToPositionMmReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgNPXMoveToPositionMmReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgNPXMoveToPositionMm& message) = 0;
  };

  float Mm = 0.0F;
  std::int32_t Behavior = 0;
};

// The range the axis may travel (see axes/feed/work_feed_messages.h).
class CMsgNPXSetMaxTraversingRangeMm final
    : public AXES::TSetMaxTraversingRangeMm<CMsgNPXSetMaxTraversingRangeMm, "CMsgNPXSetMaxTraversingRangeMm"> {
 public:
  using CMsgNPXSetMaxTraversingRangeMmSender = Sender;
  using CMsgNPXSetMaxTraversingRangeMmReceiver = Receiver;
};

// The axis's state: where it stands in steps (null: unknown), its step and
// millimetre limits and the mapping between both (MappingStepOrg steps are
// MappingMmOrg mm).
class CMsgNPXStateChanged final : public MSGI::TMessage<CMsgNPXStateChanged, "CMsgNPXStateChanged"> {
 public:
  CMsgNPXStateChanged() = default;

  // Every field but the position.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Becomes the last message of the channel, then is delivered as usual.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  static MSGI::TMessageRef<CMsgNPXStateChanged> getLastMessage() {
    return MSGI::TLastMessage<CMsgNPXStateChanged>::get();
  }
  // The steps in mm over the last state's mapping; null without a state.
  static std::optional<float> convertStepsToMm(std::int32_t steps);

  class CMsgNPXStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgNPXStateChangedSender() : IMsgSender(&channel()) {}
    using IMsgSender::send;
  };
  class CMsgNPXStateChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgNPXStateChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgNPXStateChanged& message) = 0;
  };

  std::optional<std::int32_t> PositionSteps;
  std::int32_t MinSteps = 0;
  std::int32_t MaxSteps = 0;
  float MinMm = 0.0F;
  float MaxMm = 0.0F;
  std::int32_t MappingStepOrg = 0;
  float MappingMmOrg = 0.0F;
};

}  // namespace NPXI
