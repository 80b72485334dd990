// The UI's collector of violated sewing conditions: the condition items that
// the machine control reports violated, kept in arrival order until each is
// published fulfilled again, the user cancels them or the model ends; whether
// any listed item needs the user's confirmation; and the confirm and cancel
// actions whose answers go back to condition checking. Thread breaks and
// run-outs reported as exceptions list the thread items too.
//
// Update (item, fulfilled) is the one place where a report changes the list:
// a fulfilled item leaves it, an unfulfilled one joins it at the end (once;
// `ValidEbyStitchPos` never), and after every update the confirmation model
// and then the list face tell their observers. A violated report lists an
// item only when its last published state is not fulfilled.
//
// A cancel that included `FeedDogRaised` switches the feed-dog monitor off
// until the next new combination is loaded.
//
// Life: the list face is held once from create to terminate and once by the
// window base; its last release queues the model's own termination.
//
// Threads: the screen window thread. Channel messages reach the receivers
// there in every state; bus messages act only in ready.
#pragma once

#include <cstdint>
#include <list>

#include "core/msbi/msg_types.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/model_action.h"

namespace UICUtil {

class CUIModelViolatedConditions
    : public UICI::IUIReactiveAndMsgHandler,
      public UIF::CUIFValueModel,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
      public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender {
 public:
  // One listed item: its value is the item's id, its text the item's name.
  class CCondition : public UIF::CUIFValueModel {
   public:
    static constexpr std::size_t kNameSize = 100;
    explicit CCondition(std::int32_t id);
    ~CCondition() override;

    float getValue() override { return static_cast<float>(id_); }
    UIF::IUIFTextProvider* getTextProvider() override;
    std::int32_t getId() const noexcept { return id_; }
    const char* getName() const noexcept { return name_; }

   private:
    std::int32_t id_;
    char name_[kNameSize] = {};
    UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
  };

  // 1 while a listed item needs the user's confirmation, else 0; enabled
  // exactly then.
  class CModelNeedsUserConfirmation : public UIF::CUIFValueModel {
   public:
    // A null model is an assertion failure.
    explicit CModelNeedsUserConfirmation(CUIModelViolatedConditions* model);
    float getMin() override { return 0.0f; }
    float getMax() override { return 1.0f; }
    float getValue() override;
    bool isEnabled() override { return getValue() == 1.0f; }

   private:
    CUIModelViolatedConditions* const model_;
  };

  // Confirm: every listed item that needs confirmation is confirmed to
  // condition checking; the list stays as it is until the items are
  // published fulfilled.
  void confirm();
  // Cancel: every listed item is cancelled to condition checking, the list
  // is cleared.
  void cancel();

  // A null model is an assertion failure for both.
  class CActionConfirmOK : public TModelAction<CUIModelViolatedConditions, &CUIModelViolatedConditions::confirm> {
   public:
    explicit CActionConfirmOK(CUIModelViolatedConditions* model);
  };
  class CActionConfirmCancel
      : public TModelAction<CUIModelViolatedConditions, &CUIModelViolatedConditions::cancel> {
   public:
    explicit CActionConfirmCancel(CUIModelViolatedConditions* model);
  };

  // Condition items this model knows by number.
  static constexpr std::int32_t kValidEbyStitchPos = 4;
  static constexpr std::int32_t kFeedDogRaised = 19;
  static constexpr std::int32_t kUpperThreadInserted = 33;
  static constexpr std::int32_t kLowerThreadInserted = 35;
  static constexpr std::int32_t kLastItem = CCVI::kConditionItemCount;

  CUIModelViolatedConditions();
  ~CUIModelViolatedConditions() override;

  // The list face.
  float getMin() override { return 1.0f; }
  float getMax() override { return static_cast<float>(conditions_.size()); }
  UIF::CUIFPresentationModel* getModelForValue(float value) override;

  const char* getHandlerName() const override { return "CUIModelViolatedConditions"; }
  void onMsgException(MSBI::CMsgException& msg) override;
  void onMsgSewLoadNewCombination(MSBI::CMsgSewLoadNewCombination& msg) override;
  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) override;
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) override;

  bool create() override;
  void terminate() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override {}
  void terminateChildren() override {}

  CActionConfirmOK* getActionConfirmOK() const noexcept { return confirmOK_; }
  CActionConfirmCancel* getActionConfirmCancel() const noexcept { return confirmCancel_; }
  CModelNeedsUserConfirmation* getModelNeedsUserConfirmation() const noexcept { return needsConfirmation_; }
  bool isFeedDogMonitorOff() const noexcept { return feedDogOff_; }
  // Whether a listed item's last published state asks for confirmation.
  bool anyNeedsUserConfirmation() const;

  // The list face as the window holds it.
  UIF::CUIFValueModel& getListModel() noexcept { return *this; }

 protected:
  // The model terminates itself.
  void onLastRelease() override;

 private:
  void update(std::int32_t id, bool fulfilled);
  void clear();

  std::list<CCondition*> conditions_;
  bool feedDogOff_ = false;
  CActionConfirmOK* confirmOK_ = nullptr;
  CActionConfirmCancel* confirmCancel_ = nullptr;
  CModelNeedsUserConfirmation* needsConfirmation_ = nullptr;
};

}  // namespace UICUtil
