// State observers of a key-code handler: the observer hears each change of
// its state once, however often the enter and exit functions fire; adding
// twice makes no second trigger; removal takes only that observer's
// triggers and forgets it, so a later add reports again.
#include "machine/vfm/state_observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/vfm/vfm_fixture.h"

namespace state_observer_test {
namespace {

using Texts = std::vector<std::string>;

// Key 7: 30 on press, 31 on release; key 5: 32 on press, 33 on release.
class StateObservers : public vyxtest::KeyCodeHandlerRuntime {
 protected:
  void SetUp() override {
    KeyCodeHandlerRuntime::SetUp();
    map({{.function = 30, .keys = {7}},
         {.function = 31, .keys = {7}, .onPressed = false},
         {.function = 32, .keys = {5}},
         {.function = 33, .keys = {5}, .onPressed = false}});
    h_ = &handler();
  }
  bool add(const std::string& name, std::int32_t enter, std::int32_t exit) {
    bool result = false;
    onOwner([&] { result = h_->addStateObserver(enter, exit, &observer(name)); });
    return result;
  }
  bool remove(const std::string& name) {
    bool result = true;
    onOwner([&] { result = h_->removeStateObserver(0, 0, &observer(name)); });
    return result;
  }
  // "+7 -7 +5": keys pressed and released in turn.
  void keys(const Texts& steps) { run(steps); }

  VFM::CKeyCodeHandler* h_ = nullptr;
};

TEST_F(StateObservers, AnEnterTwiceIsHeardOnceAndAnExitBeforeAnyEnterNotAtAll) {
  ASSERT_TRUE(add("O", 30, 31));
  keys({"-7", "+7", "+7", "-7", "-7"});
  EXPECT_EQ(log.take(), (Texts{"O in 30", "O out 31"}));
}

TEST_F(StateObservers, AddingTheSameCodesAgainMakesNoFurtherTrigger) {
  ASSERT_TRUE(add("O", 30, 31));
  ASSERT_TRUE(add("O", 30, 31));
  EXPECT_EQ(h_->getStateTriggerCount(), 2U);
  keys({"+7", "-7"});
  EXPECT_EQ(log.take(), (Texts{"O in 30", "O out 31"}));
}

TEST_F(StateObservers, ASecondPairSwitchesTheSameState) {
  ASSERT_TRUE(add("O", 30, 31));
  ASSERT_TRUE(add("O", 32, 33));
  EXPECT_EQ(h_->getStateTriggerCount(), 4U);
  keys({"+7", "+5", "-7", "-5", "+5", "-5"});
  EXPECT_EQ(log.take(), (Texts{"O in 30", "O out 31", "O in 32", "O out 33"}));
}

TEST_F(StateObservers, RemovingOneNeverAddedAnswersFalseAndChangesNothing) {
  ASSERT_TRUE(add("O", 30, 31));
  EXPECT_FALSE(remove("P"));
  EXPECT_EQ(h_->getStateTriggerCount(), 2U);
  keys({"+7"});
  EXPECT_EQ(log.take(), Texts{"O in 30"});
}

TEST_F(StateObservers, RemovingTheFirstOfTwoLeavesTheSecondWorking) {
  ASSERT_TRUE(add("O", 30, 31));
  ASSERT_TRUE(add("P", 32, 33));
  EXPECT_TRUE(remove("O"));
  EXPECT_EQ(h_->getStateTriggerCount(), 2U);
  keys({"+7", "+5", "-7", "-5"});
  EXPECT_EQ(log.take(), (Texts{"P in 32", "P out 33"}));
}

TEST_F(StateObservers, TwoObserversOnOnePairHearOnlyTheNewestUntilItGoes) {
  ASSERT_TRUE(add("O", 30, 31));
  ASSERT_TRUE(add("P", 30, 31));
  keys({"+7", "-7"});
  EXPECT_EQ(log.take(), (Texts{"P in 30", "P out 31"}));
  EXPECT_TRUE(remove("P"));
  keys({"+7", "-7"});
  EXPECT_EQ(log.take(), (Texts{"O in 30", "O out 31"}));
}

TEST_F(StateObservers, AddedAgainAfterRemovalItReportsAgainFromOutsideTheState) {
  ASSERT_TRUE(add("O", 30, 31));
  keys({"+7"});
  EXPECT_TRUE(remove("O"));
  keys({"-7", "+7"});
  EXPECT_EQ(log.take(), Texts{"O in 30"});
  ASSERT_TRUE(add("O", 30, 31));
  EXPECT_EQ(h_->getStateTriggerCount(), 2U);
  keys({"+7", "-7"});
  EXPECT_EQ(log.take(), (Texts{"O in 30", "O out 31"}));
}

}  // namespace
}  // namespace state_observer_test
