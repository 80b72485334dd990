// The package's statecharts lose no event to a full queue.
#include "scripts/cmdi/cmd_reactive.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/script_fixture.h"
#include "support/string_log.h"

namespace cmd_reactive_test {
namespace {

struct evNumber final : oxf::OMEvent {
  explicit evNumber(int n) : OMEvent(77), number(n) {}
  int number;
};

class CRecording final : public CMDI::ACmdReactive {
 public:
  explicit CRecording(oxf::OMThread* thread) : ACmdReactive(thread) { startBehavior(); }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    if (ev.getId() != 77) return ACmdReactive::handleEvent(ev);
    log.add(std::to_string(static_cast<evNumber&>(ev).number));
    return oxf::eEventConsumed;
  }
  vyxtest::CStringLog log;
};

using CmdReactive = vyxtest::ScriptRuntime;

TEST_F(CmdReactive, PostsTheFullQueueRefusesWaitAndComeInPostingOrder) {
  oxf::OMThread small("SMALL", 0, 0, 4);
  small.start();
  {
    CRecording reactive(&small);
    vyxtest::CRunner blocker(&small);
    oxf::OMOSEventFlag busy;
    blocker.post([&] { busy.wait(); });
    oxf::VirtualClock::drain();
    for (int i = 0; i < 10; ++i) reactive.post(new evNumber(i));
    EXPECT_EQ(reactive.getDeferredCount(), 6u);
    busy.signal();
    oxf::VirtualClock::advance(10);
    EXPECT_EQ(reactive.log.entries(),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(reactive.getDeferredCount(), 0u);
  }
  small.end();
}

TEST_F(CmdReactive, AScriptWiderThanItsThreadsQueueRunsToItsEnd) {
  oxf::OMThread small("SMALL", 0, 0, 4);
  small.start();
  {
    CMDI::CCmdSession narrow(&small, nullptr);
    vyxtest::CCmdRecorder outcome(&small);
    // Sixteen waits of 100 ms at once, below four levels of parallels.
    auto build = [](auto& self, int depth) -> CMDI::ICmd* {
      if (depth == 0) {
        auto* wait = new CMDI::CCmdWait;
        wait->timeoutMs = 100;
        return wait;
      }
      auto* parallel = new CMDI::CCmdParallel;
      parallel->command1 = self(self, depth - 1);
      parallel->command2 = self(self, depth - 1);
      return parallel;
    };
    std::unique_ptr<CMDI::ICmd> root(build(build, 4));
    vyxtest::CRunner onSmall(&small);
    onSmall.run([&] {
      root->prepare(&narrow);
      root->initialize();
      root->execute(&outcome);
    });
    oxf::VirtualClock::advance(300);
    ASSERT_EQ(outcome.outcomes().size(), 1u);
    EXPECT_EQ(outcome.last(), vyxtest::eCmdSucceeded) << outcome.outcomes().front();
    onSmall.run([&] { root.reset(); });
  }
  small.end();
}

}  // namespace
}  // namespace cmd_reactive_test
