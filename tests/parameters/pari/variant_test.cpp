// Typed values: their types, what counts as numeric, reading them as a long,
// and their life in the pool.
#include "parameters/pari/variant.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/assertion_catcher.h"

namespace {

using PARI::CVariant;

enum EMake { eNull, eBool, eLong, eFloat };

CVariant* make(EMake kind, float number) {
  switch (kind) {
    case eNull: return new CVariant;
    case eBool: return new CVariant(number != 0.0F);
    case eLong: return new CVariant(static_cast<std::int32_t>(number));
    case eFloat: return new CVariant(number);
  }
  return nullptr;
}

TEST(Variant, OnlyLongsAndFloatsAreNumericAndEachReadsAsALong) {
  struct CCase {
    EMake kind;
    float number;
    PARI::EVariantType type;
    bool numeric;
    std::int32_t asLong;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::array<CCase, 10> kCases{{
      {eBool, 1.0F, PARI::eVariantBool, false, 1},
      {eBool, 0.0F, PARI::eVariantBool, false, 0},
      {eLong, -7.0F, PARI::eVariantLong, true, -7},
      {eLong, 0.0F, PARI::eVariantLong, true, 0},
      {eFloat, 2.9F, PARI::eVariantFloat, true, 2},
      {eFloat, -2.9F, PARI::eVariantFloat, true, -2},
      {eFloat, 0.5F, PARI::eVariantFloat, true, 0},
      // Beyond the long range a float saturates; NaN has no long.
      {eFloat, 3.0e9F, PARI::eVariantFloat, true, kMax},
      {eFloat, -3.0e9F, PARI::eVariantFloat, true, kMin},
      {eFloat, std::numeric_limits<float>::quiet_NaN(), PARI::eVariantFloat, true, 0},
  }};
  for (const CCase& c : kCases) {
    const PARI::TVariantPtr value(make(c.kind, c.number));
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " number " << c.number);
    EXPECT_EQ(value->getType(), c.type);
    EXPECT_EQ(value->isNumeric(), c.numeric);
    EXPECT_EQ(value->getLong(), c.asLong);
  }
}

TEST(Variant, AnEmptyValueIsNullAndHasNoLong) {
  const PARI::TVariantPtr value(new CVariant);
  EXPECT_TRUE(value->isNull());
  EXPECT_FALSE(value->isNumeric());
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)value->getLong(); }),
            "pari/defaultconfig/cvariant");
}

TEST(Variant, ACopyHasTheSameTypeAndValue) {
  const CVariant original(-3.5F);
  const PARI::TVariantPtr copy(new CVariant(original));
  EXPECT_TRUE(copy->isFloat());
  EXPECT_EQ(copy->getLong(), -3);
  EXPECT_NE(copy.get(), &original);
}

TEST(Variant, TheLastReferenceReturnsItToItsPool) {
  const std::int32_t before = CVariant::getUsedCount();
  {
    PARI::TVariantPtr first(new CVariant(std::int32_t{5}));
    EXPECT_EQ(CVariant::getUsedCount(), before + 1);
    {
      const PARI::TVariantPtr second = first;
      first.release();
      EXPECT_EQ(CVariant::getUsedCount(), before + 1);
      EXPECT_EQ(second->getLong(), 5);
    }
    EXPECT_EQ(CVariant::getUsedCount(), before);
  }
}

}  // namespace
