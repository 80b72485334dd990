// The state of one condition item as a channel message: whether the item is
// fulfilled and whether the user has to confirm it. Condition servers of
// many subsystems publish item states; condition checking's sensors, the
// violated-conditions window and a few clients receive them.
//
// Item state table. The class keeps, for every item 1 to 66, the pair
// (FulFilled, NeedsUserConfirmation) last delivered, and the number of
// active sensors that observe the item. Both are guarded by the channel's
// lock and written by the delivery step on the sending thread: a message
// whose pair equals the item's last pair reaches no receiver (it still
// counts as taken); a message for item 0 (no item, also a name not in the
// table) is dropped with an error line and changes nothing.
//
// On the wire the item travels as "ConditionItemName": written from the
// number, read back into the number (0 for a name not in the table).
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace CCVI {

class CMsgCCVConditionItemStateChanged final
    : public MSGI::TMessage<CMsgCCVConditionItemStateChanged, "CMsgCCVConditionItemStateChanged"> {
 public:
  CMsgCCVConditionItemStateChanged() = default;
  CMsgCCVConditionItemStateChanged(std::int32_t conditionItem, bool fulfilled, bool needsUserConfirmation)
      : conditionItem_(conditionItem), FulFilled(fulfilled), NeedsUserConfirmation(needsUserConfirmation) {}

  // "ConditionItemName", "FulFilled", "NeedsUserConfirmation", all mandatory.
  void describe(SERI::ISerContext& context) override;
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Compares with and updates the item state table (see above).
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  std::int32_t getConditionItem() const noexcept { return conditionItem_; }
  bool isFulfilled() const noexcept { return FulFilled; }
  bool isNeedsUserConfirmation() const noexcept { return NeedsUserConfirmation; }

  // FulFilled of the item's last delivered state; true while none was
  // delivered (and for numbers outside 1 … 66).
  static bool getLastState(std::int32_t conditionItem);
  // NeedsUserConfirmation of the item's last delivered state; false while
  // none was delivered.
  static bool needsUserConfirmation(std::int32_t conditionItem);
  // Whether an active sensor observes the item (its observer count is above
  // 0); an item outside 0 … 66 is an assertion failure.
  static bool isObserved(std::int32_t conditionItem);
  // One observer more (+1) or less (-1) of the item; an item outside 0 … 66
  // or a count falling below 0 is an assertion failure.
  static void changeObserverCount(std::int32_t conditionItem, std::int32_t delta);

  class CMsgCCVConditionItemStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgCCVConditionItemStateChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t conditionItem, bool fulfilled, bool needsUserConfirmation) {
      return IMsgSender::send(new CMsgCCVConditionItemStateChanged(conditionItem, fulfilled, needsUserConfirmation));
    }
    using IMsgSender::send;
  };

  class CMsgCCVConditionItemStateChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVConditionItemStateChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgCCVConditionItemStateChanged& message) = 0;
  };

 private:
  std::int32_t conditionItem_ = 0;

 public:
  std::string ConditionItemName;
  bool FulFilled = false;
  bool NeedsUserConfirmation = false;
};

namespace detail {
// Forgets every last item state and observer count (for tests, which run
// many start-ups in one process).
void forgetItemStates();
// The error line of a message for no condition item, on the channel's
// trace source: "<class>: no condition item (\"<name>\"), dropped".
void traceNoConditionItem(MSGI::IMessage& message, const std::string& name);
}  // namespace detail

}  // namespace CCVI
