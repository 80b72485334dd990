/*
 * Presses the actions that ask for a change of system mode and compares what arrives with what
 * each type should ask for. Some types send a bus message directly, others a request that the
 * machine controller's receiver records, and both end up as text in one list. The factory makes
 * the actions and needs the message bus; without it, it traces and refuses. The last test covers
 * the sub-mode model, which tells its callbacks about changes and counts its references.
 */
#include "ui/util/uicutil/sym_mode_actions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/trace_capture.h"
#include "ui/util/uicutil/bus_recorder.h"

namespace sym_mode_actions_test {
namespace {

using UICUtil::CUIActionInvokeSYMModeFactory;
using CMode = CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode;

// The machine controller's side: the mode requests it gets.
class CModeRequests final
    : public uicutiltest::CSeen,
      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
      public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeReceiver {
 public:
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override {
    seen.push_back("change " + std::to_string(message.getRunMode()) + "/" + std::to_string(message.getSubMode()));
  }
  void onCMsgMACChangeToPreviousSystemMode(MACI::CMsgMACChangeToPreviousSystemMode&) override {
    seen.emplace_back("previous system mode");
  }
};

class UISYMMode : public uicutiltest::CBusRuntime {
 protected:
  // What pressing the action `presses` times asks for.
  std::vector<std::string> press(CMode* action, int presses = 1) {
    // A new action has a reference count of 0, so this takes the only reference and the action
    // goes when press() returns. The caller must not use it afterwards.
    MMU::CRcPtr<CMode> held(action);
    return seenAfter([] { return std::make_unique<CModeRequests>(); },
                     [&] {
                       for (int i = 0; i < presses; ++i) held->execute(0.5f);
                     });
  }
};

TEST_F(UISYMMode, EachTypeAsksForItsModeChange) {
  CUIActionInvokeSYMModeFactory* const factory = new CUIActionInvokeSYMModeFactory;
  EXPECT_TRUE(factory->resolveRelations());
  struct Case {
    const char* what;
    CMode* action;
    int presses;
    std::vector<std::string> expected;
  };
  const std::array<Case, 7> cases{{
      {"type 0 does nothing", new CMode, 1, {}},
      {"enter initial mode", factory->createEnterInitialMode(), 1, {"bus MsgEnterInitialMode"}},
      {"change (1, 0) pressed twice", factory->createChangeSystemMode(1, 0), 2, {"change 1/0", "change 1/0"}},
      {"previous system mode", factory->createChangeToPreviousSystemMode(), 1, {"previous system mode"}},
      {"previous run mode", factory->createEnterPreviousRunMode(), 1, {"bus MsgEnterPreviousRunMode"}},
      {"terminate the system", factory->createTerminateSystem(), 1, {"bus MsgTerminateSystem"}},
      {"an unknown type does nothing", factory->createTerminateSystem(), 1, {}},
  }};
  // This row starts as a terminate action and is then given a type that no mode change uses. The
  // array is const but the actions it points to are not. An unknown type must send nothing, not
  // fall back to terminating.
  cases[6].action->setType(9);
  for (const Case& c : cases) {
    // The count has to be read before press(), which takes the reference and gives it up again.
    EXPECT_EQ(c.action->getRefCount(), 0) << "a new action is the widget's to take: " << c.what;
    EXPECT_EQ(press(c.action, c.presses), c.expected) << c.what;
  }
  factory->terminate();
}

TEST_F(UISYMMode, TheSettersChangeWhatAnActionAsksFor) {
  auto* action = new CMode;
  action->setType(CMode::eChangeSystemMode);
  action->setRunMode(2);
  action->setSubMode(7);
  EXPECT_EQ(press(action), std::vector<std::string>{"change 2/7"});
}

TEST_F(UISYMMode, WithoutABusTheFactoryTracesAndRefuses) {
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::clear(&bus_);
  vyxtest::CTraceCapture capture;
  CUIActionInvokeSYMModeFactory* const factory = new CUIActionInvokeSYMModeFactory;
  EXPECT_FALSE(factory->resolveRelations());
  factory->terminate();
  EXPECT_EQ(capture.lines,
            std::vector<std::string>{
                "UICUtil/FatalError/Default> CUIActionInvokeSYMModeFactory: no MSBI::IMsgBusMGR available!"});
  // The slot is shared beyond this test, so the fixture's bus is put back once the refusal has
  // been checked.
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(&bus_, "test");
}

TEST(UIModelSYMSubMode, SelectedOutsideZeroAndOneAndNotifiedOnlyOnAChange) {
  struct CCount final : UIF::CUIFModelCB {
    void onModelChanged() override { ++count; }
    int count = 0;
  };
  auto* const model = new UICUtil::CUIModelSYMSubMode;
  CCount count;
  model->addCallback(&count);
  EXPECT_TRUE(model->create());
  struct Case {
    std::int32_t subMode;
    bool selected;
    int notified;
  };
  // Notification follows the value, not the selected flag. The model starts at 0, so setting 0 is
  // silent. Going from -1 to 2 notifies although it stays selected, 1 notifies and ends the
  // selection, and 1 again is silent.
  constexpr std::array<Case, 5> cases{{{0, false, 0}, {-1, true, 1}, {2, true, 1}, {1, false, 1}, {1, false, 0}}};
  for (const Case& c : cases) {
    const int before = count.count;
    model->setSubMode(c.subMode);
    EXPECT_EQ(model->isSelected(), c.selected) << c.subMode;
    EXPECT_EQ(model->getValue(), static_cast<float>(c.subMode));
    EXPECT_EQ(count.count - before, c.notified) << c.subMode;
  }
  model->removeCallback(&count);
  EXPECT_EQ(model->getRefCount(), 1) << "create takes a reference";
  // The extra reference keeps the model alive through terminate(): the count goes 1, 2, 1, and
  // release() drops the last one. Without it the count could not be read after terminate().
  model->addRef();
  model->terminate();
  EXPECT_EQ(model->getRefCount(), 1) << "terminate drops it";
  model->release();
}

}  // namespace
}  // namespace sym_mode_actions_test
