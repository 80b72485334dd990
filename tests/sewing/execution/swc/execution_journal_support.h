// Test support: reads what the sewing controller asked of stitch execution's
// recording parts (the process-wide execution journal). A
// `CExecutionJournalScope` empties the journal, its answers and its axis
// limits when it is made and again when it goes, so that every test starts
// and ends with none; a fixture holds one as a member.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sewing/execution/swc/swc_execution_journal.h"

namespace vyxtest {

class CExecutionJournalScope final {
 public:
  CExecutionJournalScope() { SWC::CSwcExecutionJournal::clear(); }
  ~CExecutionJournalScope() { SWC::CSwcExecutionJournal::clear(); }
  CExecutionJournalScope(const CExecutionJournalScope&) = delete;
  CExecutionJournalScope& operator=(const CExecutionJournalScope&) = delete;

  // Every line so far, oldest first, or those that start with `prefix`
  // ("CSwcMainDrive::", "CSwcMainDrive::doReleaseStartFading", ...).
  std::vector<std::string> lines(std::string_view prefix = {}) const {
    return SWC::CSwcExecutionJournal::linesStartingWith(prefix);
  }
  // The last line, "" when there is none.
  std::string last() const {
    const std::vector<std::string> all = SWC::CSwcExecutionJournal::lines();
    return all.empty() ? std::string() : all.back();
  }
  // Forgets the lines so far (the answers stay).
  void forgetLines() const { SWC::CSwcExecutionJournal::clearLines(); }

  // The answer of "<class>::<operation>" from now on.
  void answer(std::string_view operation, bool value) const {
    SWC::CSwcExecutionJournal::setAnswer(operation, value);
  }
};

// One request to a recording part and the line it must leave.
template <class T>
struct TJournalCall {
  void (*call)(T&);
  std::string_view line;
};

// Makes every call in table order and expects exactly their lines, in order.
template <class T, std::size_t N>
void expectCallsRecorded(const CExecutionJournalScope& journal, std::type_identity_t<T>& part,
                         const TJournalCall<T> (&calls)[N]) {
  std::vector<std::string> expected;
  for (const TJournalCall<T>& c : calls) {
    c.call(part);
    expected.emplace_back(c.line);
  }
  EXPECT_EQ(journal.lines(), expected);
}

// One answering operation of a recording part: what it answers by default
// and whether an answer set in the journal changes that.
template <class T>
struct TJournalAnswer {
  bool (*call)(T&);
  std::string_view operation;  // "<class>::<operation>"
  bool byDefault;
  bool settable = true;
};

// Each operation answers its default, then (when settable) the opposite
// answer set for it, and records both calls.
template <class T, std::size_t N>
void expectAnswers(const CExecutionJournalScope& journal, std::type_identity_t<T>& part,
                   const TJournalAnswer<T> (&answers)[N]) {
  for (const TJournalAnswer<T>& a : answers) {
    EXPECT_EQ(a.call(part), a.byDefault) << a.operation;
    journal.answer(a.operation, !a.byDefault);
    EXPECT_EQ(a.call(part), a.settable ? !a.byDefault : a.byDefault) << a.operation;
    EXPECT_EQ(journal.lines(std::string(a.operation) + "(").size(), 2U) << a.operation;
  }
}

}  // namespace vyxtest
