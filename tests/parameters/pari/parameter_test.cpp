// Parameter objects counting themselves by id, the bound of the count table,
// reading the value layers with and without inheritance, and copies sharing
// their values.
#include "parameters/pari/parameter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using PARI::CParameter;

TEST(ParameterInstanceCount, FollowsTheLiveObjectsOfEachId) {
  struct CCase {
    std::int32_t id;
    std::int32_t neighbour;  // an id that must not count them
  };
  constexpr std::array<CCase, 3> kCases{{{0, 1}, {59, 58}, {641, 640}}};
  for (const CCase& c : kCases) {
    {
      std::vector<std::unique_ptr<CParameter>> objects;
      for (int i = 0; i < 3; ++i) objects.push_back(std::make_unique<CParameter>(c.id));
      const CParameter copy(*objects.front());
      EXPECT_EQ(copy.getId(), c.id);
      EXPECT_EQ(CParameter::getInstanceCount(c.id), 4) << c.id;
      EXPECT_EQ(CParameter::getInstanceCount(c.neighbour), 0) << c.id;
      objects.pop_back();
      EXPECT_EQ(CParameter::getInstanceCount(c.id), 3) << c.id;
    }
    EXPECT_EQ(CParameter::getInstanceCount(c.id), 0) << c.id;
  }
}

TEST(ParameterInstanceCount, IdsOutsideTheTableCountNothing) {
  constexpr std::array<std::int32_t, 4> kIds{-1, 642, 65535, -2147483647 - 1};
  for (std::int32_t id : kIds) {
    const CParameter outside(id);
    EXPECT_EQ(outside.getId(), id);
    EXPECT_EQ(CParameter::getInstanceCount(id), 0) << id;
  }
  EXPECT_EQ(CParameter::getInstanceCount(641), 0);
  EXPECT_EQ(CParameter::getInstanceCount(0), 0);
}

// A long value for each layer that has one: `DEFAULT` 1, `USER` 2, `TEMP` 3;
// a layer marked null holds an empty value.
enum ELayerFill { eAbsent, eValue, eEmpty };

PARI::TParameterPtr makeParameter(ELayerFill defaultFill, ELayerFill userFill, ELayerFill tempFill) {
  PARI::TParameterPtr parameter(new CParameter(59));
  const auto valueOf = [](ELayerFill fill, std::int32_t number) -> PARI::CVariant* {
    switch (fill) {
      case eAbsent: return nullptr;
      case eValue: return new PARI::CVariant(number);
      case eEmpty: return new PARI::CVariant;
    }
    return nullptr;
  };
  parameter->setDefault(valueOf(defaultFill, 1));
  parameter->setUser(valueOf(userFill, 2));
  parameter->setTemp(valueOf(tempFill, 3));
  return parameter;
}

TEST(ParameterLayers, ReadingWithInheritanceFallsBackToTheNextLowerLayerThatHasAValue) {
  struct CCase {
    ELayerFill fill[3];  // DEFAULT, USER, TEMP
    std::int32_t layer;
    bool inherit;
    std::int32_t value;  // -1: no value found
    bool null;           // isValueNull
  };
  constexpr std::array<CCase, 13> kCases{{
      {{eValue, eValue, eValue}, PARI::TEMP, true, 3, false},
      {{eValue, eValue, eAbsent}, PARI::TEMP, true, 2, false},
      {{eValue, eAbsent, eAbsent}, PARI::TEMP, true, 1, false},
      {{eValue, eAbsent, eAbsent}, PARI::TEMP, false, -1, true},
      {{eValue, eAbsent, eAbsent}, PARI::USER, true, 1, false},
      {{eValue, eValue, eValue}, PARI::USER, true, 2, false},
      {{eValue, eValue, eValue}, PARI::DEFAULT, false, 1, false},
      {{eAbsent, eValue, eAbsent}, PARI::DEFAULT, true, -1, true},
      {{eAbsent, eAbsent, eAbsent}, PARI::TEMP, true, -1, true},
      // An empty value is found like any other: it hides the lower layers.
      {{eValue, eValue, eEmpty}, PARI::TEMP, true, 0, true},
      {{eEmpty, eAbsent, eAbsent}, PARI::TEMP, true, 0, true},
      // Outside the three layers there is nothing to read.
      {{eValue, eValue, eValue}, 3, true, -1, true},
      {{eValue, eValue, eValue}, -1, true, -1, true},
  }};
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    const CCase& c = kCases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    const PARI::TParameterPtr parameter = makeParameter(c.fill[0], c.fill[1], c.fill[2]);
    const PARI::CVariant* value = parameter->getValue(c.layer, c.inherit);
    if (c.value < 0) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->isNull() ? 0 : value->getLong(), c.value);
    }
    EXPECT_EQ(parameter->isValueNull(c.layer, c.inherit), c.null);
  }
}

TEST(ParameterLayers, ANewParameterHasAnEmptyDefaultUnlessGivenOne) {
  const PARI::TParameterPtr plain(new CParameter(12));
  ASSERT_NE(plain->getValue(PARI::DEFAULT, false), nullptr);
  EXPECT_TRUE(plain->getValue(PARI::DEFAULT, false)->isNull());
  auto* factory = new PARI::CVariant(2.5F);
  const PARI::TParameterPtr given(new CParameter(12, factory));
  EXPECT_EQ(given->getValue(PARI::TEMP, true), factory);
}

TEST(ParameterLayers, ACopySharesTheValuesAndChangesApart) {
  const PARI::TParameterPtr original = makeParameter(eValue, eValue, eAbsent);
  const PARI::TParameterPtr copy(new CParameter(*original));
  EXPECT_EQ(copy->getId(), 59);
  EXPECT_EQ(copy->getValue(PARI::USER, false), original->getValue(PARI::USER, false));
  copy->setTemp(new PARI::CVariant(std::int32_t{9}));
  original->setUser(nullptr);
  EXPECT_EQ(copy->getValue(PARI::TEMP, true)->getLong(), 9);
  EXPECT_EQ(copy->getValue(PARI::USER, true)->getLong(), 2);
  EXPECT_EQ(original->getValue(PARI::TEMP, true)->getLong(), 1);
}

TEST(ParameterLayers, TheLastReferenceReturnsTheParameterAndItsValuesToTheirPools) {
  const std::int32_t parameters = CParameter::getUsedCount();
  const std::int32_t variants = PARI::CVariant::getUsedCount();
  {
    const PARI::TParameterPtr parameter = makeParameter(eValue, eValue, eEmpty);
    const PARI::TParameterPtr copy(new CParameter(*parameter));
    EXPECT_EQ(CParameter::getUsedCount(), parameters + 2);
    EXPECT_EQ(PARI::CVariant::getUsedCount(), variants + 3);
    EXPECT_EQ(CParameter::getInstanceCount(59), 2);
  }
  EXPECT_EQ(CParameter::getUsedCount(), parameters);
  EXPECT_EQ(PARI::CVariant::getUsedCount(), variants);
  EXPECT_EQ(CParameter::getInstanceCount(59), 0);
}

}  // namespace
