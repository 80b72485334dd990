// The processor's machine table: after every change (a link put in, one
// replaced in place, one erased, the table emptied, copied or assigned) the
// direct look-up of each id answers the link an ordered map of the same
// changes holds, and the walk goes in ascending id order.
#include "stitchprogram/processor/rez/link_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace link_table_test {
namespace {

// A link told apart from the others by its own object; the table's key is
// the id it is put under.
REZ::TOperandPtr newLink(std::int32_t value) {
  return REZ::TOperandPtr(new REZ::CControlLink(reztest::longParameter(PARI::SEW_MAX_SPEED, value)));
}

enum class EStep : std::uint8_t { ePut, eReplace, eEmptyPut, eErase, eClear, eCopy, eAssign };

struct SStep {
  EStep step;
  std::int32_t id;
  const char* what;
};

// Ids below, between and above the others, one twice as high as any before
// it (the slots grow), an id that is erased while ids above it stay, and one
// put in again after its erasure.
constexpr std::array<SStep, 17> kSteps{{
    {EStep::ePut, 40, "a first id"},
    {EStep::ePut, 7, "an id below it"},
    {EStep::ePut, 300, "an id far above (the slots grow)"},
    {EStep::eReplace, 7, "a link replaced through its reference"},
    {EStep::eEmptyPut, 12, "an id asked for without a link given"},
    {EStep::eErase, 40, "an id erased below a higher one"},
    {EStep::eErase, 41, "an id that was never there erased"},
    {EStep::ePut, 40, "the erased id put in again"},
    {EStep::eCopy, 0, "a copy taken in place of the table"},
    {EStep::eReplace, 300, "a link of the copy replaced"},
    {EStep::eErase, 300, "the highest id of the copy erased"},
    {EStep::eAssign, 0, "a table assigned to another"},
    {EStep::ePut, 641, "the highest counted id"},
    {EStep::eClear, 0, "the table emptied"},
    {EStep::ePut, 3, "an id after the emptying"},
    {EStep::ePut, -2, "a negative id"},
    {EStep::eErase, -2, "the negative id erased"},
}};

TEST(LinkTable, EveryIdIsFoundAsTheMapOfTheSameChangesHoldsIt) {
  REZ::CLinkTable table;
  std::map<std::int32_t, REZ::TOperandPtr> expected;
  std::int32_t made = 0;
  for (const SStep& step : kSteps) {
    switch (step.step) {
      case EStep::ePut:
      case EStep::eReplace: {
        const REZ::TOperandPtr link = newLink(++made);
        table[step.id] = link;
        expected[step.id] = link;
        break;
      }
      case EStep::eEmptyPut:
        (void)table[step.id];
        (void)expected[step.id];
        break;
      case EStep::eErase:
        EXPECT_EQ(table.erase(step.id), expected.erase(step.id)) << step.what;
        break;
      case EStep::eClear:
        table.clear();
        expected.clear();
        break;
      case EStep::eCopy: {
        REZ::CLinkTable copy(table);
        // The original goes: a copy that still pointed into it would answer
        // from freed nodes.
        table.clear();
        table = REZ::CLinkTable(copy);
        break;
      }
      case EStep::eAssign: {
        REZ::CLinkTable other;
        other[500] = newLink(++made);
        other = table;
        table.clear();
        table = other;
        break;
      }
    }
    for (std::int32_t id = -3; id <= 700; ++id) {
      const auto found = expected.find(id);
      const REZ::TOperandPtr* const link = table.find(id);
      if (found == expected.end()) {
        EXPECT_EQ(link, nullptr) << step.what << ": id " << id;
      } else {
        ASSERT_NE(link, nullptr) << step.what << ": id " << id;
        EXPECT_EQ(link->get(), found->second.get()) << step.what << ": id " << id;
      }
      EXPECT_EQ(table.count(id), expected.count(id)) << step.what << ": id " << id;
    }
    ASSERT_EQ(table.size(), expected.size()) << step.what;
    auto walk = expected.begin();
    for (const auto& [id, link] : table) {
      ASSERT_NE(walk, expected.end()) << step.what;
      EXPECT_EQ(id, walk->first) << step.what;
      EXPECT_EQ(link.get(), walk->second.get()) << step.what;
      ++walk;
    }
  }
}

}  // namespace
}  // namespace link_table_test
