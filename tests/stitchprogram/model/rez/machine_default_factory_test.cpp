// The machine default factory: both built-in tables whole, lookups, tables
// taken from parameter sets, the one instance, and the operand factory
// handing it to the machine links it makes.
#include "stitchprogram/model/rez/machine_default_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "stitchprogram/processor/rez/probe_operand.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace machine_default_factory_test {
namespace {

using REZ::CMachineDefaultFactory;
using REZ::TOperandPtr;

// One expected table row. Defaults and limits are doubles whatever the type, so that bool, long
// and float rows share one struct. A double holds every 32-bit integer exactly, so expectValue can
// convert back to the row's type without loss.
struct SRow {
  const char* key;
  std::int32_t id;
  PARI::EVariantType type;
  double defaultValue;
  double minimum;
  double maximum;
};

constexpr PARI::EVariantType kBool = PARI::eVariantBool;
constexpr PARI::EVariantType kLong = PARI::eVariantLong;
constexpr PARI::EVariantType kFloat = PARI::eVariantFloat;

// The ids are written as numbers, so the table pins the name, the id and the type of each
// parameter together. The rows are not in id order, and expectTable sorts them before it compares.
// The row count is used again where initDefaults is tested.
constexpr auto kControlInputs = std::to_array<SRow>({
    {"SEW_MULTI_PATTERN_MOVE", 385, kBool, 0, 0, 1},
    {"SEW_TIE_UP_STITCHES", 381, kLong, 0, 0, 999},
    {"SEW_PRESSER_FOOT_PRESSURE", 316, kFloat, 0.5, 0.0, 1.0},
    {"SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE", 329, kBool, 0, 0, 1},
    {"SEW_BACK_STEPPING", 319, kBool, 0, 0, 1},
    {"SEW_PERMANENT_REVERSE_Y", 226, kBool, 0, 0, 1},
    {"SEW_TEMPORARY_REVERSE_Y", 262, kBool, 0, 0, 1},
    {"SEW_X_AXIS_RESOLUTION", 72, kFloat, 0.1, 0.001, 1.0},
    {"SEW_Y_AXIS_RESOLUTION", 73, kFloat, 0.05, 0.001, 1.0},
    {"VYX_FADE_DISTANCE_TO_STOP", 99, kLong, 3, 0, 10},
    {"SEW_COMBINATION_TEMPORARY_BREAK_AT_END", 106, kLong, 0, 0, 3},
    {"SEW_PATTERN_TEMPORARY_BREAK_AT_END", 107, kLong, 0, 0, 3},
    {"SEW_SEGMENT_TEMPORARY_BREAK_AT_END", 105, kLong, 0, 0, 3},
    {"SEW_MODE_IS_COMBINATION", 81, kBool, 0, 0, 1},
    {"SEW_MIN_STEP_X", 199, kFloat, 0.0, 0.0, 0.0},
    {"SEW_MAX_STEP_X", 163, kFloat, 0.0, -5.5, 5.5},
    {"SEW_MIN_STEP_Y", 200, kFloat, 0.0, 0.0, 0.0},
    {"SEW_MAX_STEP_Y", 164, kFloat, 0.0, -5.0, 5.0},
    {"SEW_RESTRICTED_RANGE_X", 162, kFloat, 0.0, -4.5, 4.5},
    {"SEW_MACHINE_RANGE_X", 196, kFloat, 0.0, -4.5, 4.5},
    {"SEW_MACHINE_RANGE_FFX", 339, kFloat, 0.0, -1.08, 1.08},
    {"SEW_MACHINE_RANGE_Y", 294, kFloat, 0.0, -5.0, 5.0},
    {"SEW_SNAPSHOT_SEGMENT_LENGTH", 251, kFloat, 10.0, 0.0, 100.0},
});

// The four element indexes start at -1, which is also their minimum, so the default lies within
// the limits. SEW_ELONGATION_STYLE defaults to 2, and the sharing test relies on that number to
// tell a new link from a changed one.
constexpr auto kStateOutputs = std::to_array<SRow>({
    {"SEW_ELEMENT_COMBINATION_INDEX", 68, kLong, -1, -1, 9999},
    {"SEW_ELEMENT_PATTERN_INDEX", 69, kLong, -1, -1, 9999},
    {"SEW_ELEMENT_SEGMENT_INDEX", 70, kLong, -1, -1, 9999},
    {"SEW_ELEMENT_ACTION_INDEX", 71, kLong, -1, -1, 9999},
    {"SEW_ELONGATION_STYLE", 182, kLong, 2, 1, 2},
});

// A limit or layer value as the row's type reads it: a float as the single
// precision number nearest to the row's decimal.
void expectValue(const PARI::CVariant* value, const SRow& row, double expected, const char* what) {
  // A failed ASSERT returns from this helper alone. The caller goes on with its next check, so one
  // bad value does not hide the rest of the table.
  ASSERT_NE(value, nullptr) << row.key << " " << what;
  ASSERT_EQ(value->getType(), row.type) << row.key << " " << what;
  switch (row.type) {
    case PARI::eVariantBool: EXPECT_EQ(value->getBool(), expected != 0.0) << row.key; break;
    case PARI::eVariantLong:
      EXPECT_EQ(value->getLong(), static_cast<std::int32_t>(expected)) << row.key << " " << what;
      break;
    default:
      // The cast is needed for an exact comparison: 0.1 as a double differs from 0.1F, so a float
      // compared with the uncast decimal would fail. Values such as 0.5 would match either way.
      EXPECT_EQ(value->getFloat(), static_cast<float>(expected)) << row.key << " " << what;
  }
}

std::vector<std::int32_t> idsOf(const PARI::CParamIdKeySet& keys) {
  std::vector<std::int32_t> ids;
  keys.toIdList(ids);
  return ids;
}

// The lookups come in as member function pointers, so the same checks serve both tables. The first
// lookup must find each row, and the second, which belongs to the other table, must return null
// for it.
template <std::size_t N>
void expectTable(const std::array<SRow, N>& rows, const PARI::CParamIdKeySet& keys,
                 TOperandPtr (CMachineDefaultFactory::*lookup)(std::int32_t) const,
                 TOperandPtr (CMachineDefaultFactory::*otherLookup)(std::int32_t) const) {
  CMachineDefaultFactory& factory = *CMachineDefaultFactory::getInstance();
  std::vector<std::int32_t> expectedIds;
  for (const SRow& row : rows) {
    expectedIds.push_back(row.id);
    EXPECT_EQ(PARI::CParamInfo::getIdByName(row.key), row.id) << row.key;
    EXPECT_EQ(PARI::CParamInfo::getType(row.id), row.type) << row.key << " is typed as listed";
    const TOperandPtr link = (factory.*lookup)(row.id);
    // Unlike the ASSERTs in expectValue, one that fails here ends the check of the whole table,
    // because the following lines dereference the link.
    ASSERT_FALSE(link.isNull()) << row.key;
    auto* machineLink = dynamic_cast<REZ::CMachineControlLink*>(link.get());
    ASSERT_NE(machineLink, nullptr) << row.key;
    EXPECT_EQ(machineLink->getMachineDefaultFactory(), nullptr) << row.key;
    EXPECT_TRUE((factory.*otherLookup)(row.id).isNull()) << row.key << " is in one table only";
    const PARI::TParameterPtr parameter = link->getParameter();
    EXPECT_EQ(parameter->getId(), row.id);
    // With the USER and TEMP layers empty, a link fresh from the factory reads its DEFAULT value.
    EXPECT_FALSE(parameter->hasLayerValue(PARI::USER)) << row.key;
    EXPECT_FALSE(parameter->hasLayerValue(PARI::TEMP)) << row.key;
    expectValue(parameter->getValue(PARI::DEFAULT, false), row, row.defaultValue, "default");
    expectValue(parameter->getMin(), row, row.minimum, "minimum");
    expectValue(parameter->getMax(), row, row.maximum, "maximum");
  }
  // Just the expected side is sorted, so the comparison also requires the key set to list its ids
  // in ascending order. Comparing whole lists reports an extra id as well as a missing one.
  std::sort(expectedIds.begin(), expectedIds.end());
  EXPECT_EQ(idsOf(keys), expectedIds);
}

class MachineDefaultFactory : public testing::Test {
 protected:
  // Both singletons go after each test, so changed tables or a registered factory cannot reach the
  // next one. The operand factory goes first because it may have been given a pointer to the
  // default factory.
  void TearDown() override {
    REZ::COperandFactory::destroyInstance();
    CMachineDefaultFactory::destroyInstance();
  }
};

TEST_F(MachineDefaultFactory, HoldsTheTwentyThreeControlInputsWithTheirDefaultsAndLimits) {
  PARI::CParamIdKeySet keys;
  // SEW_MAX_SPEED is not a built-in control input. It is put in beforehand to show that
  // getControlInputKeys replaces the contents of the set: if it merely added to them, 24 ids would
  // come out instead of 23.
  keys.insert(PARI::SEW_MAX_SPEED);
  CMachineDefaultFactory::getInstance()->getControlInputKeys(keys);
  expectTable(kControlInputs, keys, &CMachineDefaultFactory::getControlInput,
              &CMachineDefaultFactory::getStateOutput);
}

TEST_F(MachineDefaultFactory, HoldsTheFiveStateOutputsWithTheirDefaultsAndLimits) {
  PARI::CParamIdKeySet keys;
  // The same probe for the state outputs: a leftover key would make six ids instead of five.
  keys.insert(PARI::SEW_MAX_SPEED);
  CMachineDefaultFactory::getInstance()->getStateOutputKeys(keys);
  expectTable(kStateOutputs, keys, &CMachineDefaultFactory::getStateOutput,
              &CMachineDefaultFactory::getControlInput);
}

TEST_F(MachineDefaultFactory, SharesItsLinksWhichOutliveIt) {
  // This pointer keeps a reference of its own, which is what lets the link survive destroyInstance
  // below.
  const TOperandPtr style =
      CMachineDefaultFactory::getInstance()->getStateOutput(PARI::SEW_ELONGATION_STYLE);
  EXPECT_EQ(CMachineDefaultFactory::getInstance()->getStateOutput(PARI::SEW_ELONGATION_STYLE).get(),
            style.get());
  // The TEMP value 1 differs from the built-in default 2, so the two reads below can tell the kept
  // link from a newly built one.
  style->getParameter()->setTempLong(1);
  EXPECT_TRUE(CMachineDefaultFactory::getInstance()->getStateOutput(PARI::SEW_MAX_SPEED).isNull());

  CMachineDefaultFactory::destroyInstance();
  EXPECT_EQ(reztest::valueOr(*style, 0), 1.0) << "the link taken over lives on";
  const TOperandPtr fresh =
      CMachineDefaultFactory::getInstance()->getStateOutput(PARI::SEW_ELONGATION_STYLE);
  // The old parameter is still held by style, so its address cannot have been reused and different
  // addresses do mean different objects.
  EXPECT_NE(fresh->getParameter().get(), style->getParameter().get());
  EXPECT_EQ(reztest::valueOr(*fresh, 0), 2.0) << "a new instance has the built-in tables";
}

TEST_F(MachineDefaultFactory, TakesItsTablesFromParameterSetsAsCopies) {
  PARI::CReadParamSet inputs;
  PARI::CReadParamSet outputs;
  const PARI::TParameterPtr speed = reztest::longParameter(PARI::SEW_MAX_SPEED, 800, 100, 1000);
  const PARI::TParameterPtr balance = reztest::floatParameter(PARI::SEW_BALANCE_X, 0.25F, -1, 1);
  inputs.add(speed);
  inputs.add(balance);
  outputs.add(reztest::longParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 4));
  CMachineDefaultFactory& factory = *CMachineDefaultFactory::getInstance();
  // One call replaces both tables. The parameters are kept in local pointers so that the test can
  // change a source afterwards.
  factory.setDefaults(inputs, outputs);

  PARI::CParamIdKeySet keys;
  factory.getControlInputKeys(keys);
  EXPECT_EQ(idsOf(keys), (std::vector<std::int32_t>{PARI::SEW_MAX_SPEED, PARI::SEW_BALANCE_X}));
  // The set still holds the two input ids here, and the single id expected next shows again that
  // the call overwrites it.
  factory.getStateOutputKeys(keys);
  EXPECT_EQ(idsOf(keys), std::vector<std::int32_t>{PARI::SEW_ELEMENT_PATTERN_INDEX});
  EXPECT_TRUE(factory.getControlInput(PARI::SEW_TIE_UP_STITCHES).isNull()) << "the tables went";

  const TOperandPtr link = factory.getControlInput(PARI::SEW_MAX_SPEED);
  EXPECT_STREQ(link->getClassName(), "MachineControlOperation");
  EXPECT_NE(link->getParameter().get(), speed.get()) << "over a copy";
  // Changing the source after setDefaults must not show through: the link still reads 800, not
  // 300. The copy takes the limits along too, as the maximum of 1000 shows.
  speed->setTempLong(300);
  EXPECT_EQ(reztest::valueOr(*link, 0), 800.0);
  EXPECT_EQ(link->getParameter()->getMax()->getLong(), 1000);

  // Empty sets are valid input and leave both tables empty. The factory does not fall back to its
  // built-in rows until initDefaults is called.
  factory.setDefaults(PARI::CReadParamSet(), PARI::CReadParamSet());
  factory.getControlInputKeys(keys);
  EXPECT_TRUE(keys.isEmpty());
  factory.getStateOutputKeys(keys);
  EXPECT_TRUE(keys.isEmpty());
  EXPECT_TRUE(factory.getControlInput(PARI::SEW_MAX_SPEED).isNull());

  // Restores the built-in tables on the same instance, without destroying it. Here the count of 23
  // is enough, as the rows themselves are checked in the first test.
  factory.initDefaults();
  factory.getControlInputKeys(keys);
  EXPECT_EQ(idsOf(keys).size(), kControlInputs.size());
}

TEST_F(MachineDefaultFactory, IsHandedByTheOperandFactoryToTheMachineLinksItMakes) {
  REZ::COperandFactory* operands = REZ::COperandFactory::getInstance();
  // The factory has to be registered before create is called, since the link receives it while
  // being made.
  operands->setMachineDefaultFactory(CMachineDefaultFactory::getInstance());
  // The caller owns what create returns. The unique_ptr frees it at the end of the test body,
  // before TearDown destroys the two factories.
  const std::unique_ptr<SERI::IComplexType> made(operands->create("MachineControlOperation"));
  auto* link = dynamic_cast<REZ::CMachineControlLink*>(made.get());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->getMachineDefaultFactory(), CMachineDefaultFactory::getInstance());
  const TOperandPtr copy = link->makeCopy();
  EXPECT_EQ(static_cast<REZ::CMachineControlLink*>(copy.get())->getMachineDefaultFactory(),
            nullptr)
      << "a copy is not given the factory";
}

}  // namespace
}  // namespace machine_default_factory_test
