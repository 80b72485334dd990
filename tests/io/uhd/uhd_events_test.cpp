// The poller events of the stepper command package: their ids and pools, and
// the phase token that the deinitialisation lets go with its deletion.
#include "io/uhd/uhd_events.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/pooled_event.h"
#include "support/string_log.h"
#include "support/system_runtime.h"

namespace uhd_events_test {
namespace {

TEST(UHDEvents, EachComesFromItsOwnPoolWithItsOwnId) {
  vyxtest::expectEventFromItsPool<UHD::evUHDStart>("evUHDStart", 128);
  vyxtest::expectEventFromItsPool<UHD::evUHDStop>("evUHDStop", 128);
  vyxtest::expectEventFromItsPool<UHD::evUHDSendData>("evUHDSendData", 8, 1, 2);
  vyxtest::expectEventFromItsPool<UHD::evUHDOnDataSent>("evUHDOnDataSent", 8);
  vyxtest::expectEventFromItsPool<UHD::evUHDReceiveData>("evUHDReceiveData", 8, 3, 4);
  vyxtest::expectEventFromItsPool<UHD::evUHDOnDataReceived>("evUHDOnDataReceived", 8);
  vyxtest::expectEventFromItsPool<UHD::evUHDExecuteCommand>("evUHDExecuteCommand", 8, 5, 6);
  vyxtest::expectEventFromItsPool<UHD::evUHDOnCommandExecuted>("evUHDOnCommandExecuted", 8, 7);
  vyxtest::expectEventFromItsPool<UHD::evUHDOnCommandFailed>("evUHDOnCommandFailed", 8, 8);
  vyxtest::expectEventFromItsPool<UHD::evUHDOnCommandTimedOut>("evUHDOnCommandTimedOut", 8, 9);
  vyxtest::expectEventFromItsPool<UHD::evUHDProcessCommandRequest>("evUHDProcessCommandRequest", 8, 10, 11);
  const std::array<oxf::OMEventId, 11> ids{UHD::evUHDStart().getId(),
                                           UHD::evUHDStop().getId(),
                                           UHD::evUHDSendData(0, 0).getId(),
                                           UHD::evUHDOnDataSent().getId(),
                                           UHD::evUHDReceiveData(0, 0).getId(),
                                           UHD::evUHDOnDataReceived().getId(),
                                           UHD::evUHDExecuteCommand(0, 0).getId(),
                                           UHD::evUHDOnCommandExecuted(0).getId(),
                                           UHD::evUHDOnCommandFailed(0).getId(),
                                           UHD::evUHDOnCommandTimedOut(0).getId(),
                                           UHD::evUHDProcessCommandRequest(0, 0).getId()};
  EXPECT_EQ(ids, (std::array<oxf::OMEventId, 11>{27201, 27202, 27204, 27205, 27206, 27207, 27208, 27209,
                                                 27210, 27211, 27212}));
}

TEST(UHDEvents, TheReservedEventsCarryTheirValues) {
  const UHD::evUHDExecuteCommand pair(-3, 70000);
  EXPECT_EQ(pair.getFirst(), -3);
  EXPECT_EQ(pair.getSecond(), 70000);
  const UHD::evUHDOnCommandFailed one(42);
  EXPECT_EQ(one.getValue(), 42);
}

class CAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { log.add("done"); }
  void confirmFatalError() override { log.add("fatal"); }
  vyxtest::CStringLog log;
};

class UHDDeinit : public vyxtest::SystemRuntime {};

TEST_F(UHDDeinit, TheTokenIsConfirmedWhenTheEventIsDeleted) {
  CAnswers answers;
  oxf::OMEvent* ev =
      new UHD::evUHDDeinit(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers)));
  EXPECT_EQ(UHD::evUHDDeinit::getPool().getCapacity(), 128);
  EXPECT_EQ(ev->getId(), 27203);
  EXPECT_TRUE(answers.log.entries().empty());
  delete ev;
  EXPECT_EQ(answers.log.entries(), std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace uhd_events_test
