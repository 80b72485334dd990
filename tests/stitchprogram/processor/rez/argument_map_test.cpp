// The argument map: one argument per name, removal and lookup of absent
// names, the plain insertion, and `assignFrom` sharing the other map's
// objects for the names this map holds only.
#include "stitchprogram/processor/rez/argument_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "edit_command_test_support.h"

namespace argument_map_test {
namespace {

using REZ::CArgumentMap;
using REZ::TArgumentPtr;
using reztest::argument;
using reztest::argumentsOf;

std::vector<std::string> namesOf(const CArgumentMap& map) {
  std::vector<std::string> names;
  for (const auto& entry : map) names.push_back(entry.first);
  return names;
}

TEST(ArgumentMap, AddingASecondArgumentOfANameKeepsTheSecond) {
  CArgumentMap map;
  const TArgumentPtr second = argument("X", 2.0);
  map.add(argument("X", 1.0));
  map.add(second);
  map.add(TArgumentPtr());
  EXPECT_EQ(map.size(), 1U);
  EXPECT_EQ(map.find("X").get(), second.get());
}

TEST(ArgumentMap, KeepsItsNamesInByteOrder) {
  const CArgumentMap map =
      argumentsOf({argument("b", 1.0), argument("Z", 1.0), argument("a", 1.0)});
  EXPECT_EQ(namesOf(map), (std::vector<std::string>{"Z", "a", "b"}));
}

TEST(ArgumentMap, AbsentNamesChangeNothingAndFindNone) {
  CArgumentMap map = argumentsOf({argument("X", 1.0)});
  map.remove("Y");
  EXPECT_EQ(map.size(), 1U);
  EXPECT_TRUE(map.find("Y").isNull());
  EXPECT_TRUE(map.find(static_cast<const char*>(nullptr)).isNull());
  EXPECT_FALSE(map.contains("Y"));
  map.remove("X");
  EXPECT_FALSE(map.contains("X"));
  EXPECT_TRUE(map.empty());
}

TEST(ArgumentMap, PlainInsertionKeepsTheEntryThere) {
  CArgumentMap map;
  const TArgumentPtr first = argument("X", 1.0);
  EXPECT_TRUE(map.insert("X", first));
  EXPECT_FALSE(map.insert("X", argument("X", 2.0)));
  EXPECT_EQ(map.find("X").get(), first.get());
}

TEST(ArgumentMap, AssignFromTakesOnlyTheNamesThisMapHolds) {
  const TArgumentPtr kept = argument("Y", 0.0);
  CArgumentMap map = argumentsOf({argument("X", 0.0), kept});
  const CArgumentMap caller = argumentsOf({argument("X", 5.0), argument("Foo", 1.0)});
  map.assignFrom(caller);
  EXPECT_EQ(namesOf(map), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(map.find("Y").get(), kept.get());
  EXPECT_EQ(map.find("X")->getDouble(), 5.0);
}

TEST(ArgumentMap, AfterAssignFromBothMapsShareTheTakenArgument) {
  CArgumentMap map = argumentsOf({argument("Selection", REZ::CElementVector())});
  const CArgumentMap caller = argumentsOf({argument("Selection", REZ::CElementVector())});
  map.assignFrom(caller);
  const REZ::CArgument* const shared = caller.find("Selection").get();
  EXPECT_EQ(map.find("Selection").get(), shared);
  EXPECT_EQ(shared->getRefCount(), 2);
}

TEST(ArgumentMap, ClearingReleasesItsArguments) {
  const TArgumentPtr held = argument("X", 1.0);
  {
    CArgumentMap map = argumentsOf({held});
    EXPECT_EQ(held->getRefCount(), 2);
    map.clear();
    EXPECT_EQ(held->getRefCount(), 1);
    map.add(held);
  }
  EXPECT_EQ(held->getRefCount(), 1);
}

}  // namespace
}  // namespace argument_map_test
