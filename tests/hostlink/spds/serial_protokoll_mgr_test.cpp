// The serial protocol's manager as its ports' users see it at the end: the
// ports still open when it goes are closed, each user told first.
#include "hostlink/spds/serial_protokoll_mgr.h"

#include <gtest/gtest.h>

namespace {

class CPortUser final : public SPDI::IProtokollCB {
 public:
  void onConnectionFailed() override {}
  void onReceived() override {}
  void onSent() override {}
  void onPortClosed() override { ++closings; }
  int closings = 0;
};

TEST(SerialProtokollManager, TellsTheUsersOfPortsStillOpenThatItClosesThem) {
  CPortUser stillOpen;
  CPortUser closedByItsUser;
  auto* manager = new SPDS::CSerialProtokollMGR();
  ASSERT_NE(manager->openPort(80, &stillOpen), nullptr);
  SPDI::IProtokollPort* const early = manager->openPort(81, &closedByItsUser);
  ASSERT_NE(early, nullptr);
  manager->closePort(early);
  delete manager;
  EXPECT_EQ(stillOpen.closings, 1);
  EXPECT_EQ(closedByItsUser.closings, 0);
}

}  // namespace
