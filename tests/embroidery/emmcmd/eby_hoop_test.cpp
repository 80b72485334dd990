// The module's hoop object: hoop types from the module's code with presser
// foot and free arm, the attach conditions it publishes, the positions it
// keeps from the hoop status and the questions it answers from geometry.
#include "embroidery/emmcmd/eby_hoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/emmcmd/hoop_fixture.h"
#include "support/factory_dir.h"
#include "support/trace_capture.h"

namespace eby_hoop_test {
namespace {

using EMMCmd::CEbyHoop;
using EMMCmd::CEmbroideryFootGroups;
using Texts = std::vector<std::string>;

// Drives one hoop object the way its surroundings do and checks its answers. Presser foot and free
// arm reach it as published parameters, the module's hoop code through setHoopType on the runner,
// and positions through hoop status messages. A code is first turned into a hoop type by the foot
// and free arm last published, so a test publishes those before it sets the code. The type then
// decides the geometry, the attach conditions and the relocated position. The fixture stores foot
// groups with invented names; tests that need other groups make a second object and destroy it on
// the runner themselves.
class HoopObject : public vyxtest::hoop::HoopRuntime {
 protected:
  void SetUp() override {
    HoopRuntime::SetUp();
    hoop = makeOn<CEbyHoop>(*runner);
    CEmbroideryFootGroups groups;
    groups.FirstGroup = {"F1", "F2"};
    groups.SecondGroup = {"S1", "S2", "S3", "S4"};
    hoop->setFootGroups(groups);
  }
  void tearDownObjects() override { hoop.reset(); }

  void setHoopType(std::int32_t code) {
    runner->run([&] { hoop->setHoopType(code); });
  }
  static void foot(const char* name) { vyxtest::emmcmd::publish<std::string>(PARI::VYX_PRESSER_FOOT_NAME, name); }
  static void freeArm(bool on) { vyxtest::emmcmd::publish<bool>(PARI::EBY_FREEARM_IS_ATTACHED, on); }

  std::unique_ptr<CEbyHoop> hoop;
};

// ---------------------------------------------------------------- hoop types

struct SHoopTypeCase {
  std::int32_t raw;
  // By foot (none, first group, second group) and free arm (off, on).
  std::array<std::array<std::int32_t, 2>, 3> types;
};

// The first foot group adds 100 to the code and the second 200, within one byte, and the free arm
// then picks the neighbouring type where there is one: 13 with a second-group foot gives 213, with
// the free arm 214. A sum that names no hoop counts as no hoop, which is 1, or 2 with the free
// arm: 215 + 100 = 315 wraps to 59 and gives 1.
constexpr std::array<SHoopTypeCase, 7> kHoopTypes{{
    {3, {{{1, 2}, {1, 2}, {1, 2}}}},
    {4, {{{4, 1}, {104, 1}, {204, 1}}}},
    {7, {{{7, 1}, {107, 1}, {207, 1}}}},
    {13, {{{13, 14}, {113, 114}, {213, 214}}}},
    {15, {{{15, 1}, {115, 1}, {215, 1}}}},
    // Raised past one byte: 113 + 200 wraps to 57, 215 + 200 to 159.
    {113, {{{113, 114}, {213, 214}, {1, 2}}}},
    {215, {{{215, 1}, {1, 2}, {1, 2}}}},
}};

TEST_F(HoopObject, TheModulesCodeBecomesAHoopTypeByFootAndFreeArm) {
  // The order matches the rows of SHoopTypeCase::types: a foot in neither group, one of the first,
  // one of the second.
  const std::array<const char*, 3> feet{"OTHER", "F2", "S3"};
  for (const SHoopTypeCase& c : kHoopTypes) {
    for (std::size_t f = 0; f < feet.size(); ++f) {
      for (const bool arm : {false, true}) {
        foot(feet[f]);
        freeArm(arm);
        // Capturing starts after foot and free arm are published, and anew for each case, so the
        // count below belongs to this one lookup.
        vyxtest::CTraceCapture trace;
        const std::int32_t type = hoop->hoopTypeOfModuleCode(c.raw);
        const std::int32_t expected = c.types[f][arm ? 1 : 0];
        EXPECT_EQ(type, expected) << "raw " << c.raw << " foot " << feet[f] << " free arm " << arm;
        // Only a hoop that refuses the free arm gives 1 with it, and says so.
        const bool refused = arm && expected == 1;
        EXPECT_EQ(trace.count(CEbyHoop::kIncompatibleFreeArm, TCSI::eTraceError), refused ? 1u : 0u)
            << "raw " << c.raw << " foot " << feet[f] << " free arm " << arm;
      }
    }
  }
}

TEST_F(HoopObject, AFreeArmParameterWithoutTheValueTrueCountsAsDetached) {
  // The parameter holds the integer 1 here, not a bool. Taken as attached, it would turn 13 into
  // 14 and the 1 of code 3 into 2.
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_FREEARM_IS_ATTACHED, 1);
  EXPECT_EQ(hoop->hoopTypeOfModuleCode(13), 13);
  EXPECT_EQ(hoop->hoopTypeOfModuleCode(3), 1);
}

TEST_F(HoopObject, WithoutStoredFootGroupsNoFootBelongsToAGroupTracedOnce) {
  std::unique_ptr<CEbyHoop> fresh;
  vyxtest::CTraceCapture trace;
  // Created while the trace is already captured, so a message from the creation counts as well as
  // one from either lookup. With the fixture's groups, F1 would have given 107 and 113.
  fresh = makeOn<CEbyHoop>(*runner);
  foot("F1");
  EXPECT_EQ(fresh->hoopTypeOfModuleCode(7), 7);
  EXPECT_EQ(fresh->hoopTypeOfModuleCode(13), 13);
  EXPECT_EQ(trace.count("No embroidery-foot groups stored"), 1u);
  runner->run([&] { fresh.reset(); });
}

TEST_F(HoopObject, StoredFootGroupsAreLoaded) {
  CEmbroideryFootGroups stored;
  stored.FirstGroup = {"A", "B"};
  stored.SecondGroup = {"C"};
  // Has to be in the store before the object is made. The foot names differ from the fixture's, so
  // 107 and 207 can come only from this entry.
  store.objects[{"EBY_EmbroideryFootGroups", 1}] = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, stored);
  std::unique_ptr<CEbyHoop> fresh = makeOn<CEbyHoop>(*runner);
  foot("B");
  EXPECT_EQ(fresh->hoopTypeOfModuleCode(7), 107);
  foot("C");
  EXPECT_EQ(fresh->hoopTypeOfModuleCode(7), 207);
  runner->run([&] { fresh.reset(); });
}

TEST_F(HoopObject, TheFactoryFootGroupsGiveTheFamiliesOfTheirFeet) {
  std::ifstream in(vyxtest::factoryDir() + "/EBY/EBY_EmbroideryFootGroups1.xml", std::ios::binary);
  // A file that can't be opened would leave an empty string here, without an error from the
  // stream; the expected families of the feet have to catch that.
  store.objects[{"EBY_EmbroideryFootGroups", 1}] = std::string(std::istreambuf_iterator<char>(in), {});
  std::unique_ptr<CEbyHoop> fresh = makeOn<CEbyHoop>(*runner);
  struct SCase {
    const char* foot;
    std::int32_t type;  // of the module's code 7
  };
  // LP stands for the feet in neither group and keeps the plain code 7.
  constexpr std::array<SCase, 5> kCases{{{"5MM", 107}, {"9MM", 107}, {"PN", 207}, {"PT", 207}, {"LP", 7}}};
  for (const SCase& c : kCases) {
    foot(c.foot);
    EXPECT_EQ(fresh->hoopTypeOfModuleCode(7), c.type) << c.foot;
  }
  runner->run([&] { fresh.reset(); });
}

// ---------------------------------------------------------------- attach conditions

TEST_F(HoopObject, AttachConditionsFollowTheChangesOfHoop) {
  // Each take also empties the log, so every later expectation lists only what the step just
  // before it published.
  EXPECT_EQ(items->log.take(), (Texts{"DetachEmbroideryHoop T", "AttachEmbroideryHoop F"})) << "creation";
  setHoopType(5);
  EXPECT_EQ(items->log.take(), (Texts{"DetachEmbroideryHoop F", "AttachEmbroideryHoop T"})) << "no hoop to hoop";
  setHoopType(13);
  EXPECT_EQ(items->log.take(), Texts{}) << "hoop to hoop, already not detached";
  EXPECT_EQ(hoop->getHoopType(), 13);
  setHoopType(0);
  EXPECT_EQ(items->log.take(), (Texts{"DetachEmbroideryHoop T", "AttachEmbroideryHoop F"})) << "hoop to none";
  // Code 3 without the free arm gives type 1, which is no hoop again, so neither condition
  // changes.
  setHoopType(3);
  EXPECT_EQ(items->log.take(), Texts{}) << "none to none";
  EXPECT_FALSE(CCVI::CMsgCCVConditionItemStateChanged::getLastState(CCVI::getConditionItemId("AttachEmbroideryHoop")));
}

TEST_F(HoopObject, AHoopAfterAnotherPublishesWhenDetachWasReportedFulfilledElsewhere) {
  setHoopType(5);
  items->log.take();
  item("DetachEmbroideryHoop", true);
  // Drops the entry made by the report itself; otherwise it would stand in front of the one
  // expected after the change to 13.
  items->log.take();
  setHoopType(13);
  // "AttachEmbroideryHoop" stands fulfilled already: the channel passes on
  // only the change.
  EXPECT_EQ(items->log.take(), (Texts{"DetachEmbroideryHoop F"}));
  EXPECT_FALSE(CCVI::CMsgCCVConditionItemStateChanged::getLastState(CCVI::getConditionItemId("DetachEmbroideryHoop")));
}

// ---------------------------------------------------------------- positions

TEST_F(HoopObject, AfterCreationNothingIsAttachedAndNothingRelocated) {
  EXPECT_FALSE(hoop->isHoopAttached());
  EXPECT_EQ(hoop->getRelocatedPositionX(), 0);
  EXPECT_EQ(hoop->getRelocatedPositionY(), 0);
  // Type 1 means no hoop, so there is no geometry and even 0,0 lies outside.
  EXPECT_EQ(hoop->getHoopType(), 1);
  EXPECT_FALSE(hoop->isPositionInHoop(0, 0));
  EXPECT_EQ(hoop->getStartPointY(), 0);
}

TEST_F(HoopObject, ACancelledMoveKeepsTheLastPosition) {
  status(0, 120, -40);
  EXPECT_EQ(hoop->getLastPositionX(), 120);
  EXPECT_EQ(hoop->getLastPositionY(), -40);
  // The same 7,8 is sent twice, first as cancelled and then with status 1. Only the second is
  // kept, so it is the moving status that decides, not the coordinates.
  status(CEbyHoop::kMoveCancelled, 7, 8);
  EXPECT_EQ(hoop->getLastPositionX(), 120);
  EXPECT_EQ(hoop->getLastPositionY(), -40);
  status(1, 7, 8);
  EXPECT_EQ(hoop->getLastPositionX(), 7);
  EXPECT_EQ(hoop->getLastPositionY(), 8);
}

TEST_F(HoopObject, ThePositionIsRelocatedFromTheReferenceHoopToTheCurrentOne) {
  setHoopType(5);
  // The first hoop is its own reference.
  status(0, 30, 40);
  // Reference and current hoop are the same, so their start points cancel out: 300 + 30 - 300 =
  // 30.
  EXPECT_EQ(hoop->getRelocatedPositionX(), 30);
  EXPECT_EQ(hoop->getRelocatedPositionY(), 40);
  setHoopType(13);
  // The change to 13 must leave hoop 5 as the reference, since the kept position 30,40 is still
  // measured in it. The sums below rest on that.
  ASSERT_EQ(hoop->getReferenceHoop()->getObjectId(), 5);
  // Start points at the middle of the sides (600 and 1400), vertical offset
  // the type.
  EXPECT_EQ(hoop->getRelocatedPositionX(), 700 + 30 - 300);
  EXPECT_EQ(hoop->getRelocatedPositionY(), (13 + 700) + 40 - (5 + 300));
  EXPECT_EQ(hoop->getStartPointX(), 700);
  EXPECT_EQ(hoop->getStartPointY(), 713);
  EXPECT_EQ(hoop->getStatusPositionX(), hoop->getHoopCentreX());
  EXPECT_EQ(hoop->getStatusPositionY(), hoop->getHoopCentreY());
  EXPECT_EQ(hoop->getBobbinChangeX(), 700);
  EXPECT_TRUE(hoop->isHoopAttached());
  EXPECT_TRUE(hoop->isPositionInHoop(1300, 1300));
  EXPECT_FALSE(hoop->isPositionInHoop(1500, 0));
}

TEST_F(HoopObject, NoHoopPutsTheLastPositionToZeroAndIsNotAttached) {
  setHoopType(5);
  status(0, 30, 40);
  // Published before the code, so that code 3 becomes 2, the other type for no hoop, which has to
  // clear the last position just as well.
  freeArm(true);
  setHoopType(3);
  EXPECT_EQ(hoop->getHoopType(), 2);
  EXPECT_FALSE(hoop->isHoopAttached());
  EXPECT_EQ(hoop->getLastPositionX(), 0);
  EXPECT_EQ(hoop->getLastPositionY(), 0);
}

TEST_F(HoopObject, TheBaseHoopIsTheGeometryOfTheBaseCode) {
  // The foot has to be known before the code arrives: 4 + 200 gives type 204, while the base code
  // stays 4.
  foot("S1");
  setHoopType(4);
  ASSERT_EQ(hoop->getHoopType(), 204);
  // Hoop 4 is 500 wide, hoop 204 is 500 wide too: a point only the base
  // geometry holds tells them apart.
  EXPECT_TRUE(hoop->isPositionInBaseHoop(250, 250));
  EXPECT_FALSE(hoop->isPositionInBaseHoop(600, 250));
  EXPECT_TRUE(hoop->isPositionInHoop(600, 250));
}

// Changes to a hoop type the module's code cannot name.
class CTypedHoop final : public CEbyHoop {
 public:
  using CEbyHoop::changeHoop;
};

TEST_F(HoopObject, TheBaseHoopOfALowerPositionAndNoneOfTheWholeMultiPositionHoop) {
  std::unique_ptr<CTypedHoop> typed = makeOn<CTypedHoop>(*runner);
  // Sets the type directly, past foot and free arm. The base of 207 is 7, the position whose y
  // range ends at 1000, so 1500 falls outside.
  runner->run([&] { typed->changeHoop(207); });
  // The lower position of the base family holds 0 to 1000 in y.
  EXPECT_TRUE(typed->isPositionInBaseHoop(500, 500));
  EXPECT_FALSE(typed->isPositionInBaseHoop(500, 1500));
  // Type 6 has a geometry of its own but no base hoop, so the same point is in the hoop and yet
  // not in the base hoop.
  runner->run([&] { typed->changeHoop(6); });
  ASSERT_EQ(typed->getHoopType(), 6);
  EXPECT_TRUE(typed->isPositionInHoop(500, 500));
  EXPECT_FALSE(typed->isPositionInBaseHoop(500, 500));
  runner->run([&] { typed.reset(); });
}

TEST_F(HoopObject, TheMultiPositionLookupAnswersThePositionThatHoldsThePoint) {
  // No hoop is set in this test, so the lookup works from the point alone. With x at 500, the y
  // values fall into three different positions; x at 5000 misses them all and gives 1, the type
  // for no hoop.
  EXPECT_EQ(hoop->getMultiPositionHoopPosition(500, 500), 7);
  EXPECT_EQ(hoop->getMultiPositionHoopPosition(500, 1500), 9);
  EXPECT_EQ(hoop->getMultiPositionHoopPosition(500, 2500), 11);
  EXPECT_EQ(hoop->getMultiPositionHoopPosition(5000, 500), 1);
}

}  // namespace
}  // namespace eby_hoop_test
