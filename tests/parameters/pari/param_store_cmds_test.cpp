// Saving and restoring published values within a session (first in, first
// out per id) and the test of a number against the ranges of a vector
// parameter.
#include "parameters/pari/param_store_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "param_cmd_fixture.h"

namespace {

using PARI::CVariant;
using vyxtest::eCmdFailed;
using vyxtest::eCmdSucceeded;

using namespace paritest::ids;

using paritest::longOf;

class StoreCmds : public paritest::ParamCmdRuntime {
 protected:
  PARI::CCmdPARPushPopParameter& pushPop(const std::string& key, bool push) {
    auto& command = make<PARI::CCmdPARPushPopParameter>(key);
    command.push = push;
    return command;
  }
};

// --- push and pop ---

TEST_F(StoreCmds, ValuesOfOneIdComeBackFirstInFirstOut) {
  paritest::CTestOwner& owner = own(kLong, longOf(5));
  publishOwned(owner);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  publish(kLong, longOf(7));
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdSucceeded);
  EXPECT_EQ(owner.requests.entries(), (std::vector<std::string>{"5 ", "7 "}));
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdFailed) << "nothing left";
}

TEST_F(StoreCmds, EachIdTakesBackOnlyItsOwnValues) {
  paritest::CTestOwner& speed = own(kLong, longOf(5));
  paritest::CTestOwner& thickness = own(kFloat, new CVariant(1.5F));
  publishOwned(speed);
  publishOwned(thickness);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("EBY_FABRIC_THICKNESS", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("EBY_FABRIC_THICKNESS", false)), eCmdSucceeded);
  EXPECT_EQ(thickness.requests.entries(), std::vector<std::string>{"1.500000e+000 "});
  EXPECT_TRUE(speed.requests.entries().empty());
  EXPECT_EQ(run(pushPop("EBY_FABRIC_THICKNESS", false)), eCmdFailed);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdSucceeded);
  EXPECT_EQ(speed.requests.entries(), std::vector<std::string>{"5 "});
}

TEST_F(StoreCmds, APushOfAValueNeverPublishedGivesNothingToTakeBack) {
  paritest::CTestOwner& owner = own(kLong, longOf(5));
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdFailed) << "a pop without a push";
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdFailed);
  EXPECT_TRUE(owner.requests.entries().empty());
  auto* saved = session().findContext<PARI::CCmdPARPushPopParameter::CContext>();
  ASSERT_NE(saved, nullptr) << "one per session, made by the first push or pop";
  EXPECT_EQ(saved->getSavedCount(), 1u) << "the empty entry stays";
}

TEST_F(StoreCmds, APushOrPopOfAnUnknownKeyFails) {
  EXPECT_EQ(run(pushPop("NO_SUCH_KEY", true)), eCmdFailed);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARPushPopParameter: Invalid ParamName: NO_SUCH_KEY"));
}

// --- ranges ---

class RangeCmds : public paritest::ParamCmdRuntime {
 protected:
  bool inRange(const std::string& name, double value, double tolerance) {
    auto& command = make<PARI::CCmdPARInRangeVector>(name);
    command.value = value;
    command.tolerance = tolerance;
    return run(command) == eCmdSucceeded;
  }
};

TEST_F(RangeCmds, AValueInsideOrOnABoundaryIsInRange) {
  struct SCase {
    std::vector<double> boundaries;
    double tolerance;
    double value;
    bool inside;
  };
  const std::vector<SCase> cases{
      {{10, 20, 30, 40}, 0, 10, true},  {{10, 20, 30, 40}, 0, 15, true},   {{10, 20, 30, 40}, 0, 20, true},
      {{10, 20, 30, 40}, 0, 30, true},  {{10, 20, 30, 40}, 0, 40, true},   {{10, 20, 30, 40}, 0, 25, false},
      {{10, 20, 30, 40}, 0, 9.5, false}, {{10, 20, 30, 40}, 0, 41, false}, {{10, 20}, 0.5, 9.6, true},
      {{10, 20}, 0.5, 20.4, true},      {{10, 20}, 0.5, 9.4, false},       {{20, 10}, 0, 15, false},
      {{20, 10}, 0, 5, false},          {{10, 20, 30}, 0, 30, true},       {{10, 20, 30}, 0, 1000, true},
      {{10, 20, 30}, 0, 25, false},     {{}, 0, 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.boundaries) + " " + std::to_string(c.value));
    publish(kDoubles, new CVariant(c.boundaries));
    EXPECT_EQ(inRange("TR_UMS_SPEED", c.value, c.tolerance), c.inside);
  }
}

TEST_F(RangeCmds, AVectorOfLongsTestsTheWholeValueWithoutTolerance) {
  publish(kLongs, new CVariant(std::vector<std::int32_t>{1, 3}));
  EXPECT_TRUE(inRange("SEW_ELEMENT_POINTER_INDEX", 3.9, 0));
  EXPECT_FALSE(inRange("SEW_ELEMENT_POINTER_INDEX", 0.9, 5)) << "the tolerance attribute is not used";
  EXPECT_TRUE(inRange("SEW_ELEMENT_POINTER_INDEX::USER", 2, 0)) << "a layer in the name is accepted";
}

TEST_F(RangeCmds, OnlyAPublishedVectorHasRanges) {
  EXPECT_FALSE(inRange("TR_UMS_SPEED", 1, 0)) << "nothing published";
  // A script may publish any value under any id.
  publish(kDoubles, new CVariant("10 20"));
  EXPECT_FALSE(inRange("TR_UMS_SPEED", 15, 0));
  EXPECT_FALSE(inRange("VYX_ACTUAL_MAX_SPEED", 1, 0));
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARInRangeVector: Invalid Parameter Type (no Float or Long Vector)"));
  EXPECT_FALSE(inRange("NO_SUCH_KEY", 1, 0));
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARInRangeVector: Invalid Parameter Name: NO_SUCH_KEY"));
}

}  // namespace
