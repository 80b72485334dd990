// Parameter sets: a read set shares the members it is given, a read-write
// set keeps copies, one member per id, and members are let go with the set.
#include "parameters/pari/parameter_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "support/assertion_catcher.h"

namespace {

using PARI::CParameter;
using PARI::CReadParamSet;
using PARI::CRwParamSet;
using PARI::TParameterPtr;

TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  return TParameterPtr(new CParameter(id, new PARI::CVariant(value)));
}

TEST(ParameterSet, AReadSetAssignedFromAnotherSharesItsMembers) {
  CRwParamSet owner;
  owner.add(longParameter(59, 4));
  owner.add(longParameter(12, 1));
  CReadParamSet copy;
  copy = owner;
  EXPECT_EQ(copy.size(), 2);
  EXPECT_EQ(copy.getParameterById(59).get(), owner.getParameter(59).get());
  // A change by the owner is seen through the copy.
  owner.getParameter(59)->setTemp(new PARI::CVariant(std::int32_t{31}));
  EXPECT_EQ(copy.getParameterById(59)->getValue(PARI::TEMP, true)->getLong(), 31);
  EXPECT_TRUE(copy.getParameterById(13).isNull());
}

TEST(ParameterSet, AReadWriteSetKeepsCopiesThatShareTheValues) {
  const TParameterPtr mine = longParameter(59, 4);
  CRwParamSet set;
  set.add(mine);
  const TParameterPtr member = set.getParameter(59);
  ASSERT_FALSE(member.isNull());
  EXPECT_NE(member.get(), mine.get());
  EXPECT_EQ(member->getValue(PARI::DEFAULT, false), mine->getValue(PARI::DEFAULT, false));
  mine->setTemp(new PARI::CVariant(std::int32_t{7}));
  EXPECT_EQ(member->getValue(PARI::TEMP, true)->getLong(), 4);
}

TEST(ParameterSet, AMemberOfAnIdAlreadyHeldReplacesTheOldOne) {
  struct CCase {
    bool readSet;
  };
  constexpr std::array<CCase, 2> kCases{{{true}, {false}}};
  for (const CCase& c : kCases) {
    SCOPED_TRACE(c.readSet ? "read set" : "read-write set");
    CReadParamSet readSet;
    CRwParamSet rwSet;
    PARI::IParameterSet& set = c.readSet ? static_cast<PARI::IParameterSet&>(readSet) : rwSet;
    set.add(longParameter(59, 1));
    set.add(longParameter(59, 2));
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(CParameter::getInstanceCount(59), 1) << "the replaced member is let go";
    CReadParamSet view;
    view = set;
    EXPECT_EQ(view.getParameterById(59)->getValue(PARI::TEMP, true)->getLong(), 2);
  }
}

TEST(ParameterSet, MembersAreLetGoWhenTheSetIsReassignedOrGoes) {
  {
    CRwParamSet first;
    first.add(longParameter(20, 1));
    CRwParamSet second;
    second.add(longParameter(21, 1));
    CReadParamSet copy;
    copy = first;
    const CReadParamSet another(copy);
    copy = second;
    EXPECT_FALSE(copy.contains(20));
    EXPECT_TRUE(copy.contains(21));
    EXPECT_TRUE(another.contains(20));
    const CReadParamSet& same = copy;
    copy = same;
    EXPECT_TRUE(copy.contains(21));
    EXPECT_EQ(CParameter::getInstanceCount(20), 1);
  }
  EXPECT_EQ(CParameter::getInstanceCount(20), 0);
  EXPECT_EQ(CParameter::getInstanceCount(21), 0);
}

TEST(ParameterSet, AddingNoParameterIsAnAssertionFailure) {
  CReadParamSet readSet;
  CRwParamSet rwSet;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { readSet.add(TParameterPtr()); }),
            "pari/defaultconfig/creadparamset");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { rwSet.add(TParameterPtr()); }),
            "pari/defaultconfig/crwparamset");
  EXPECT_EQ(readSet.size(), 0);
  EXPECT_EQ(rwSet.size(), 0);
}

}  // namespace
