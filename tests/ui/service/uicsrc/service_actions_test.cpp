/*
 * Executes the service actions on the UI thread and compares the bus messages they cause, noted by
 * a handler as type and number. A table of rows covers the sending: each row makes an action,
 * takes it through create, resolveRelations, the executes and terminate, and lists the messages
 * expected. A separate test takes the bus manager away and checks that resolveRelations refuses.
 */
#include "ui/service/uicsrc/service_actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"
#include "service_test_runtime.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"

namespace service_actions_test {
namespace {

// Notes the bus messages of the service actions as "<type> <number>".
class CActionTraffic final : public MSBI::CMsgHandler {
 public:
  // Enables just the three types the actions send, so other traffic of the runtime stays out of
  // the comparison.
  CActionTraffic() {
    enableMsgType(MSBI::eMsgEnterServiceMode, true);
    enableMsgType(MSBI::eMsgEnterProductionTestMode, true);
    enableMsgType(MSBI::eMsgSrcCommand, true);
  }
  ~CActionTraffic() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "action traffic"; }
  // Hands the message back to this handler through the onMsg method for its type, where the number
  // can be read.
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgEnterServiceMode(MSBI::CMsgEnterServiceMode& msg) override { note(msg.getTypeId(), msg.getSubMode()); }
  void onMsgEnterProductionTestMode(MSBI::CMsgEnterProductionTestMode& msg) override {
    note(msg.getTypeId(), msg.getSubMode());
  }
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override { note(msg.getTypeId(), msg.getCommand()); }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    // Returns the lines and leaves the list empty in one step under the lock, so each take covers
    // what came since the one before.
    return std::exchange(lines_, {});
  }

 private:
  void note(std::int32_t type, std::int32_t number) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::to_string(type) + " " + std::to_string(number));
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class ServiceActions : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    traffic_ = std::make_unique<CActionTraffic>();
    traffic_->subscribe(0);
    oxf::VirtualClock::drain();
  }
  // The recorder unsubscribes in its destructor, so it has to go while the runtime still stands.
  void TearDown() override {
    traffic_.reset();
    ServiceRuntime::TearDown();
  }
  // Hides the traffic_ inherited from the runtime; the tests here read this recorder.
  std::unique_ptr<CActionTraffic> traffic_;
};

// Each row: the action, the values it is executed with, what the bus
// carries (the message's type and number).
struct ActionRow {
  const char* name;
  // A function and not a finished action: the rows are built when the tests are registered, before
  // SetUp has made a runtime.
  std::function<UICSrc::CUIActionSrc*()> make;
  std::vector<float> values;
  std::vector<std::string> sent;
};
// googletest finds this by its name and prints the row's name in a failure instead of the raw
// bytes.
void PrintTo(const ActionRow& row, std::ostream* os) { *os << row.name; }

class ServiceActionsSend : public ServiceActions, public ::testing::WithParamInterface<ActionRow> {};

TEST_P(ServiceActionsSend, EachExecuteSendsTheActionsMessageWithItsNumberWhateverTheValue) {
  const ActionRow& row = GetParam();
  onUi([&] {
    MMU::CRcPtr<UICSrc::CUIActionSrc> action(row.make());
    ASSERT_TRUE(action->create());
    EXPECT_TRUE(action->resolveRelations());
    // One message per value: the row with 0.0 and -3.5 expects "17 1" twice, so the value affects
    // neither the number nor whether it is sent.
    for (const float value : row.values) action->execute(value);
    action->terminate();
  });
  EXPECT_EQ(traffic_->take(), row.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ServiceActionsSend,
    ::testing::Values(
        ActionRow{"ServiceSubMode", [] { return new UICSrc::CUIActionSrcMode(92); }, {0.0f}, {"17 92"}},
        ActionRow{"ServiceSubModeTwiceAnyValue",
                  [] { return new UICSrc::CUIActionSrcMode(1); },
                  {0.0f, -3.5f},
                  {"17 1", "17 1"}},
        ActionRow{"ServiceSubModeUnchecked", [] { return new UICSrc::CUIActionSrcMode(9999); }, {1.0f}, {"17 9999"}},
        ActionRow{"ProductionTestSubMode", [] { return new UICSrc::CUIActionPTMode(136); }, {7.0f}, {"18 136"}},
        ActionRow{"StopWithNoTestRunning", [] { return new UICSrc::CUIActionSrcCommand(2); }, {0.0f}, {"7 2"}},
        ActionRow{"StartAndStep",
                  [] { return new UICSrc::CUIActionSrcCommand(0); },
                  {0.0f, 1.0f},
                  {"7 0", "7 0"}}),
    [](const ::testing::TestParamInfo<ActionRow>& info) { return std::string(info.param.name); });

// The manager is taken out of its slot for the length of the check. The checks in between are
// EXPECTs, which do not leave the test, so keep() is reached and TearDown finds the bus again.
TEST_F(ServiceActions, WithoutABusResolveRelationsTracesAndRefuses) {
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  ASSERT_NE(manager, nullptr);
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::clear(manager);
  {
    vyxtest::CTraceCapture capture;
    onUi([] {
      MMU::CRcPtr<UICSrc::CUIActionSrc> action(new UICSrc::CUIActionSrcCommand(2));
      EXPECT_FALSE(action->resolveRelations());
    });
    EXPECT_EQ(capture.lines,
              (std::vector<std::string>{"UICSrc/FatalError/Default> CUIActionSrc: no MSBI::IMsgBusMGR available!"}));
  }
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(manager, "test");
}

}  // namespace
}  // namespace service_actions_test
