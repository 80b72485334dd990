/*
 * Keeps one process-wide list of text lines and a table of preset yes/no answers, both behind a
 * single mutex. Lines are read back in recording order, whole or by prefix, as copies; a preset
 * answer overrides the fallback passed in by the caller. The journalArgument overloads turn values
 * into text.
 */
#include "sewing/execution/swc/swc_execution_journal.h"

#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace SWC {
namespace {

struct SJournal {
  std::mutex mutex;
  std::vector<std::string> lines;
  // The transparent comparator lets answer() look up a string_view without building a std::string.
  std::map<std::string, bool, std::less<>> answers;
};

SJournal& journal() {
  // Built on first use, so calls made during static initialisation also find it ready.
  static SJournal theJournal;
  return theJournal;
}

template <typename T>
std::string streamed(const T& value) {
  std::ostringstream text;
  // Default formatting keeps six significant digits: 0.5 gives "0.5", 1234567.0 gives
  // "1.23457e+06", so close values can read the same.
  text << value;
  return text.str();
}

}  // namespace

void CSwcExecutionJournal::record(std::string line) {
  SJournal& j = journal();
  const std::lock_guard lock(j.mutex);
  j.lines.push_back(std::move(line));
}

std::vector<std::string> CSwcExecutionJournal::lines() {
  SJournal& j = journal();
  const std::lock_guard lock(j.mutex);
  // The copy is complete before the lock is released.
  return j.lines;
}

std::vector<std::string> CSwcExecutionJournal::linesStartingWith(std::string_view prefix) {
  SJournal& j = journal();
  const std::lock_guard lock(j.mutex);
  std::vector<std::string> found;
  for (const std::string& line : j.lines) {
    // substr stops at the line's end, so a line shorter than the prefix simply fails to match; an
    // empty prefix matches every line.
    if (std::string_view(line).substr(0, prefix.size()) == prefix) found.push_back(line);
  }
  return found;
}

void CSwcExecutionJournal::clear() {
  SJournal& j = journal();
  const std::lock_guard lock(j.mutex);
  j.lines.clear();
  j.answers.clear();
}

// Preset answers stay in force, unlike after clear().
void CSwcExecutionJournal::clearLines() {
  SJournal& j = journal();
  const std::lock_guard lock(j.mutex);
  j.lines.clear();
}

void CSwcExecutionJournal::setAnswer(std::string_view operation, bool value) {
  SJournal& j = journal();
  const std::lock_guard lock(j.mutex);
  j.answers.insert_or_assign(std::string(operation), value);
}

bool CSwcExecutionJournal::answer(std::string_view operation, bool fallback) {
  SJournal& j = journal();
  const std::lock_guard lock(j.mutex);
  const auto found = j.answers.find(operation);
  return found == j.answers.end() ? fallback : found->second;
}

std::string journalArgument(bool value) { return value ? "true" : "false"; }
std::string journalArgument(std::int32_t value) { return std::to_string(value); }
std::string journalArgument(float value) { return streamed(value); }
std::string journalArgument(double value) { return streamed(value); }

std::string journalArgument(const PARI::TParameterConstPtr& parameter) {
  // The id is read only from a non-null parameter.
  if (parameter.isNull()) return "none";
  return std::to_string(PARI::getParameterId(parameter));
}

std::string journalArgument(const PARI::TParameterPtr& parameter) {
  if (parameter.isNull()) return "none";
  return std::to_string(PARI::getParameterId(parameter));
}

}  // namespace SWC
