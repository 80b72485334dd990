// The key-code handler as its owners use it: callbacks registered per key
// function, the newest one called when the function fires, handles that tie
// a callback to its function, removal from the top only.
#include "machine/vfm/key_code_handler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/vfm/virtual_function_cb.h"
#include "support/assertion_catcher.h"

namespace {

class CCountingCallback final : public VFM::IVirtualFunctionCB {
 public:
  bool onVirtualFunctionCalled() override {
    ++calls;
    return answer;
  }
  std::int32_t getDelegatorIndex() override { return handle; }
  void setDelegatorIndex(std::int32_t value) override { handle = value; }

  int calls = 0;
  bool answer = true;
  std::int32_t handle = 0;
};

class KeyCodeHandler : public ::testing::Test {
 protected:
  VFM::CKeyCodeHandler handler{nullptr, true};
  CCountingCallback first;
  CCountingCallback second;
};

TEST_F(KeyCodeHandler, KeepsTheThreadAndTheStartFlagItWasMadeWith) {
  EXPECT_EQ(handler.getThread(), nullptr);
  EXPECT_TRUE(handler.isStartDeferred());
  EXPECT_FALSE(VFM::CKeyCodeHandler(nullptr, false).isStartDeferred());
}

TEST_F(KeyCodeHandler, AFunctionWithoutCallbackFiresNothing) {
  EXPECT_FALSE(handler.fireVirtualFunction(42));
  handler.addVirtualFunctionCB(2, &first);
  EXPECT_FALSE(handler.fireVirtualFunction(3));
  EXPECT_EQ(first.calls, 0);
}

TEST_F(KeyCodeHandler, FiringCallsTheNewestCallbackOfTheFunctionAndAnswersItsAnswer) {
  handler.addVirtualFunctionCB(2, &first);
  handler.addVirtualFunctionCB(2, &second);
  second.answer = false;
  EXPECT_FALSE(handler.fireVirtualFunction(2));
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  handler.removeVirtualFunctionCB(&second);
  EXPECT_TRUE(handler.fireVirtualFunction(2));
  EXPECT_EQ(first.calls, 1);
}

TEST_F(KeyCodeHandler, HandlesNumberTheFunctionsFromOneInTheOrderTheyWereFirstRegistered) {
  CCountingCallback third;
  handler.addVirtualFunctionCB(48, &first);
  handler.addVirtualFunctionCB(2, &second);
  handler.addVirtualFunctionCB(48, &third);
  EXPECT_EQ(first.getDelegatorIndex(), 1);
  EXPECT_EQ(second.getDelegatorIndex(), 2);
  EXPECT_EQ(third.getDelegatorIndex(), 1);
}

TEST_F(KeyCodeHandler, ACallbackWithAHandleReturnsToItsFunctionWhateverCodeIsGiven) {
  handler.addVirtualFunctionCB(1, &first);
  handler.removeVirtualFunctionCB(&first);
  EXPECT_EQ(first.getDelegatorIndex(), 1);  // kept after removal
  handler.addVirtualFunctionCB(12, &first);
  EXPECT_EQ(handler.getCallbackCount(1), 1U);
  EXPECT_EQ(handler.getCallbackCount(12), 0U);
  EXPECT_TRUE(handler.fireVirtualFunction(1));
}

TEST_F(KeyCodeHandler, OnlyTheNewestCallbackOfAFunctionIsRemoved) {
  handler.addVirtualFunctionCB(3, &first);
  handler.addVirtualFunctionCB(3, &second);
  handler.removeVirtualFunctionCB(&first);
  EXPECT_EQ(handler.getCallbackCount(3), 2U);
  handler.removeVirtualFunctionCB(&second);
  handler.removeVirtualFunctionCB(&first);
  EXPECT_EQ(handler.getCallbackCount(3), 0U);
  handler.removeVirtualFunctionCB(&first);  // an empty stack stays empty
  EXPECT_EQ(handler.getCallbackCount(3), 0U);
}

TEST_F(KeyCodeHandler, RemovingANeverRegisteredCallbackChangesNothing) {
  handler.addVirtualFunctionCB(3, &first);
  second.handle = 7;  // no slot of this handler
  handler.removeVirtualFunctionCB(&second);
  second.handle = 0;
  handler.removeVirtualFunctionCB(&second);
  EXPECT_EQ(handler.getCallbackCount(3), 1U);
}

TEST_F(KeyCodeHandler, AMissingCallbackIsAnAssertionFailure) {
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { handler.addVirtualFunctionCB(2, nullptr); }),
            "vfm/defaultconfig/ckeycodehandler");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { handler.removeVirtualFunctionCB(nullptr); }),
            "vfm/defaultconfig/ckeycodehandler");
}

}  // namespace

namespace {

class CStateLog final : public VFM::IStateObserver {
 public:
  void onStateEntry() override { log += "in "; }
  void onStateExit() override { log += "out "; }
  std::string log;
};

TEST_F(KeyCodeHandler, StateObserversAreToldTheEntryAndExitCodesOfTheirPairOnly) {
  CStateLog observer;
  EXPECT_TRUE(handler.addStateObserver(32, 33, &observer));
  EXPECT_FALSE(handler.addStateObserver(32, 33, &observer)) << "registered once";
  EXPECT_TRUE(handler.fireVirtualFunction(32));
  EXPECT_FALSE(handler.fireVirtualFunction(30));
  EXPECT_TRUE(handler.fireVirtualFunction(33));
  handler.removeStateObserver(32, 33, &observer);
  EXPECT_FALSE(handler.fireVirtualFunction(32));
  EXPECT_EQ(observer.log, "in out ");
  EXPECT_TRUE(handler.startBehavior());
  EXPECT_TRUE(handler.startBehavior()) << "also when it runs already";
}

}  // namespace
