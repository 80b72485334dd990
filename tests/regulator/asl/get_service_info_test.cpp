// Service information against a foot double: the order of the queries with
// the pause before the numbers, the six values published, a serial number
// that never comes (the values before it stay), a second run after a
// failure, and a termination during the pause.
#include <gtest/gtest.h>

#include <string>

#include "activity_fixture.h"
#include "parameters/pari/param_ids.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/klv_versions.h"

namespace get_service_info_test {
namespace {

using oxf::VirtualClock;
using vyxtest::asl::Texts;

class ServiceInformation : public vyxtest::asl::KlvActivities {
 protected:
  Texts runInfo() {
    footDouble.clearRequests();
    run(*serviceInfo);
    VirtualClock::advance(10000);
    return footDouble.requests();
  }
};

TEST_F(ServiceInformation, AsksVersionsThenAfter50MsTheNumbersAndPublishesAllSix) {
  EXPECT_EQ(runInfo(), (Texts{"B", "E", "H", "C", "N", "D"}));
  const Texts timed = footDouble.timedRequests();
  const auto at = [&](std::size_t i) { return std::stoull(timed.at(i)); };
  EXPECT_GE(at(3) - at(2), 50u) << "the pause before the chassis number";
  EXPECT_LE(at(3) - at(2), 60u);
  EXPECT_EQ(reports(), Texts{"done"});
  VirtualClock::drain();
  EXPECT_EQ(published->take({441, 442, 443, 444, 445, 448}), (Texts{"444=0100", "445=0104", "448=0200", "442=06333355", "441=3333335566",
                                         "443=06122006"}));
  onAsl([this] {
    EXPECT_TRUE(serviceInfo->isIdle());
    EXPECT_TRUE(ownerRunner->isIdle());
  });
  EXPECT_EQ(countLines("4 sendCommandDone"), 1u);
}

TEST_F(ServiceInformation, ASilentSerialNumberFailsTheRunAndKeepsWhatWasReadBefore) {
  onAsl([this] { versions->setSerialNumber("OLD"); });
  footDouble.script('N', 0, "");
  EXPECT_EQ(runInfo(), (Texts{"B", "E", "H", "C", "N", "N", "N"}));
  EXPECT_EQ(reports(), Texts{"failed"});
  EXPECT_EQ(countLines("2 KLV-Command execution command CGetServiceInfo failed."), 1u);
  onAsl([this] {
    EXPECT_TRUE(serviceInfo->isSendingCommandFailed());
    EXPECT_EQ(versions->getChassisNumber(), "06333355");
    EXPECT_EQ(versions->getHardwareRevision(), "0200");
    EXPECT_EQ(versions->getSerialNumber(), "OLD");
  });
  footDouble.script('N', 0, "N1234567890");
  EXPECT_EQ(runInfo(), (Texts{"B", "E", "H", "C", "N", "D"})) << "a run after a failure starts as from idle";
  EXPECT_EQ(reports(), Texts{"done"});
}

TEST_F(ServiceInformation, ATerminationDuringThePauseStopsItsTimer) {
  run(*serviceInfo);
  VirtualClock::drain();
  onAsl([this] {
    ASSERT_TRUE(serviceInfo->isPausing());
    EXPECT_TRUE(serviceInfo->isArmed());
    serviceInfo->prepareTerminate(phase.token());
  });
  VirtualClock::advance(500);
  onAsl([this] {
    EXPECT_TRUE(serviceInfo->isTerminationPrepared());
    EXPECT_FALSE(serviceInfo->isArmed());
  });
  EXPECT_EQ(footDouble.requests(), (Texts{"B", "E", "H"})) << "no number is asked";
  EXPECT_EQ(reports(), Texts{});
}

TEST_F(ServiceInformation, TheVersionSelectorBelongsToTheClassNotToOneActivity) {
  (void)runInfo();
  ASSERT_EQ(reports(), Texts{"done"});
  // The initialisation, the download and this activity share one
  // CGetVersion: what the last of them asked is what the next run asks.
  ASL::CGetVersion other(reader.get(), writer.get());
  footDouble.clearRequests();
  onAsl([&] {
    other.setVersions(versions.get());
    runner->addToCmdList(&other, &foot);
  });
  VirtualClock::advance(200);
  EXPECT_EQ(footDouble.requests(), Texts{"H"}) << "the hardware version was asked last";
  EXPECT_EQ(reports(), Texts{"done"});
}

}  // namespace
}  // namespace get_service_info_test
