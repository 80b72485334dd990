// The sewing controller's reporter of one condition item of condition
// checking ("SuitableSewingCoordinates", item 2, for the controller): it
// sends the item's state only when it differs from the state last sent.
//
// The state last sent is one for the whole process (every instance reports
// the same item to the same condition checking): nothing sent yet at
// program start, then fulfilled or not fulfilled. It is written on the
// sewing controller's thread only.
#pragma once

#include <cstdint>

#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "sewing/controller/swc/sewing_controller.h"

namespace SWC {

class CSewingController::CSwcConditionItemStateChangedSender
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
 public:
  // The process-wide state last sent.
  enum ELastSent : std::int32_t { eNothingSent = -1, eSentFulfilled = 1, eSentNotFulfilled = 2 };

  explicit CSwcConditionItemStateChangedSender(std::int32_t conditionItem)
      : myConditionItem(conditionItem) {}

  // Sends the state (never needing the user's confirmation) unless it is
  // the state last sent.
  virtual void setFulfilled(bool fulfilled);

  std::int32_t getConditionItem() const noexcept { return myConditionItem; }
  bool isFulfilled() const noexcept { return myFulfilled; }
  static std::int32_t getLastSent() noexcept { return lastSent(); }
  // Back to nothing sent, as at program start (for tests).
  static void resetLastSent() noexcept { lastSent() = eNothingSent; }

 private:
  static std::int32_t& lastSent() noexcept;

  std::int32_t myConditionItem;
  bool myFulfilled = false;
};

}  // namespace SWC
