/*
 * Feeds a list model of violated conditions with published item states, violated reports, bus
 * exceptions and user actions, and compares the listed ids, the observer counts and the answers it
 * sends back. The fixture sends item states and reports through one helper and drains the virtual
 * clock after each, so a check sees their effect. A receiver on the screen thread collects the
 * answers until a test takes them. Item states and parameter values are remembered outside the
 * model, so they are cleared around every test.
 */
#include "ui/util/uicutil/model_violated_conditions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "support/trace_capture.h"
#include "condition_reports.h"
#include "ui_model_fixture.h"

namespace model_violated_conditions_test {
namespace {

using UICUtil::CUIModelViolatedConditions;

// Counts calls, not real changes: a repeated report of an item that is already listed raises the
// count as well.
class CCounter final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// What the model sends back, on the screen thread: "cancel 9", "confirm 9",
// "feed dog on", "feed dog off".
class CAnswers final : public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver,
                       public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // onMessage writes a feed dog line without looking at the parameter id, so it relies on this
  // filter to keep other parameters out.
  CAnswers() { setParamFilter(PARI::SEW_FEED_DOG_MONITOR_IS_ON, true); }
  void onCMsgCCVConditionItemUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message) override {
    said.push_back("confirm " + std::to_string(message.getConditionItem()));
  }
  void onCMsgCCVConditionItemUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message) override {
    said.push_back("cancel " + std::to_string(message.getConditionItem()));
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::DEFAULT, false);
    // A missing value is recorded as "feed dog off", so the log does not tell null from false.
    said.push_back(value != nullptr && value->getBool() ? "feed dog on" : "feed dog off");
  }
  std::vector<std::string> said;
};

class UIModelViolatedConditions : public uicutiltest::ScreenModelRuntime<CUIModelViolatedConditions> {
 protected:
  void SetUp() override {
    // Both memories are emptied before the base SetUp, so that the runtime does not come up with
    // values left by an earlier test.
    CCVI::detail::forgetItemStates();
    PARI::detail::forgetLastParameterValues();
    ScreenModelRuntime::SetUp();
    reports_ = std::make_unique<uicutiltest::CConditionReports>(thread("Machine", 12));
  }
  void TearDown() override {
    reports_.reset();
    // The callbacks point at members of this fixture and must be taken off while model_ still
    // exists, hence before the base TearDown. This also runs in tests that never called watch(),
    // so removing a callback that was not added has to be harmless.
    model_->getListModel().removeCallback(&list_);
    model_->getModelNeedsUserConfirmation()->removeCallback(&confirmation_);
    ScreenModelRuntime::TearDown();
    CCVI::detail::forgetItemStates();
    PARI::detail::forgetLastParameterValues();
  }
  void makeOnScreen() override { answers_ = std::make_unique<CAnswers>(); }
  void dropOnScreen() override { answers_.reset(); }
  // Counting starts only here. A test that first lists items and then calls this gets counts for
  // the later steps alone.
  void watch() {
    model_->getListModel().addCallback(&list_);
    model_->getModelNeedsUserConfirmation()->addCallback(&confirmation_);
  }

  void publish(std::int32_t id, bool fulfilled, bool needsConfirmation = false) {
    reports_->publish(id, fulfilled, needsConfirmation);
    oxf::VirtualClock::drain();
  }
  void violate(std::int32_t id) {
    reports_->violate(id);
    oxf::VirtualClock::drain();
  }
  // Puts the value straight into the store of last values and sends no message. The list therefore
  // stays as it is, and the setting shows only when the next thread exception is handled.
  static void monitor(std::int32_t id, bool on) {
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(on), nullptr, nullptr)));
  }
  // Lists an item as the machine control does: an unfulfilled state, then
  // the violated report.
  void list(std::int32_t id, bool needsConfirmation = false) {
    publish(id, false, needsConfirmation);
    violate(id);
  }
  // Positions run from 1 to getMax() inclusive, so an empty list with a maximum of 0 skips the
  // loop. A position is not the value of the item: with 7 and 9 listed, position 2 yields the
  // condition whose id and value are both 9.
  std::vector<std::int32_t> listed() {
    std::vector<std::int32_t> ids;
    auto& face = model_->getListModel();
    for (int v = 1; v <= static_cast<int>(face.getMax()); ++v) {
      auto* condition = dynamic_cast<CUIModelViolatedConditions::CCondition*>(face.getModelForValue(float(v)));
      if (condition == nullptr) {
        ADD_FAILURE() << "no item at " << v;
        continue;
      }
      EXPECT_EQ(condition->getValue(), float(condition->getId()));
      ids.push_back(condition->getId());
    }
    return ids;
  }
  // Takes the answers and leaves the log empty, so each check sees only what was said since the
  // previous one.
  std::vector<std::string> said() { return std::exchange(answers_->said, {}); }

  std::unique_ptr<uicutiltest::CConditionReports> reports_;
  std::unique_ptr<CAnswers> answers_;
  CCounter list_;
  CCounter confirmation_;
};

// The steps share one model and the counts are running totals, so a step moved or inserted changes
// the expectations of those after it.
TEST_F(UIModelViolatedConditions, ReportsStatesAndThreadFaultsChangeTheListStepByStep) {
  watch();
  enum EKind { eViolate, eFulfil, eUnfulfilled, eException, eMonitorOn };
  struct SStep {
    EKind kind;
    // An item id for the violate, fulfil and unfulfilled kinds, an exception type for eException
    // and a parameter id for eMonitorOn.
    std::int32_t value;
    std::vector<std::int32_t> listed;
    int notifications;  // of the list face so far
    const char* what;
  };
  // Exception 19 lists item 33 and, with parameter 89 on, also 35; exception 20 lists 35 and, with
  // parameter 90 on, also 33. Each added item notifies once: with both monitors in play the count
  // goes from 8 to 10, and later from 14 to 16.
  const std::array kSteps{
      SStep{eViolate, 7, {}, 0, "a report before any published state"},
      SStep{eUnfulfilled, 7, {}, 0, "an unfulfilled state alone lists nothing"},
      SStep{eViolate, 7, {7}, 1, "a report after an unfulfilled state"},
      SStep{eViolate, 7, {7}, 2, "a repeated report lists it once"},
      SStep{eUnfulfilled, 4, {7}, 2, "item 4 published unfulfilled"},
      SStep{eViolate, 4, {7}, 3, "item 4 is never listed, the observers are told"},
      SStep{eUnfulfilled, 9, {7}, 3, "item 9 published unfulfilled"},
      SStep{eViolate, 9, {7, 9}, 4, "item 9 joins at the end"},
      SStep{eUnfulfilled, 12, {7, 9}, 4, "item 12 published unfulfilled"},
      SStep{eViolate, 12, {7, 9, 12}, 5, "item 12 joins at the end"},
      SStep{eFulfil, 7, {9, 12}, 6, "the oldest fulfilled leaves"},
      SStep{eException, 19, {9, 12, 33}, 7, "thread break, lower monitor off"},
      SStep{eFulfil, 33, {9, 12}, 8, "upper thread inserted again"},
      SStep{eMonitorOn, 89, {9, 12}, 8, "lower monitor on"},
      SStep{eException, 19, {9, 12, 33, 35}, 10, "thread break, lower monitor on"},
      SStep{eFulfil, 33, {9, 12, 35}, 11, "upper thread inserted again"},
      SStep{eFulfil, 35, {9, 12}, 12, "lower thread inserted again"},
      SStep{eException, 20, {9, 12, 35}, 13, "run-out, upper monitor off"},
      SStep{eFulfil, 35, {9, 12}, 14, "lower thread inserted again"},
      SStep{eMonitorOn, 90, {9, 12}, 14, "upper monitor on"},
      SStep{eException, 20, {9, 12, 35, 33}, 16, "run-out, upper monitor on"},
      SStep{eException, 5, {9, 12, 35, 33}, 16, "another exception type"},
      SStep{eException, -1, {9, 12, 35, 33}, 16, "the UI's own fatal error"},
      SStep{eViolate, 70, {9, 12, 35, 33}, 16, "an id beyond the items"},
  };
  for (const SStep& step : kSteps) {
    switch (step.kind) {
      case eViolate:
        violate(step.value);
        break;
      case eUnfulfilled:
        publish(step.value, false);
        break;
      case eFulfil:
        // Items 33 and 35 get listed by an exception without any published state, so an
        // unfulfilled state goes first and the second call is a real change. Only that second call
        // notifies: for item 7 the count rises from 5 to 6.
        publish(step.value, false);
        publish(step.value, true);
        break;
      case eException:
        send(new MSBI::CMsgException(2, step.value, "thread"));
        break;
      case eMonitorOn:
        monitor(step.value, true);
        break;
    }
    EXPECT_EQ(listed(), step.listed) << step.what;
    EXPECT_EQ(list_.count, step.notifications) << step.what;
    // The confirmation model is expected to notify in step with the list, even where no listed
    // item needs confirming.
    EXPECT_EQ(confirmation_.count, step.notifications) << step.what;
  }
}

TEST_F(UIModelViolatedConditions, AnIdBeyondTheItemsIsIgnoredWithATrace) {
  // The channel itself drops names it does not know; a number beyond the
  // items can only come from a receiver called directly.
  watch();
  vyxtest::CTraceCapture trace;
  onScreen([&] {
    CCVI::CMsgCCVConditionItemViolated violated(68);
    // One number above the items and one below them go in through the two receiver methods, so
    // both entries are seen to ignore and trace.
    model_->onCMsgCCVConditionItemViolated(violated);
    CCVI::CMsgCCVConditionItemStateChanged fulfilled(-3, true, false);
    model_->onMessage(fulfilled);
  });
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "UICUtil/Warning/Default> CUIModelViolatedConditions: condition item 68 unknown, ignored",
                             "UICUtil/Warning/Default> CUIModelViolatedConditions: condition item -3 unknown, ignored"}));
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(list_.count, 0);
}

TEST_F(UIModelViolatedConditions, AnItemIsShownByItsName) {
  list(19);
  auto* condition = model_->getListModel().getModelForValue(1.0f);
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(std::string(condition->getTextProvider()->getText()), "FeedDogRaised");
}

// Item 9 needs no confirmation and item 12 does. One such item is enough to enable the
// confirmation model, yet OK then answers for item 12 alone.
TEST_F(UIModelViolatedConditions, ConfirmationIsNeededAsSoonAsAnyListedItemNeedsIt) {
  auto* confirmation = model_->getModelNeedsUserConfirmation();
  list(9);
  EXPECT_EQ(confirmation->getValue(), 0.0f);
  EXPECT_FALSE(confirmation->isEnabled());
  onScreen([&] { model_->getActionConfirmOK()->execute(0.0f); });
  EXPECT_TRUE(said().empty()) << "nothing to confirm";
  EXPECT_EQ(listed(), (std::vector<std::int32_t>{9}));
  list(12, true);
  EXPECT_EQ(confirmation->getValue(), 1.0f);
  EXPECT_TRUE(confirmation->isEnabled());
  EXPECT_EQ(confirmation->getMin(), 0.0f);
  EXPECT_EQ(confirmation->getMax(), 1.0f);
  watch();
  onScreen([&] { model_->getActionConfirmOK()->execute(0.0f); });
  EXPECT_EQ(said(), (std::vector<std::string>{"confirm 12"}));
  // Confirming removes nothing: both items stay listed and the list observers hear nothing.
  EXPECT_EQ(listed(), (std::vector<std::int32_t>{9, 12}));
  EXPECT_EQ(list_.count, 0);
}

TEST_F(UIModelViolatedConditions, CancelWithTheFeedDogSwitchesItsMonitorOffUntilTheNextCombination) {
  // Cancel, unlike OK, answers for each listed item in list order, whether or not it needs
  // confirmation. Item 19 among them adds the switching off of the feed dog monitor at the end.
  list(9, true);
  list(19);
  list(12);
  watch();
  onScreen([&] { model_->getActionConfirmCancel()->execute(0.0f); });
  EXPECT_EQ(said(), (std::vector<std::string>{"cancel 9", "cancel 19", "cancel 12", "feed dog off"}));
  EXPECT_TRUE(model_->isFeedDogMonitorOff());
  EXPECT_EQ(model_->getListModel().getMax(), 0.0f);
  EXPECT_EQ(model_->getListModel().getModelForValue(1.0f), nullptr);
  EXPECT_EQ(model_->getModelNeedsUserConfirmation()->getValue(), 0.0f);
  // Three items leave with a single notification, since the list is emptied in one go.
  EXPECT_EQ(list_.count, 1);
  EXPECT_EQ(confirmation_.count, 0) << "heard of only at the next update";
  list(7);
  EXPECT_EQ(confirmation_.count, 1);
  // The first combination switches the monitor on again and uses up the remembered switch-off, so
  // the second one sends nothing.
  send(new MSBI::CMsgSewLoadNewCombination(MSBI::TCombinationReaderPtr()));
  EXPECT_EQ(said(), (std::vector<std::string>{"feed dog on"}));
  send(new MSBI::CMsgSewLoadNewCombination(MSBI::TCombinationReaderPtr()));
  EXPECT_TRUE(said().empty()) << "a second combination";
}

TEST_F(UIModelViolatedConditions, CancelWithoutTheFeedDogLeavesItsMonitorAlone) {
  list(9);
  onScreen([&] { model_->getActionConfirmCancel()->execute(0.0f); });
  EXPECT_EQ(said(), (std::vector<std::string>{"cancel 9"}));
  // Item 19 was not in the cancelled list, so there is no switch-off for the combination to undo.
  send(new MSBI::CMsgSewLoadNewCombination(MSBI::TCombinationReaderPtr()));
  EXPECT_TRUE(said().empty());
}

TEST_F(UIModelViolatedConditions, ChannelReportsActAlsoBeforeInitialization) {
  vyxtest::CPhaseRecorder down;
  // The fixture hands over a model that is already up, so the state without initialization is
  // reached by taking it down again.
  model_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(down.token(), nullptr)));
  oxf::VirtualClock::drain();
  list(9);
  EXPECT_EQ(listed(), (std::vector<std::int32_t>{9}));
  // In the ready state an exception of type 19 would list item 33, as in the step table, so the
  // unchanged list shows that it was ignored.
  send(new MSBI::CMsgException(2, 19, "thread"));
  EXPECT_EQ(listed(), (std::vector<std::int32_t>{9})) << "bus messages act only while ready";
}

}  // namespace
}  // namespace model_violated_conditions_test
