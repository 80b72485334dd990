// The error manager: reports handed on to the registered handler unchanged,
// reports without a handler as trace lines, the texts of the codes, the
// whole default table and the single instances.
#include "stitchprogram/model/rez/error_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/trace_capture.h"

namespace error_manager_test {
namespace {

using REZ::CDefaultErrorTable;
using REZ::CErrorManager;

// Writes each report as a line: the kind, the code and the arguments.
class CRecordingHandler final : public REZ::IErrorHandler {
 public:
  // The overloads differ only in the arguments they print; record() builds the line for all of
  // them. The kind and the arguments in a line thus show which overload was called.
  void error(std::int32_t code, const char* info) override {
    record("error", code, "info=" + text(info));
  }
  void error(std::int32_t code, std::int32_t id, const char* info) override {
    record("error", code, "id=" + std::to_string(id) + " info=" + text(info));
  }
  void error(std::int32_t code, std::int32_t id) override {
    record("error", code, "id=" + std::to_string(id));
  }
  // Prints the id of the parameter, not its value: speed() holds 700 but appears as parameter=1.
  void error(std::int32_t code, const PARI::TParameterPtr& parameter) override {
    record("error", code, "parameter=" + std::to_string(PARI::getParameterId(parameter)));
  }
  void error(std::int32_t code) override { record("error", code, ""); }
  void warning(std::int32_t code, const char* info) override {
    record("warning", code, "info=" + text(info));
  }
  void warning(std::int32_t code, std::int32_t id, const char* info) override {
    record("warning", code, "id=" + std::to_string(id) + " info=" + text(info));
  }
  void warning(std::int32_t code, std::int32_t id) override {
    record("warning", code, "id=" + std::to_string(id));
  }
  void warning(std::int32_t code, const PARI::TParameterPtr& parameter) override {
    record("warning", code, "parameter=" + std::to_string(PARI::getParameterId(parameter)));
  }
  void warning(std::int32_t code) override { record("warning", code, ""); }

  // In order of arrival. Tests read it directly and clear it between reports.
  std::vector<std::string> reports;

 private:
  // Building a std::string from a null pointer is undefined, so null gets a text of its own, which
  // also keeps it apart from an empty info.
  static std::string text(const char* info) { return info != nullptr ? info : "(null)"; }
  // The blank after the code is written only when arguments follow, so a bare code gives "error
  // 24" with nothing behind it, while id and info give "error 32 id=98 info=seg".
  void record(const char* kind, std::int32_t code, const std::string& rest) {
    reports.push_back(std::string(kind) + " " + std::to_string(code) + (rest.empty() ? "" : " ") +
                      rest);
  }
};

// The manager and the default table of the process, set up as at start-up,
// and gone again after the test.
class ErrorManagerTest : public ::testing::Test {
 protected:
  // manager_ is set by its member initializer before this body runs, so the manager already exists
  // when it is given the table.
  ErrorManagerTest() { manager_->setErrorTable(CDefaultErrorTable::createInstance()); }
  // The manager goes first, while the table it refers to still exists. Handlers are locals of the
  // test bodies and are gone by now, so nothing may be reported from here on.
  ~ErrorManagerTest() override {
    CErrorManager::destroyInstance();
    CDefaultErrorTable::destroyInstance();
  }

  // Not owned through this pointer: destroyInstance() ends the object. A test that destroys the
  // manager itself must set this anew before using it.
  CErrorManager* manager_ = CErrorManager::createInstance();
};

// One way of reporting, as a caller writes it.
struct SReport {
  const char* what;
  // Takes the interface, so the same entry can be run on the manager, which is an IErrorHandler
  // too.
  std::function<void(REZ::IErrorHandler&)> report;
  // The line CRecordingHandler writes for this report. The test without a handler also takes the
  // kind and the code from it, so it must begin with "error " or "warning " and the number.
  const char* received;
};

// Made at the first call and kept for the rest of the process. The entries below call this only
// when their report is run, so no parameter is created while the table is being initialized.
const PARI::TParameterPtr& speed() {
  static const PARI::TParameterPtr parameter = reztest::longParameter(PARI::SEW_MAX_SPEED, 700);
  return parameter;
}

// One entry for each overload of error and warning, plus a null info. A new overload needs an
// entry here to be covered by both tests that walk the table.
const auto kReports = std::to_array<SReport>({
    {"error with info", [](auto& h) { h.error(9, "p || s"); }, "error 9 info=p || s"},
    {"error with a null info", [](auto& h) { h.error(9, nullptr); }, "error 9 info=(null)"},
    {"error with id and info", [](auto& h) { h.error(32, 98, "seg"); }, "error 32 id=98 info=seg"},
    {"error with id", [](auto& h) { h.error(33, 98); }, "error 33 id=98"},
    {"error with parameter", [](auto& h) { h.error(17, speed()); }, "error 17 parameter=1"},
    {"error alone", [](auto& h) { h.error(24); }, "error 24"},
    {"warning with info", [](auto& h) { h.warning(3, "c"); }, "warning 3 info=c"},
    {"warning with id and info", [](auto& h) { h.warning(2, 61, "p"); }, "warning 2 id=61 info=p"},
    {"warning with id", [](auto& h) { h.warning(8, 61); }, "warning 8 id=61"},
    {"warning with parameter", [](auto& h) { h.warning(5, speed()); }, "warning 5 parameter=1"},
    {"warning alone", [](auto& h) { h.warning(6); }, "warning 6"},
});

TEST_F(ErrorManagerTest, ReportsReachTheHandlerThroughTheOperationOfTheSameKind) {
  CRecordingHandler handler;
  manager_->setErrorHandler(&handler);
  vyxtest::CTraceCapture trace;
  for (const SReport& report : kReports) {
    // Cleared each time so that the comparison with a single entry also catches a report handed on
    // twice.
    handler.reports.clear();
    report.report(*manager_);
    EXPECT_EQ(handler.reports, std::vector<std::string>{report.received}) << report.what;
  }
  EXPECT_TRUE(trace.lines.empty()) << "a handled report writes no line of its own";
}

// The line holds the text of the code and a fixed ending; id, info and parameter do not appear in
// it. Code 24, for example, gives the error prefix, "Invalid request, because the processor is not
// set up" and the ending.
TEST_F(ErrorManagerTest, WithoutAHandlerAReportIsOneTraceLineOfTheCodesText) {
  vyxtest::CTraceCapture trace;
  for (const SReport& report : kReports) {
    trace.lines.clear();
    report.report(*manager_);
    ASSERT_EQ(trace.lines.size(), 1u) << report.what;
    const bool isError = std::string(report.received).starts_with("error");
    // Skips "error " with its 6 characters or "warning " with its 8. stoi stops at the first
    // character that is no digit, so "32 id=98 info=seg" gives 32.
    const std::int32_t code = std::stoi(std::string(report.received).substr(isError ? 6 : 8));
    // The text is asked of the same manager, so this test checks how the line is put together; the
    // wording is checked against the default table further down.
    const std::string expected =
        isError ? "REZ/Error/Default> " + manager_->getErrorString(code)
                : "REZ/Warning/Default> " + manager_->getWarningString(code);
    EXPECT_EQ(trace.lines[0], expected + "   itsErrorHandler is NULL !!!!!!") << report.what;
  }
}

TEST_F(ErrorManagerTest, WithoutAHandlerAReportBelowTheTraceLevelIsDropped) {
  vyxtest::CTraceCapture trace;
  // With the level at errors, the kind alone decides: both reports below use code 2 and the same
  // info, yet only the error is written.
  reztest::CRezTraceLevel level(TCSI::eTraceError);
  manager_->warning(2, "pattern");
  EXPECT_TRUE(trace.lines.empty()) << "warnings are written at level 3";
  manager_->error(2, "pattern");
  EXPECT_EQ(trace.lines, std::vector<std::string>{"REZ/Error/Default> This file cannot be saved"
                                                  "   itsErrorHandler is NULL !!!!!!"});
}

TEST_F(ErrorManagerTest, ARegisteredHandlerIsReplacedAndCanBeRemoved) {
  CRecordingHandler first;
  CRecordingHandler second;
  manager_->setErrorHandler(&first);
  manager_->setErrorHandler(&second);
  manager_->error(4);
  // Registering replaces the earlier handler, it does not add to it: there is one handler at a
  // time.
  EXPECT_TRUE(first.reports.empty());
  EXPECT_EQ(second.reports, std::vector<std::string>{"error 4"});
  // Null is a valid argument and brings back the trace line for unhandled reports.
  manager_->setErrorHandler(nullptr);
  vyxtest::CTraceCapture trace;
  manager_->error(4);
  EXPECT_EQ(trace.count("Invalid edit-state   itsErrorHandler is NULL"), 1u);
  // Still the one report from before the removal.
  EXPECT_EQ(second.reports.size(), 1u);
}

// One number can stand for two texts: 2 is a file that cannot be saved as an error, but an added
// default property as a warning.
TEST_F(ErrorManagerTest, TextsComeFromTheTableAndErrorsAndWarningsAreNumberedApart) {
  EXPECT_EQ(manager_->getErrorTable(), CDefaultErrorTable::getInstance());
  EXPECT_EQ(manager_->getErrorString(2), "This file cannot be saved");
  EXPECT_EQ(manager_->getWarningString(2), "A missing default property was added");
  // The enumerator is accepted like the plain number and leads to the same text as 2.
  EXPECT_EQ(manager_->getWarningString(REZ::eMissingDefaultPropertyAdded),
            "A missing default property was added");
  // Error 12 has no text of its own although its neighbours 11 and 13 have one; warning 11 lies
  // just past the last one with a text.
  EXPECT_EQ(manager_->getErrorString(12), "unknown error");
  EXPECT_EQ(manager_->getWarningString(11), "unknown warning");

  // A manager without a table still answers, but with the unknown text for codes that had one a
  // moment ago.
  manager_->setErrorTable(nullptr);
  EXPECT_EQ(manager_->getErrorTable(), nullptr);
  EXPECT_EQ(manager_->getErrorString(2), "unknown error");
  EXPECT_EQ(manager_->getWarningString(2), "unknown warning");
}

TEST_F(ErrorManagerTest, EachInstanceIsMadeOnceUntilItIsDestroyed) {
  EXPECT_EQ(CErrorManager::getInstance(), manager_);
  // A second create returns the existing manager and does not reset it.
  EXPECT_EQ(CErrorManager::createInstance(), manager_);
  CRecordingHandler handler;
  manager_->setErrorHandler(&handler);
  CErrorManager::destroyInstance();
  // Destroying when there is no instance does nothing, so a test may destroy the manager and leave
  // the fixture to do so again.
  CErrorManager::destroyInstance();
  // The old pointer is dead after the destruction, and the rest of this test works through the
  // member.
  manager_ = CErrorManager::createInstance();
  vyxtest::CTraceCapture trace;
  manager_->error(4);
  EXPECT_TRUE(handler.reports.empty()) << "a new manager has no handler";
  // The table was set by the fixture's constructor, not by createInstance(), so the new manager
  // starts without one and reports code 4 as an unknown error.
  EXPECT_EQ(manager_->getErrorTable(), nullptr) << "and no table";
  EXPECT_EQ(trace.count("unknown error   itsErrorHandler is NULL"), 1u);
  // The default table has a life of its own: it survived the manager's destruction, and creating
  // it again returns the same object.
  const CDefaultErrorTable* table = CDefaultErrorTable::getInstance();
  EXPECT_EQ(CDefaultErrorTable::createInstance(), table);
}

// ---- the default table ----

struct SText {
  std::int32_t code;
  const char* text;
};

// Codes 1 to 58 have a text except 12. The entries 59, 0 and -1 check both sides of the range,
// where a lookup must fall back to the unknown text instead of reading outside the table.
TEST(DefaultErrorTable, HoldsTheTextOfEveryErrorCode) {
  const auto errors = std::to_array<SText>({
      {1, "This file cannot be loaded"},
      {2, "This file cannot be saved"},
      {3, "This file cannot be edited"},
      {4, "Invalid edit-state"},
      {5, "Invalid arguments supplied in edit-command"},
      {6, "The edit command failed"},
      {7, "This file cannot be processed"},
      {8, "The geometrical reference information in this file is not valid"},
      {9, "A segment needs at least 2 actions"},
      {10, "A pattern needs at least 1 segment"},
      {11, "Invalid combination child count"},
      {12, "unknown error"},
      {13, "Invalid design-scale-restriction in x-direction"},
      {14, "Invalid design-scale-restriction in y-direction"},
      {15, "Invalid actuator-scale-restriction in x-direction"},
      {16, "Invalid actuator-scale-restriction in y-direction"},
      {17, "Invalid machine-range in x-direction"},
      {18, "Invalid machine-range in y-direction"},
      {19, "Invalid constellation-range (from presser-foot, needle and stitchplate) in x-direction"},
      {20, "Fatal scale restriction in x-direction"},
      {21, "Fatal scale restriction in y-direction"},
      {22, "Cannot have more than one pattern in single mode"},
      {23, "Invalid snapshot request"},
      {24, "Invalid request, because the processor is not set up"},
      {25, "Invalid request, because the processor is not initialized (no valid combination!?)"},
      {26, "Invalid request, because the combination is not processed."},
      {27, "Invalid rewind request"},
      {28, "Not all properties needed for LMS are found."},
      {29, "The sewing mode is inconsistent."},
      {30, "Invalid sewing mode for snapshot"},
      {31, "The geometry of all segments in a buttonhole must be defined using references at "
           "least in x-direction"},
      {32, "The owner of a referenced property cannot be found"},
      {33, "The control link of a referenced property cannot be found"},
      {34, "Invalid request, because the element is not processed."},
      {35, "Segments with satin-elongation need an even number of actions"},
      {36, "Memory is low for CVariant"},
      {37, "Memory is empty for CVariant"},
      {38, "Memory is low for CParameter"},
      {39, "Memory is empty for CParameter"},
      {40, "Memory is low for CCommand"},
      {41, "Memory is empty for CCommand"},
      {42, "Memory is low for CAction"},
      {43, "Memory is empty for CAction"},
      {44, "Memory is low for CSegment"},
      {45, "Memory is empty for CSegment"},
      {46, "Memory is low for CPattern"},
      {47, "Memory is empty for CPattern"},
      {48, "Memory is low for CCombination"},
      {49, "Memory is empty for CCombination"},
      {50, "Operation failed due to lack of memory"},
      {51, "Geometry of a segment and its functionality in X-direction are inconsistent. Cannot "
           "determine scaling behaviour."},
      {52, "Geometry of a segment and its functionality in Y-direction are inconsistent. Cannot "
           "determine scaling behaviour."},
      {53, "Geometry of a pattern and its functionality in X-direction are inconsistent. Cannot "
           "determine scaling behaviour."},
      {54, "Geometry of a pattern and its functionality in Y-direction are inconsistent. Cannot "
           "determine scaling behaviour."},
      {55, "The combination supplied cannot be used for securing stitches."},
      {56, "The combination contains at least one misplaced subdivider."},
      {57, "Owner with reference dependency to this element found"},
      {58, "approval test failed"},
      {59, "unknown error"},
      {0, "unknown error"},
      {-1, "unknown error"},
  });
  // These tests run without the fixture and need no manager, so they create and destroy the table
  // themselves.
  const CDefaultErrorTable* table = CDefaultErrorTable::createInstance();
  for (const SText& entry : errors) {
    // EXPECT goes on after a mismatch, so one run names each wrong code and still reaches the
    // destruction below. An ASSERT here would return early and leave the table to the next test.
    EXPECT_EQ(table->getErrorString(entry.code), entry.text) << "error " << entry.code;
  }
  CDefaultErrorTable::destroyInstance();
}

// Warnings have texts from 1 to 10 without a gap; 0 and 11 check the codes just outside. A new
// warning takes over 11, so its entry must then change and the next code becomes the unknown one.
TEST(DefaultErrorTable, HoldsTheTextOfEveryWarningCode) {
  const auto warnings = std::to_array<SText>({
      {1, "This file cannot be reset completely"},
      {2, "A missing default property was added"},
      {3, "Cannot determine machine-range"},
      {4, "Cannot determine constellation-range (from presser-foot, needle and stitchplate)"},
      {5, "Cannot determine sewable range"},
      {6, "Rewind cannot be done completely"},
      {7, "Cannot necessarily fade in time under all circumstances"},
      {8, "An invalid property is ignored"},
      {9, "A command update is only possible, if the processor is positioned on an action."},
      {10, "Coordinates in X-direction are ignored for securing stitches."},
      {11, "unknown warning"},
      {0, "unknown warning"},
  });
  const CDefaultErrorTable* table = CDefaultErrorTable::createInstance();
  for (const SText& entry : warnings) {
    EXPECT_EQ(table->getWarningString(entry.code), entry.text) << "warning " << entry.code;
  }
  CDefaultErrorTable::destroyInstance();
}

}  // namespace
}  // namespace error_manager_test
