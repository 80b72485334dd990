/*
 * Gathers fatal-error lines for the whole process and shows the reporter the entire accumulated
 * list on each report, not just the new lines.
 */
#include "system/exm/fatal_error_report.h"

namespace EXM {

CFatalErrorReport& CFatalErrorReport::instance() {
  static CFatalErrorReport report;
  return report;
}

void CFatalErrorReport::report(std::initializer_list<std::string> lines) {
  EXMI::IFatalErrorReporter* reporter = reporter_.load();
  // Lines reported while no reporter is set are dropped, not kept for a later one.
  if (reporter == nullptr) return;
  lines_.insert(lines_.end(), lines.begin(), lines.end());
  reporter->reportFatalError(lines_);
}

}  // namespace EXM
