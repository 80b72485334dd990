// Condition set checking: the receiver of the check, check-and-assert and
// ignore requests, one check object per set name ever requested, and per
// set member one sensor that watches the item's state.
//
// A set's result is Ok exactly when every item of it is fulfilled (an empty
// or unconfigured set is Ok). An item whose state was never published
// counts as fulfilled; so does an item the sensor does not monitor (in
// Sewing, the feed-dog items while parameter 91 is false and the
// presser-foot items while parameter 92 is false).
//
// - check: answers once; a set nobody watches has its sensors active only
//   around that answer.
// - check and assert: the sending thread becomes an asserter (one per
//   thread); the sensors stay active while there is one, every change of
//   the result is answered again.
// - ignore: the sending thread is no asserter any more.
// While active, a sensor announces its violated item (`CMsgCCVConditionItemViolated`);
// an item that needs a confirmation is republished as unconfirmed each time
// its sensor is activated. The user's confirmation makes every sensor of
// the item publish it as fulfilled (still needing confirmation); the user's
// cancel of an item makes each check object containing it, watched or not,
// send one `CMsgCCVConditionSetUserCancelled` until its next check or
// violation.
//
// Everything here runs on the "CCV" working thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

namespace oxf {
class OMThread;
}

namespace CCV {

class CConditionSetDescriptorList;

// What a sensor tells its check object.
class CConditionSensorCB {
 public:
  virtual ~CConditionSensorCB() = default;
  virtual void onUserCancelled() = 0;
  virtual void onItemFulfilled() = 0;
  virtual void onItemViolated() = 0;
};

class CConditionItemStateSensor final
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
      public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver {
 public:
  // Inactive; the state receiver off its channel.
  explicit CConditionItemStateSensor(std::int32_t conditionItem);
  // Deactivates an active sensor.
  ~CConditionItemStateSensor() override;

  void activate();
  void deactivate();
  bool isActive() const noexcept { return active_; }
  bool isMonitored() const;
  bool isFulfilled() const;
  void setCallback(CConditionSensorCB* callback) noexcept { callback_ = callback; }
  std::int32_t getConditionItem() const noexcept { return item_; }

  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) override { onStateChanged(message); }
  void onCMsgCCVConditionItemUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message) override {
    onUserConfirmed(message);
  }
  void onCMsgCCVConditionItemUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message) override {
    onUserCancelled(message);
  }

  void onStateChanged(CCVI::CMsgCCVConditionItemStateChanged& message);
  void onUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message);
  void onUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message);

 private:
  using TStateSender = CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender;
  using TViolatedSender = CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender;
  using TStateReceiver = CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver;

  const std::int32_t item_;
  bool active_ = false;
  CConditionSensorCB* callback_ = nullptr;
};

class CCCVMsgHandler final : public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
                             public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver,
                             public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetReceiver {
 public:
  class CCheckConditionSet final : public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender,
                                   public CConditionSensorCB,
                                   public CCVI::CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledSender {
   public:
    // One sensor per item of the set when it is configured; else the error
    // line "Conditionset <name> is not configured!!!" and no sensor.
    CCheckConditionSet(const std::string& name, const CConditionSetDescriptorList& sets);
    ~CCheckConditionSet() override;

    void check();
    void checkAndAssert(oxf::OMThread* asserter);
    void ignore(oxf::OMThread* asserter);
    const std::string& getName() const noexcept { return name_; }
    void setSensorsActive(bool active);
    bool areAllFulfilled() const;
    std::size_t getAsserterCount() const noexcept { return asserters_.size(); }
    const std::vector<std::unique_ptr<CConditionItemStateSensor>>& getSensors() const noexcept { return sensors_; }

    void onUserCancelled() override;
    void onItemFulfilled() override;
    void onItemViolated() override;

   private:
    void sendResult(bool ok);

    std::vector<oxf::OMThread*> asserters_;
    const std::string name_;
    bool cancelReported_ = false;
    std::vector<std::unique_ptr<CConditionItemStateSensor>> sensors_;
  };

  // The sets are read later (they are the manager's); they must outlive the
  // handler.
  explicit CCCVMsgHandler(const CConditionSetDescriptorList& sets);
  ~CCCVMsgHandler() override;

  void onCMsgCCVCheckConditionSet(CCVI::CMsgCCVCheckConditionSet& message) override;
  void onCMsgCCVCheckAndAssertConditionSet(CCVI::CMsgCCVCheckAndAssertConditionSet& message) override;
  void onCMsgCCVIgnoreConditionSet(CCVI::CMsgCCVIgnoreConditionSet& message) override;

  // The check object of the name, or null.
  CCheckConditionSet* findCheckObject(const std::string& name) const;
  const std::vector<std::unique_ptr<CCheckConditionSet>>& getCheckObjects() const noexcept { return checks_; }

 private:
  CCheckConditionSet& findOrCreate(const std::string& name);

  const CConditionSetDescriptorList& sets_;
  std::vector<std::unique_ptr<CCheckConditionSet>> checks_;
};

}  // namespace CCV
