// The parameter catalogue as a whole: every row against a fingerprint of the
// published list, the counts the list states, sample rows, the orders the
// searches need, the lookups and what an unknown id or key reads as.
#include "parameters/pari/param_info.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "parameters/pari/param_ids.h"

namespace param_info_test {
namespace {

using PARI::CParamInfo;

// FNV-1a (64 bits) of the lines "KEY id type flags\n" (decimal numbers) of
// all rows in key order, computed from the list the table was made from.
constexpr std::uint64_t kListFingerprint = 0xfcf20f42587acc58ULL;

// Walks the rows by position and fetches the id by key, then type and flags by id. The hash
// therefore depends on the lookups as well as on the data: a search that misses a key changes the
// result just as a wrong row does.
std::uint64_t fingerprintOfTable() {
  // The start value and the multiplier below belong to 64-bit FNV-1a. The product is meant to
  // wrap, which is well defined for an unsigned type.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (std::int16_t row = 0; row < CParamInfo::getCount(); ++row) {
    const char* key = CParamInfo::getNameByIndex(row);
    const std::int32_t id = CParamInfo::getIdByName(key);
    const std::string line = std::string(key) + " " + std::to_string(id) + " " +
                             std::to_string(CParamInfo::getType(id)) + " " +
                             std::to_string(CParamInfo::getFlags(id)) + "\n";
    // Reading the bytes as unsigned char keeps a value of 0x80 or more from being sign-extended
    // before the xor.
    for (unsigned char c : line) {
      hash ^= c;
      hash *= 0x100000001b3ULL;
    }
  }
  return hash;
}

TEST(ParamCatalogue, EveryRowMatchesTheList) {
  ASSERT_EQ(CParamInfo::getCount(), 640);
  // A mismatch here tells that something differs but not what; the tests below narrow it down by
  // counts, sample rows and order.
  EXPECT_EQ(fingerprintOfTable(), kListFingerprint);
}

TEST(ParamCatalogue, HoldsTheStatedNumbersOfEachTypeFlagSetAndPrefix) {
  std::map<std::int32_t, int> types;
  std::map<std::uint32_t, int> flags;
  std::map<std::string, int> prefixes;
  // Walking by id instead of by row relies on the ids being 1 to 640 without a gap, which a later
  // test checks.
  for (std::int32_t id = 1; id <= 640; ++id) {
    ++types[CParamInfo::getType(id)];
    ++flags[CParamInfo::getFlags(id)];
    const std::string key = CParamInfo::getName(id);
    // The prefix keeps its underscore: in SEW_PATTERN_TYPE the first one is at 3, so four
    // characters, SEW_, are taken. For a key without an underscore npos + 1 wraps to 0, and the
    // empty prefix would show up as an extra entry.
    ++prefixes[key.substr(0, key.find('_') + 1)];
  }
  // Whole maps are compared, so a type that is not listed fails as surely as a wrong count. The
  // counts of each of the three maps add up to 640 and have to be changed together when a row is
  // added.
  EXPECT_EQ(types, (std::map<std::int32_t, int>{
                       {1, 167}, {2, 214}, {3, 121}, {4, 103}, {5, 2}, {6, 25}, {7, 5}, {8, 3}}));
  EXPECT_EQ(flags, (std::map<std::uint32_t, int>{
                       {0x00, 371}, {0x0B, 92}, {0x61, 75}, {0x0F, 31}, {0x09, 14}, {0x07, 13},
                       {0x04, 7},   {0x05, 5},  {0x1B, 5},  {0x4F, 5},  {0x0D, 4},  {0x01, 3},
                       {0x41, 3},   {0x0C, 3},  {0x03, 2},  {0x43, 2},  {0x14, 1},  {0x17, 1},
                       {0x4D, 1},   {0x21, 1},  {0x0E, 1}}));
  EXPECT_EQ(prefixes, (std::map<std::string, int>{{"SEW_", 241}, {"VYX_", 225}, {"SRC_", 81},
                                                  {"EBY_", 47},  {"KLV_", 17},  {"TR_", 15},
                                                  {"TW_", 12},   {"FOOT_", 1},  {"RUS_", 1}}));
}

TEST(ParamCatalogue, SampleRowsReadAsListed) {
  struct CRow {
    const char* key;
    std::int32_t id;
    std::int32_t type;
    std::uint32_t flags;
  };
  // The sample takes in the first and the last row in key order and the lowest and the highest id,
  // the places where a search is most easily off by one.
  constexpr std::array<CRow, 12> kRows{{
      {"EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE", 95, 2, 0x07},
      {"VYX_WIRELESS_FOOT_CONTROL_VOLTAGE", 516, 2, 0x00},
      {"SEW_MAX_SPEED", 1, 2, 0x0B},
      {"VYX_UPPER_THREAD_PRE_OBSERVING_COUNT", 640, 2, 0x00},
      {"SEW_PATTERN_TYPE", 59, 2, 0x00},
      {"VYX_DISPLAY_CONTRAST", 74, 2, 0x4F},
      {"SRC_CALIBRATION_BALANCE_DONE", 263, 1, 0x61},
      {"SRC_CALIBRATION_SSU_DONE", 270, 1, 0x61},
      {"TW_FLEECE_HELP", 545, 4, 0x00},
      {"SEW_BALANCE_UPPER_Y", 408, 3, 0x0B},
      {"VYX_PRESSER_FOOT_FABRIC_FEED_RANGE", 358, 6, 0x00},
      {"EBY_THREAD_TENSION_OFFSET", 16, 3, 0x17},
  }};
  for (const CRow& row : kRows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(CParamInfo::getIdByName(row.key), row.id);
    EXPECT_STREQ(CParamInfo::getName(row.id), row.key);
    EXPECT_EQ(CParamInfo::getType(row.id), row.type);
    EXPECT_EQ(CParamInfo::getFlags(row.id), row.flags);
  }
  // Positions follow the keys and not the ids: position 0 holds id 95 and position 639 holds id
  // 516.
  EXPECT_STREQ(CParamInfo::getNameByIndex(0), "EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE");
  EXPECT_STREQ(CParamInfo::getNameByIndex(639), "VYX_WIRELESS_FOOT_CONTROL_VOLTAGE");
}

TEST(ParamCatalogue, KeysAscendByteWiseAndIdsAreOneTo640WithTypesOneToEight) {
  std::set<std::int32_t> ids;
  for (std::int16_t row = 0; row < 640; ++row) {
    const char* key = CParamInfo::getNameByIndex(row);
    if (row > 0) {
      // The comparison is strict, so it rules out a key that occurs twice as well as a wrong
      // order.
      EXPECT_LT(std::strcmp(CParamInfo::getNameByIndex(row - 1), key), 0) << key;
    }
    const std::int32_t id = CParamInfo::getIdByName(key);
    ids.insert(id);
    EXPECT_STREQ(CParamInfo::getName(id), key);
    EXPECT_GE(CParamInfo::getType(id), 1) << key;
    EXPECT_LE(CParamInfo::getType(id), 8) << key;
    EXPECT_EQ(CParamInfo::getFlags(id) & ~0x7FU, 0U) << key;
  }
  // 640 different ids with 1 as the smallest and 640 as the largest leave no room for a gap. The
  // assertion also stops the test before begin and rbegin are read from an empty set.
  ASSERT_EQ(ids.size(), 640U);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 640);
  // The index is sorted by id and leads back into the rows, which are sorted by key. Entry 94, for
  // example, has id 95 and points to row 0.
  const PARI::SParamIdIndexEntry* index = CParamInfo::getIdIndex();
  for (std::int16_t at = 0; at < 640; ++at) {
    EXPECT_EQ(index[at].id, at + 1);
    EXPECT_STREQ(CParamInfo::getRows()[index[at].row].key, CParamInfo::getName(at + 1));
  }
}

TEST(ParamCatalogue, UnknownIdsAndKeysReadAsUndefined) {
  // 65536 + 59 would read as SEW_PATTERN_TYPE if the id were cut to 16 bits, and 32768 would turn
  // negative. The lowest 32-bit value is written as a difference because 2147483648 does not fit
  // an int.
  constexpr std::array<std::int32_t, 7> kIds{0, 641, -1, 65535, 65536 + 59, 32768, -2147483647 - 1};
  for (std::int32_t id : kIds) {
    SCOPED_TRACE(id);
    EXPECT_EQ(CParamInfo::getType(id), 0);
    // 0x0F is also the flag set of 31 real rows, so flags alone do not reveal an unknown id; type
    // 0 and the name UNDEF do.
    EXPECT_EQ(CParamInfo::getFlags(id), 0x0FU);
    EXPECT_STREQ(CParamInfo::getName(id), "UNDEF");
  }
  // The near misses are another case, a trailing space and a mere beginning of a key. ZZZ sorts
  // behind the last key and A before the first, so the search has to end properly at both sides.
  constexpr std::array<const char*, 6> kKeys{"", "sew_pattern_type", "SEW_PATTERN_TYPE ",
                                             "SEW_PATTERN", "ZZZ", "A"};
  for (const char* key : kKeys) EXPECT_EQ(CParamInfo::getIdByName(key), -1) << key;
  // The length of 18 takes in the zero byte and the X behind the 16 characters of the key. A
  // comparison that stopped at the zero byte would wrongly find id 59.
  EXPECT_EQ(CParamInfo::getIdByName(std::string("SEW_PATTERN_TYPE\0X", 18)), -1);
  EXPECT_EQ(CParamInfo::getIdByName(nullptr), -1);
  // 640 is the first position past the end and 32767 the highest a 16-bit position can have.
  constexpr std::array<std::int16_t, 3> kPositions{-1, 640, 32767};
  for (std::int16_t position : kPositions) {
    EXPECT_STREQ(CParamInfo::getNameByIndex(position), "UNDEF") << position;
  }
}

TEST(ParamCatalogue, TheSearchesWorkOnTheFirstCountEntriesOnly) {
  const PARI::SParamIdIndexEntry* index = CParamInfo::getIdIndex();
  // Id 10 is at index position 9, so a count of 9 ends just before it and the same search finds
  // nothing.
  EXPECT_EQ(CParamInfo::findRowById(index, 10, 640), 9);
  EXPECT_EQ(CParamInfo::findRowById(index, 10, 9), -1);
  EXPECT_EQ(CParamInfo::findRowById(index, 10, 0), -1);
  // 32778 differs from 10 in one high bit, so the id has to be compared in full.
  EXPECT_EQ(CParamInfo::findRowById(index, 32768 + 10, 640), -1);
  const PARI::SParamInfoRow* rows = CParamInfo::getRows();
  // A count of 1 still takes in row 0, while 639 leaves out the last row, whose position is 639.
  EXPECT_EQ(CParamInfo::findRowByName(rows, "EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE", 1), 0);
  EXPECT_EQ(CParamInfo::findRowByName(rows, "VYX_WIRELESS_FOOT_CONTROL_VOLTAGE", 639), -1);
  EXPECT_EQ(CParamInfo::findRowByName(rows, "VYX_WIRELESS_FOOT_CONTROL_VOLTAGE", 640), 639);
}

TEST(ParamCatalogue, AResetScopeReachesTheParametersThatShareABitWithIt) {
  struct CCase {
    std::uint32_t mask;
    std::uint32_t flags;
    bool reached;
  };
  // One common bit is enough: 0x0C and 0x04 share 0x04, although 0x08 is missing from the flags.
  // 0x08 and 0x07 share nothing, and neither do 0x0C and 0x61.
  constexpr std::array<CCase, 9> kCases{{
      {0x08, 0x0B, true}, {0x08, 0x0F, true}, {0x08, 0x1B, true}, {0x08, 0x00, false},
      {0x08, 0x07, false}, {0x08, 0x61, false}, {0x0C, 0x04, true}, {0x0C, 0x07, true},
      {0x0C, 0x61, false},
  }};
  for (const CCase& c : kCases) {
    // Some parameter of the catalogue carries each flag set of the cases.
    std::int32_t id = 1;
    while (id <= 640 && CParamInfo::getFlags(id) != c.flags) ++id;
    // The search ends at 641 when no parameter has the flag set. Without this stop an unknown id
    // would be read, and its flags of 0x0F would be compared instead.
    ASSERT_LE(id, 640) << c.flags;
    EXPECT_EQ((CParamInfo::getFlags(id) & c.mask) != 0, c.reached) << c.mask << " " << c.flags;
  }
}

// The constants are fixed when the code is compiled and the catalogue is a table of its own, so a
// renumbering in one of them has to be followed in the other.
TEST(ParamIds, TheConstantsAreTheCatalogueIdsOfTheirKeys) {
  EXPECT_EQ(PARI::SEW_PATTERN_TYPE, CParamInfo::getIdByName("SEW_PATTERN_TYPE"));
  EXPECT_EQ(PARI::VYX_DISPLAY_CONTRAST, 74);
  EXPECT_EQ(PARI::SEW_MAX_SPEED, 1);
  EXPECT_EQ(PARI::VYX_UPPER_THREAD_PRE_OBSERVING_COUNT, 640);
}

}  // namespace
}  // namespace param_info_test
