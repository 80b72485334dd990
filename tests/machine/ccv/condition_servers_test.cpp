// The condition servers of condition checking: the parameter servers (what
// they publish at creation and on changes, the delay of a not-fulfilled
// value, the change request of a violated item), the needle-top server
// (window edges, the drive moving and standing) and the five tool servers
// (what is fulfilled and what needs a confirmation, and the requests a
// confirmation sends).
#include "machine/ccv/condition_servers.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "machine/ccvi/condition_items.h"
#include "parameters/pari/param_ids.h"
#include "support/trace_capture.h"
#include "tool_fixture.h"

namespace condition_servers_test {
namespace {

using ccvtest::Lines;
using CCV::CParamServer;
using CCVI::CMsgCCVConditionItemStateChanged;
using oxf::VirtualClock;

// The state table's pair of an item as "T", "F", "FC" ...
std::string stateOf(std::int32_t item) {
  // Joins two separate flags, fulfilled and needs confirmation. Comparing with "F" thus also
  // proves that no confirmation is wanted, since such an item would read "FC".
  return std::string(CMsgCCVConditionItemStateChanged::getLastState(item) ? "T" : "F") +
         (CMsgCCVConditionItemStateChanged::needsUserConfirmation(item) ? "C" : "");
}

// The item is fulfilled while the parameter has the expected value. Two items can watch one
// parameter with opposite expectations, so the row is identified by its item and not by its
// parameter.
struct SParamRow {
  const char* item;
  std::int32_t parameterId;
  bool expected;
  std::uint32_t delayMs;
};

// The order matters: the owner's test compares row i with the owner's server i, so a new row
// belongs at the position where the owner makes that server. PresserFootLowered is the one row
// with a delay.
constexpr std::array<SParamRow, 9> kParamRows{{
    {"FeedDogRaised", PARI::VYX_FEED_DOG_IS_UP, true, 0},
    {"FeedDogLowered", PARI::VYX_FEED_DOG_IS_UP, false, 0},
    {"PresserFootRaised", PARI::VYX_PRESSER_FOOT_IS_UP, true, 0},
    {"PresserFootLowered", PARI::VYX_PRESSER_FOOT_IS_UP, false, 600},
    {"KlvFootAttached", PARI::KLV_PRESSER_FOOT_INSTALLED, true, 0},
    {"UpperFeedActivated", PARI::VYX_UPPER_FEED_IS_ACTIVATED, true, 0},
    {"UpperFeedDeactivated", PARI::VYX_UPPER_FEED_IS_ACTIVATED, false, 0},
    {"ThreadlessStitchingActivated", PARI::VYX_THREADLESS_STITCHING, true, 0},
    {"ThreadlessStitchingDeactivated", PARI::VYX_THREADLESS_STITCHING, false, 0},
}};

class ConditionServers : public ccvtest::ToolRuntime {};

// ---------------------------------------------------------------- the owner

TEST_F(ConditionServers, TheOwnerMakesNineParameterServersTheNeedleTopAndFiveToolServersInOrder) {
  auto* owner = make<CCV::CCVCommonConditionServer>();
  const auto& servers = owner->getServers();
  // Nine parameter servers, one needle server and five tool servers make 15. The assertion ends
  // the test on another size, because the fixed indexes up to 14 below would then read outside the
  // list.
  ASSERT_EQ(servers.size(), 15u);
  for (std::size_t i = 0; i < kParamRows.size(); ++i) {
    SCOPED_TRACE(kParamRows[i].item);
    const auto* server = dynamic_cast<const CParamServer*>(servers[i].get());
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->getConditionItem(), CCVI::getConditionItemId(kParamRows[i].item));
    EXPECT_EQ(server->getParameterId(), kParamRows[i].parameterId);
    EXPECT_EQ(server->isExpected(), kParamRows[i].expected);
    EXPECT_EQ(server->getDelayMs(), kParamRows[i].delayMs);
  }
  const auto* needle = dynamic_cast<const CCV::CNeedleZServer*>(servers[9].get());
  ASSERT_NE(needle, nullptr);
  EXPECT_TRUE(needle->isTop());
  EXPECT_STREQ(needle->getWindowName(), "CCV_NeedleTop");
  EXPECT_NE(dynamic_cast<const CCV::CPunchToolsServer*>(servers[10].get()), nullptr);
  EXPECT_NE(dynamic_cast<const CCV::CCutToolsServer*>(servers[11].get()), nullptr);
  EXPECT_NE(dynamic_cast<const CCV::CCrystalToolsServer*>(servers[12].get()), nullptr);
  EXPECT_NE(dynamic_cast<const CCV::CPaintToolsServer*>(servers[13].get()), nullptr);
  EXPECT_NE(dynamic_cast<const CCV::CLoopingToolsServer*>(servers[14].get()), nullptr);
  // The parameter servers publish at once, the others on their first input.
  EXPECT_EQ(side_->items.take(), (Lines{"19=F", "18=F", "23=F", "22=F", "3=F", "54=F", "53=F", "63=F", "64=F"}));
}

// ---------------------------------------------------------------- parameter servers

TEST_F(ConditionServers, AParameterServerPublishesAtCreationWhetherItsValueIsTheExpectedOne) {
  // Nine rows run twice. Without a value the item starts as "=F" even where the expected value is
  // false, so a missing parameter is not read as false.
  for (const SParamRow& row : kParamRows) {
    for (const bool published : {false, true}) {
      SCOPED_TRACE(std::string(row.item) + (published ? " with the expected value" : " without a value"));
      forget();
      // Has to come before the server is made, since the state published at creation is what the
      // next lines check.
      if (published) publishBool(row.parameterId, row.expected);
      const std::int32_t item = CCVI::getConditionItemId(row.item);
      make<CParamServer>(row.parameterId, row.expected, item, row.delayMs);
      EXPECT_EQ(side_->items.take(), Lines{std::to_string(item) + (published ? "=T" : "=F")});
      // The other value of the parameter: not fulfilled (after the delay).
      publishBool(row.parameterId, !row.expected);
      // The extra 10 ms carry the clock past the delay: 610 ms for PresserFootLowered, 10 ms for
      // the other rows.
      VirtualClock::advance(row.delayMs + 10);
      EXPECT_EQ(stateOf(item), "F");
      side_->items.take();
      drop();
    }
  }
}

TEST_F(ConditionServers, ALongReadsAsABoolAndATextOrNoneAsNoValue) {
  make<CParamServer>(PARI::VYX_FEED_DOG_IS_UP, true, 19, 0);
  // A long reads as a bool; a text is no value at all (traced once).
  vyxtest::CTraceCapture trace;
  publishLong(PARI::VYX_FEED_DOG_IS_UP, 1);
  EXPECT_EQ(stateOf(19), "T");
  // Even the text "1" is not converted, so the item falls back from T to F. The later text "up"
  // and the missing value leave it at F, which is why the list at the end has three entries for
  // five inputs including the creation.
  publishText(PARI::VYX_FEED_DOG_IS_UP, "1");
  EXPECT_EQ(stateOf(19), "F");
  publishText(PARI::VYX_FEED_DOG_IS_UP, "up");
  EXPECT_EQ(trace.count("VYX_FEED_DOG_IS_UP (55) is not a bool, taken as no value"), 1u);
  EXPECT_EQ(trace.count("VYX_FEED_DOG_IS_UP (55) is not a bool", TCSI::eTraceWarning), 1u) << "at level 3";
  publishNone(PARI::VYX_FEED_DOG_IS_UP);
  EXPECT_EQ(stateOf(19), "F");
  EXPECT_EQ(side_->items.take(), (Lines{"19=F", "19=T", "19=F"}));
}

TEST_F(ConditionServers, ANotFulfilledValueIsPublishedWhenTheDelayCountedFromTheFirstChangeFindsIt) {
  // The changes must be in ascending time, as the loop advances the clock by the unsigned
  // difference between neighbours.
  struct SCase {
    const char* name;
    std::vector<std::pair<std::uint32_t, bool>> changes;  // at ms, presser foot up
    Lines atTheEnd;                                        // the item's changes at 700 ms
  };
  // With 600 ms from the first change at 0, the timer runs out at 600. In the first row it finds
  // the foot down again and publishes nothing; in the second it finds it up and publishes 22=F,
  // although the foot was down between 100 and 200 ms.
  for (const SCase& c : {
           SCase{"up at 0, down at 300", {{0, true}, {300, false}}, {}},
           SCase{"up at 0, down at 100, up at 200", {{0, true}, {100, false}, {200, true}}, {"22=F"}},
           SCase{"up at 0 and kept", {{0, true}}, {"22=F"}},
       }) {
    SCOPED_TRACE(c.name);
    forget();
    // The foot is down before the server exists, so the item starts fulfilled and the first "up"
    // is a real change that starts the timer.
    publishBool(PARI::VYX_PRESSER_FOOT_IS_UP, false);
    auto* server = make<CParamServer>(PARI::VYX_PRESSER_FOOT_IS_UP, false, 22, 600);
    ASSERT_EQ(side_->items.take(), Lines{"22=T"});
    std::uint32_t now = 0;
    for (const auto& [at, up] : c.changes) {
      VirtualClock::advance(at - now);
      now = at;
      publishBool(PARI::VYX_PRESSER_FOOT_IS_UP, up);
    }
    // Holds in the first row too: the return to the expected value at 300 ms does not stop the
    // timer.
    EXPECT_TRUE(server->isTimerRunning());
    // Brings the clock to 580 ms whatever the row's last change was, 20 ms short of the delay; the
    // 120 ms below then reach 700.
    VirtualClock::advance(580 - now);
    EXPECT_EQ(side_->items.take(), Lines{}) << "not before the delay";
    EXPECT_EQ(stateOf(22), "T");
    // By 700 ms the delay has run out, counted from 0 ms: a timer restarted
    // by a later change would not have.
    VirtualClock::advance(120);
    EXPECT_EQ(side_->items.take(), c.atTheEnd);
    EXPECT_FALSE(server->isTimerRunning());
    // Goes on to 1000 ms, where a second timer started by the change at 200 or 300 ms would have
    // run out at 800 or 900.
    VirtualClock::advance(300);
    EXPECT_EQ(side_->items.take(), Lines{});
    drop();
  }
}

TEST_F(ConditionServers, AViolatedItemAsksTheOwnerOfItsParameterForTheExpectedValue) {
  make<CCV::CCVCommonConditionServer>();
  // 55 has no owner yet: nothing is requested.
  violate(19);
  own({PARI::VYX_FEED_DOG_IS_UP, PARI::VYX_PRESSER_FOOT_IS_UP, PARI::VYX_THREADLESS_STITCHING});
  // Checked after the owners have arrived: the request that found no owner was not kept to be sent
  // later.
  EXPECT_EQ(owner_->requests.take(), Lines{});
  // A request reads parameter number and value. Items 19 and 18 share parameter 55 and ask for
  // opposite values, 1 and 0, each the value at which its own item is fulfilled.
  for (const auto& [item, request] : std::vector<std::pair<std::int32_t, std::string>>{
           {19, "55:=1"}, {18, "55:=0"}, {22, "54:=0"}, {23, "54:=1"}, {63, "440:=1"}, {64, "440:=0"}}) {
    SCOPED_TRACE(item);
    violate(item);
    EXPECT_EQ(owner_->requests.take(), Lines{request});
  }
  // Items of other servers or of parameters nobody owns ask nothing.
  for (const std::int32_t item : {3, 53, 54, 20, 56, 1}) violate(item);
  EXPECT_EQ(owner_->requests.take(), Lines{});
}

// ---------------------------------------------------------------- needle top

TEST_F(ConditionServers, TheNeedleTopFollowsTheWindowWhileTheDriveStands) {
  const std::string top = "CCV_NeedleTop";
  const std::string bottom = "CCV_NeedleBottom";
  make<CCV::CNeedleZServer>(true);
  EXPECT_EQ(side_->items.take(), Lines{}) << "nothing before the first edge";
  windowEdge(top, true);
  // An edge of the other window has no effect: the four edges leave three entries for item 20, all
  // from the top window.
  windowEdge(bottom, false);
  windowEdge(top, false);
  windowEdge(top, true);
  EXPECT_EQ(side_->items.take(), (Lines{"20=T", "20=F", "20=T"}));
  // The drive starts at the top: the item keeps its state while it moves.
  driveState(1);
  // Three edges while moving end outside the window, and still nothing is published and the item
  // reads T.
  windowEdge(top, false);
  windowEdge(top, true);
  windowEdge(top, false);
  EXPECT_EQ(side_->items.take(), Lines{});
  EXPECT_EQ(stateOf(20), "T");
  // Standing again, the server rejoins the window: the next report counts.
  driveState(0);
  windowEdge(top, false);
  EXPECT_EQ(side_->items.take(), Lines{"20=F"});
  windowEdge(top, true);
  EXPECT_EQ(side_->items.take(), Lines{"20=T"});
}

TEST_F(ConditionServers, TheBottomServerWatchesItsWindowButPublishesNothing) {
  const std::string bottom = "CCV_NeedleBottom";
  auto* server = make<CCV::CNeedleZServer>(false);
  // The server counts as inside its window before the first edge has come, so a reader of
  // isInWindow cannot take true as proof of a report.
  EXPECT_TRUE(server->isInWindow());
  windowEdge(bottom, false);
  EXPECT_FALSE(server->isInWindow());
  EXPECT_EQ(side_->items.take(), Lines{});
}

// ---------------------------------------------------------------- tool servers

TEST_F(ConditionServers, AToolItemIsFulfilledByItsFootPlateAndNeedleAndElseNeedsAConfirmation) {
  // The first three texts are the fitted tools, the last five the expected states of items 56 to
  // 60 as stateOf writes them.
  struct SCase {
    const char* foot;  // nullptr: no value
    const char* plate;
    const char* needle;
    const char* punch;  // items 56 to 60
    const char* cut;
    const char* crystal;
    const char* paint;
    const char* looping;
  };
  // Punch needs foot, plate and needle together, and its foot may be named PN or PUNCH. Cut needs
  // CT with CUT or STEP_CUT, crystal is shown with CR on STEP_CUT, looping with LP on QX41, and
  // paint goes by the foot alone. Names are compared with case, so the plate "punch" does not
  // match.
  for (const SCase& c : {
           SCase{"PN", "PUNCH", "PUNCH", "T", "FC", "FC", "FC", "FC"},
           SCase{"PUNCH", "PUNCH", "PUNCH", "T", "FC", "FC", "FC", "FC"},
           SCase{"PN", "PUNCH", nullptr, "FC", "FC", "FC", "FC", "FC"},
           SCase{"PN", "punch", "PUNCH", "FC", "FC", "FC", "FC", "FC"},
           SCase{"CT", "CUT", nullptr, "FC", "T", "FC", "FC", "FC"},
           SCase{"CT", "STEP_CUT", "PUNCH", "FC", "T", "FC", "FC", "FC"},
           SCase{"CR", "STEP_CUT", nullptr, "FC", "FC", "T", "FC", "FC"},
           SCase{"CR", "QX41", nullptr, "FC", "FC", "FC", "FC", "FC"},
           SCase{"PT", nullptr, nullptr, "FC", "FC", "FC", "T", "FC"},
           SCase{"PT", "PUNCH", "PUNCH", "FC", "FC", "FC", "T", "FC"},
           SCase{"LP", "QX41", nullptr, "FC", "FC", "FC", "FC", "T"},
           SCase{"LP", "CUT", nullptr, "FC", "FC", "FC", "FC", "FC"},
           SCase{nullptr, "CUT", "PUNCH", "FC", "FC", "FC", "FC", "FC"},
       }) {
    SCOPED_TRACE(std::string(c.foot ? c.foot : "-") + " " + (c.plate ? c.plate : "-") + " " +
                 (c.needle ? c.needle : "-"));
    forget();
    // All five servers live at once, so each row also shows that a combination fulfils no more
    // than one of the items.
    make<CCV::CPunchToolsServer>();
    make<CCV::CCutToolsServer>();
    make<CCV::CCrystalToolsServer>();
    make<CCV::CPaintToolsServer>();
    make<CCV::CLoopingToolsServer>();
    ASSERT_EQ(side_->items.take(), Lines{}) << "nothing before the first notification";
    // A null pointer publishes the parameter without a value. The servers are thus notified in
    // each row, which they need before they publish a first state.
    const auto text = [](const char* value) { return value ? new PARI::CVariant(value) : nullptr; };
    publish(PARI::VYX_NEEDLE_NAME, text(c.needle));
    publish(PARI::VYX_STITCH_PLATE_NAME, text(c.plate));
    publish(PARI::VYX_PRESSER_FOOT_NAME, text(c.foot));
    EXPECT_EQ(stateOf(56), c.punch);
    EXPECT_EQ(stateOf(57), c.cut);
    EXPECT_EQ(stateOf(58), c.crystal);
    EXPECT_EQ(stateOf(59), c.paint);
    EXPECT_EQ(stateOf(60), c.looping);
    side_->items.take();
    drop();
  }
}

TEST_F(ConditionServers, AForeignTypeOfAToolNameMatchesNothing) {
  make<CCV::CPaintToolsServer>();
  publishList(PARI::VYX_PRESSER_FOOT_NAME, {1.0});
  // The notification itself counts although its value is unusable: the item gets its first state,
  // not fulfilled and needing a confirmation.
  EXPECT_EQ(side_->items.take(), Lines{"59=FC"});
  publishText(PARI::VYX_PRESSER_FOOT_NAME, "PT");
  EXPECT_EQ(side_->items.take(), Lines{"59=T"});
}

TEST_F(ConditionServers, AConfirmationRequestsTheToolsNeedlePlateAndFootInOrder) {
  struct SCase {
    const char* name;
    std::int32_t item;
    // The optional keeps two cases apart: a parameter without a value, and a list that has no
    // suitable plate. For cut both end with the foot request alone.
    std::optional<std::vector<std::string>> plates;  // 211; none: no value
    Lines requests;
  };
  const std::vector<std::string> available{"STRAIGHT", "STEP_CUT", "CUT", "QX41"};
  // The foot comes last wherever something is requested. Cut and crystal request both STEP_CUT and
  // CUT when both are available, whereas punch requests its plate without looking at the list,
  // which does not contain PUNCH.
  for (const SCase& c : {
           SCase{"cut", 57, available, {"525:=STEP_CUT", "525:=CUT", "350:=CT"}},
           SCase{"cut without plates", 57, std::nullopt, {"350:=CT"}},
           SCase{"cut with no cutting plate", 57, std::vector<std::string>{"STRAIGHT"}, {"350:=CT"}},
           SCase{"crystal", 58, available, {"525:=STEP_CUT", "525:=CUT", "350:=CR"}},
           SCase{"looping", 60, available, {"525:=QX41", "350:=LP"}},
           SCase{"paint", 59, available, {"350:=PT"}},
           SCase{"punch", 56, available, {"534:=PUNCH", "525:=PUNCH", "350:=PN"}},
           SCase{"punch without plates", 56, std::nullopt, {"534:=PUNCH", "525:=PUNCH", "350:=PN"}},
           SCase{"an item of no tool", 22, available, {}},
       }) {
    SCOPED_TRACE(c.name);
    forget();
    make<CCV::CCVCommonConditionServer>();
    // Needed for the recording: without an owner of the parameter no request would arrive.
    own({PARI::VYX_NEEDLE_NAME, PARI::VYX_STITCH_PLATE_NAME, PARI::VYX_PRESSER_FOOT_NAME});
    if (c.plates.has_value()) publishTexts(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, *c.plates);
    confirm(c.item);
    EXPECT_EQ(owner_->requests.take(), c.requests);
    drop();
  }
}

TEST_F(ConditionServers, TheRequestedToolsFulfilTheItemWithoutConfirmation) {
  make<CCV::CCVCommonConditionServer>();
  publishText(PARI::VYX_PRESSER_FOOT_NAME, "5MM");
  EXPECT_EQ(stateOf(57), "FC");
  // The owners apply the requests and publish them.
  publishText(PARI::VYX_STITCH_PLATE_NAME, "CUT");
  publishText(PARI::VYX_PRESSER_FOOT_NAME, CCV::kCutFoot);
  EXPECT_EQ(stateOf(57), "T");
  // The owner runs all the servers and the others publish as well, so the list is filtered to item
  // 57. The plate alone changes nothing, as the foot is still 5MM; the entry 57=T comes with the
  // foot.
  EXPECT_EQ(side_->items.with("57="), (Lines{"57=FC", "57=T"}));
}

}  // namespace
}  // namespace condition_servers_test
