// The process-wide journal of what the sewing controller asked of stitch
// execution while stitch execution is only present as its recording parts.
//
// Every recording part writes one line per call, "<class>::<operation>(<args>)"
// (arguments in call order, separated by ", "; bools as true/false, numbers as
// written by the stream, parameters as their id or "none"), in the order the
// calls happened across all parts. Answers of operations that return a value
// default as each operation says and can be set per line prefix
// "<class>::<operation>" by whoever drives the parts (tests).
//
// Thread-safe: the parts run on the sewing controller's thread, readers may
// be elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parameters/pari/parameter.h"

namespace SWC {

class CSwcExecutionJournal {
 public:
  CSwcExecutionJournal() = delete;

  static void record(std::string line);
  // Everything recorded since the last clear, oldest first.
  static std::vector<std::string> lines();
  // The recorded lines that start with `prefix` (a class, "Class::op" or a
  // full line).
  static std::vector<std::string> linesStartingWith(std::string_view prefix);
  // Forgets the lines and the answers.
  static void clear();
  // Forgets the lines only.
  static void clearLines();

  // The answer of "<class>::<operation>"; `fallback` unless one was set.
  static void setAnswer(std::string_view operation, bool value);
  static bool answer(std::string_view operation, bool fallback);
};

// Formatting of journal arguments.
std::string journalArgument(bool value);
std::string journalArgument(std::int32_t value);
std::string journalArgument(float value);
std::string journalArgument(double value);
std::string journalArgument(const PARI::TParameterConstPtr& parameter);
std::string journalArgument(const PARI::TParameterPtr& parameter);

// "<owner>::<operation>(<a1>, <a2>, ...)"
template <typename... TArgs>
std::string journalLine(std::string_view owner, std::string_view operation, const TArgs&... args) {
  std::string line(owner);
  line += "::";
  line += operation;
  line += '(';
  bool first = true;
  ((line += (first ? "" : ", "), line += journalArgument(args), first = false), ...);
  line += ')';
  return line;
}

// Records "<owner>::<operation>(<args>)".
template <typename... TArgs>
void journalNote(std::string_view owner, std::string_view operation, const TArgs&... args) {
  CSwcExecutionJournal::record(journalLine(owner, operation, args...));
}

// Records the call and answers the journal's answer for "<owner>::<operation>",
// else `fallback`.
template <typename... TArgs>
bool journalNoteAndAnswer(bool fallback, std::string_view owner, std::string_view operation,
                          const TArgs&... args) {
  journalNote(owner, operation, args...);
  std::string key(owner);
  key += "::";
  key += operation;
  return CSwcExecutionJournal::answer(key, fallback);
}

}  // namespace SWC
