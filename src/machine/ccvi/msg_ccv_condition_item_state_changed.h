// The state of one condition item of condition checking as a channel
// message: whether the item is fulfilled and whether the user has to confirm
// it. Senders report an item's state; condition checking keeps the last
// state of each item.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace CCVI {

class CMsgCCVConditionItemStateChanged final
    : public MSGI::TMessage<CMsgCCVConditionItemStateChanged, "CMsgCCVConditionItemStateChanged"> {
 public:
  CMsgCCVConditionItemStateChanged() = default;
  CMsgCCVConditionItemStateChanged(std::int32_t conditionItem, bool fulfilled,
                                   bool needsUserConfirmation)
      : conditionItem_(conditionItem),
        FulFilled(fulfilled),
        NeedsUserConfirmation(needsUserConfirmation) {}

  // "ConditionItemName", "FulFilled", "NeedsUserConfirmation", all mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  std::int32_t getConditionItem() const noexcept { return conditionItem_; }

  // Whether a state sensor of condition checking observes the item (its
  // observer count is above 0), under the channel's lock; an item outside
  // 0 … 66 is an assertion failure.
  static bool isObserved(std::int32_t conditionItem);
  // One observer more (+1) or less (-1) of the item; the count stays at 0 or
  // above. Same lock, same assertion.
  static void changeObserverCount(std::int32_t conditionItem, std::int32_t delta);

  class CMsgCCVConditionItemStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgCCVConditionItemStateChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t conditionItem, bool fulfilled, bool needsUserConfirmation) {
      return IMsgSender::send(
          new CMsgCCVConditionItemStateChanged(conditionItem, fulfilled, needsUserConfirmation));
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

}  // namespace CCVI
