// The axis server: which axis answers for which role after construction and
// after each assignment, the empty range the fabric-feed-X axis announces on
// a switch, the notify flag reaching every axis, and the default axis.
#include "sewing/execution/swc/swc_axis_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "axes/ffxi/ffx_messages.h"
#include "sewing/execution/swc/swc_axis_fixture.h"

namespace swc_axis_server_test {
namespace {

using namespace swcaxistest;
using SWC::CSwcAxisServer;
using SWC::CSwcLogicalAxis;

// Each case works on the one server that SetUp obtains on the SWC thread and TearDown destroys
// there, so it begins in the regular assignment. Assignments run through onSwc, while the role
// getters are read straight from the test's thread. What the axes send is collected in `sent`,
// what they trace in `lines`.
class SwcAxisServer : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    // Attached before the server exists, so range messages sent while it is being built are
    // recorded too; a case that counts them has to empty `sent` first.
    attach<TRangeRecorder<FFXI::CMsgFFXSetMaxTraversingRangeMm>>();
    onSwc([this] { server = CSwcAxisServer::getInstance(); });
  }
  void TearDown() override {
    // The server goes before the base fixture takes down what the axes were built on.
    onSwc([] { CSwcAxisServer::destroyInstance(); });
    SwcAxes::TearDown();
  }
  // A role without an axis becomes "none", so it shows up as a mismatch in the compared list
  // instead of a crash.
  static std::string nameOf(CSwcLogicalAxis* axis) { return axis == nullptr ? "none" : axis->getName(); }
  // The axis names answered for every role, in the getters' order.
  std::vector<std::string> roles() {
    return {nameOf(server->getNeedlePositionX()), nameOf(server->getNeedlePositionY()),
            nameOf(server->getNeedleBarClutch()), nameOf(server->getPresserFootPressure()),
            nameOf(server->getFabricFeedX()),     nameOf(server->getFabricFeedY()),
            nameOf(server->getThreadTension()),   nameOf(server->getUpperFeedY())};
  }
  // Must keep the order of roles(), as the lists are compared position by position; only the sixth
  // entry depends on the assignment.
  static std::vector<std::string> rolesWithFeedY(const char* feedY) {
    return {"CSwcAxisNeedlePositionX", "CSwcAxisNeedlePositionY", "CSwcAxisNeedleBarClutch",
            "CSwcAxisPresserFootPressure", "CSwcAxisFabricFeedX", feedY, "CSwcAxisThreadTension",
            "CSwcAxisUpperFeedY"};
  }

  // Not owned: the instance belongs to CSwcAxisServer and is released through destroyInstance().
  CSwcAxisServer* server = nullptr;
};

TEST_F(SwcAxisServer, FeedYIsAnsweredByTheFabricFeedInRegularSewingAndByTheRegulatorInRegulatorSewing) {
  EXPECT_EQ(roles(), rolesWithFeedY("CSwcAxisFabricFeedY")) << "after construction";
  // Kept from before the first switch, because names alone could not tell a preserved axis from a
  // new one of the same name.
  CSwcLogicalAxis* fabricFeedY = server->getFabricFeedY();
  bool assigned = false;
  onSwc([&] { assigned = server->selectKLVAxes(); });
  EXPECT_TRUE(assigned);
  EXPECT_EQ(roles(), rolesWithFeedY("CSwcAxisKLV"));
  onSwc([&] { assigned = server->selectRegularAxes(); });
  EXPECT_TRUE(assigned);
  EXPECT_EQ(roles(), rolesWithFeedY("CSwcAxisFabricFeedY"));
  EXPECT_EQ(server->getFabricFeedY(), fabricFeedY) << "the same axis object, kept across assignments";
}

TEST_F(SwcAxisServer, EverySwitchOfAssignmentHasTheFabricFeedXAnnounceAnEmptyRange) {
  CSwcLogicalAxis* fabricFeedX = server->getFabricFeedX();
  sent.take();
  onSwc([&] { server->selectKLVAxes(); });
  EXPECT_EQ(server->getFabricFeedX(), fabricFeedX);
  // Once as the range is set, once more as it is announced.
  const std::vector<std::string> announced(2, "CMsgFFXSetMaxTraversingRangeMm 0 0 0");
  // take() also empties the record, so the later comparison covers the second switch alone.
  EXPECT_EQ(sent.take(), announced);
  onSwc([&] { server->selectRegularAxes(); });
  EXPECT_EQ(sent.take(), announced);
}

TEST_F(SwcAxisServer, TheNotifyFlagReachesAllTenAxesAndTheServerMadeEachOnce) {
  std::vector<CSwcLogicalAxis*> axes;
  onSwc([&] {
    server->selectKLVAxes();
    // Nine axes under the regulator assignment: the default one and eight roles, with the
    // regulator answering for feed Y. The fabric feed Y can only be reached after switching back,
    // which makes ten.
    axes = {server->getDefaultAxis(), server->getNeedlePositionX(), server->getNeedlePositionY(),
            server->getNeedleBarClutch(), server->getPresserFootPressure(), server->getFabricFeedX(),
            server->getFabricFeedY(), server->getThreadTension(), server->getUpperFeedY()};
    server->selectRegularAxes();
    axes.push_back(server->getFabricFeedY());
  });
  // Both values are tried, so an axis that ignored the call would fail one round whatever its flag
  // was before. The regulator holds no role by now and must still be reached.
  for (const bool only : {true, false}) {
    onSwc([&] { server->setNotifyDifferentMaxTraversingRangeOnly(only); });
    for (CSwcLogicalAxis* axis : axes) {
      EXPECT_EQ(axis->getNotifyDifferentMaxTraversingRangeOnly(), only) << axis->getName();
    }
  }
  std::vector<std::string> names;
  for (CSwcLogicalAxis* axis : axes) names.push_back(axis->getName());
  std::sort(names.begin(), names.end());
  // std::unique only finds equal neighbours, hence the sort; it returns the end when there are
  // none.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "ten different axes";
  EXPECT_EQ(names.size(), 10U);
}

TEST_F(SwcAxisServer, TheDefaultAxisHasNoRoleAndOnlySaysThatNoAxisIsMounted) {
  CSwcLogicalAxis* fallback = server->getDefaultAxis();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->getName(), "CSwcLogicalAxis");
  for (const std::string& role : roles()) EXPECT_NE(role, "CSwcLogicalAxis");
  lines.clear();
  onSwc([&] { fallback->doMove(1.0F); });
  EXPECT_EQ(takeLines(),
            std::vector<std::string>{"SWC/Info/Default> no axis mounted ---> default axis used instead"});
}

TEST_F(SwcAxisServer, ItIsOneServerUntilItIsDestroyed) {
  CSwcAxisServer* again = nullptr;
  onSwc([&] { again = CSwcAxisServer::getInstance(); });
  EXPECT_EQ(again, server);
  onSwc([&] {
    // Leaves the old server in the other assignment, so anything carried over to the new one would
    // show.
    server->selectKLVAxes();
    CSwcAxisServer::destroyInstance();
    again = CSwcAxisServer::getInstance();
  });
  EXPECT_EQ(nameOf(again->getFabricFeedY()), "CSwcAxisFabricFeedY") << "a new server starts in the regular assignment";
  // The old pointer dangles after destroyInstance(), so the fixture takes over the new server.
  server = again;
}

}  // namespace
}  // namespace swc_axis_server_test
