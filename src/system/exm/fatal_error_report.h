// The process's fatal-error report: the text lines gathered for the user on
// the way into the fatal-error state, and the reporter that shows them.
//
// One for the whole process, built with the package's statics: the lines
// describe the run, not one manager, and are only ever appended to (room for
// 30 is reserved at the start, so the first appends on a fault path do not
// allocate). The reporter is set and cleared under the exception manager's
// lock; the fatal paths (abort, fatal error) read it without a lock and append
// their lines without one, as at that point the process is going down.
#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

#include "system/exmi/exm_mgr.h"

namespace EXM {

class CFatalErrorReport {
 public:
  static CFatalErrorReport& instance();

  EXMI::IFatalErrorReporter* getReporter() const noexcept { return reporter_.load(); }
  void setReporter(EXMI::IFatalErrorReporter* reporter) noexcept { reporter_ = reporter; }

  // Appends the lines and shows the whole list to the reporter (nothing
  // without reporter).
  void report(std::initializer_list<std::string> lines);
  const std::vector<std::string>& getLines() const noexcept { return lines_; }

 private:
  CFatalErrorReport() { lines_.reserve(30); }

  std::atomic<EXMI::IFatalErrorReporter*> reporter_{nullptr};
  std::vector<std::string> lines_;
};

}  // namespace EXM
