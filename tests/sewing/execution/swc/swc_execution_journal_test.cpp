/*
 * Checks how a call is written as one journal line and how the shared journal keeps, selects and
 * forgets such lines. Recording goes through static functions while the fixture's scope object
 * reads the result, so both work on the same shared state. Preset answers sit beside the lines and
 * live longer: forgetLines() leaves them in place and clear() drops them.
 */
#include "sewing/execution/swc/swc_execution_journal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/execution/swc/execution_journal_support.h"

namespace swc_execution_journal_test {
namespace {

using SWC::CSwcExecutionJournal;
using SWC::journalLine;

TEST(SwcExecutionJournalLine, NamesOwnerOperationAndEachArgumentInItsOwnForm) {
  const PARI::TParameterConstPtr tension(new PARI::CParameter(14, new PARI::CVariant(3.0F)));
  EXPECT_EQ(journalLine("CSwcMainDrive", "doDisableStart"), "CSwcMainDrive::doDisableStart()");
  EXPECT_EQ(journalLine("W", "op", std::int32_t{-1}, false, true),
            "W::op(-1, false, true)");
  EXPECT_EQ(journalLine("W", "op", 0.5F, 2.25), "W::op(0.5, 2.25)");
  // A parameter is written by its id, 14, and its value 3.0 does not appear; a null parameter
  // pointer becomes "none".
  EXPECT_EQ(journalLine("W", "op", tension, PARI::TParameterConstPtr()), "W::op(14, none)");
}

class SwcExecutionJournal : public ::testing::Test {
 protected:
  vyxtest::CExecutionJournalScope journal;
};

TEST_F(SwcExecutionJournal, KeepsLinesInCallOrderAndSelectsThemByPrefix) {
  CSwcExecutionJournal::record("A::x()");
  CSwcExecutionJournal::record("B::x()");
  CSwcExecutionJournal::record("A::y(1)");
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"A::x()", "B::x()", "A::y(1)"}));
  EXPECT_EQ(journal.lines("A::"), (std::vector<std::string>{"A::x()", "A::y(1)"}));
  EXPECT_EQ(journal.lines("A::y"), (std::vector<std::string>{"A::y(1)"}));
  EXPECT_EQ(journal.last(), "A::y(1)");
  journal.forgetLines();
  EXPECT_TRUE(journal.lines().empty());
  EXPECT_EQ(journal.last(), "");
}

TEST_F(SwcExecutionJournal, AnswersFallBackUntilSetAndClearingForgetsThem) {
  // The first argument is the fallback, returned while "W::op" has no answer; once false is set,
  // the same call yields false.
  EXPECT_TRUE(SWC::journalNoteAndAnswer(true, "W", "op", std::int32_t{2}));
  journal.answer("W::op", false);
  EXPECT_FALSE(SWC::journalNoteAndAnswer(true, "W", "op", std::int32_t{3}));
  EXPECT_TRUE(SWC::journalNoteAndAnswer(true, "W", "other"))
      << "an answer belongs to one operation";
  journal.forgetLines();
  EXPECT_FALSE(CSwcExecutionJournal::answer("W::op", true)) << "forgetting lines keeps answers";
  CSwcExecutionJournal::clear();
  EXPECT_TRUE(CSwcExecutionJournal::answer("W::op", true));
}

TEST_F(SwcExecutionJournal, LinesFromSeveralThreadsAreAllKept) {
  constexpr int kPerThread = 200;
  auto writer = [] {
    for (int i = 0; i < kPerThread; ++i) SWC::journalNote("T", "op", std::int32_t{i});
  };
  std::thread a(writer);
  std::thread b(writer);
  a.join();
  b.join();
  // The order between the two threads is not fixed, so only the count is compared: 2 * 200 = 400.
  // The "(" in the prefix ends the operation name, which keeps out longer names that begin with
  // "op".
  EXPECT_EQ(journal.lines("T::op(").size(), 2U * kPerThread);
}

}  // namespace
}  // namespace swc_execution_journal_test
