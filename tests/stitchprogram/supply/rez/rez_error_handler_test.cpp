// The error handler of the sewing processor: the message of each kind of
// report, the trace line and the exception that carry it, and its place at
// the error manager.
#include "stitchprogram/supply/rez/rez_error_handler.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/exm_mgr_double.h"
#include "support/trace_capture.h"
#include "system/exmi/exception.h"
#include "system/sym/manager_slot.h"

namespace rez_error_handler_test {
namespace {

using REZ::CSwcREZErrorHandler;

// The error manager with the default table, the handler registered with it,
// and an exception manager that records what it is handed as
// "type/severity/value/text".
class SwcREZErrorHandler : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the manager exists when it gets its
  // table and exm_ exists when the slot takes its address.
  SwcREZErrorHandler() {
    manager_->setErrorTable(REZ::CDefaultErrorTable::createInstance());
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
  }
  // The slot lets go of exm_ while it is still alive, since members are destroyed only after this
  // body. The manager goes before the table it was given.
  ~SwcREZErrorHandler() override {
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    REZ::CErrorManager::destroyInstance();
    REZ::CDefaultErrorTable::destroyInstance();
  }

  // Not owned through this pointer: the shared instance ends with destroyInstance in the
  // destructor.
  REZ::CErrorManager* manager_ = REZ::CErrorManager::createInstance();
  std::vector<std::string> exceptions_;
  // The cast is unchecked, so whatever is handed in has to be a CVYX_DataNotFound. Error 4 without
  // further details is recorded as "23/1/0/REZ Error - Invalid edit-state". The callback writes to
  // exceptions_, which is declared earlier and therefore outlives this object.
  vyxtest::CExmMGRDouble exm_{[this](EXMI::IException& e) {
    const auto& data = static_cast<EXMI::CVYX_DataNotFound&>(e);
    exceptions_.push_back(std::to_string(e.getTypeId()) + "/" + std::to_string(e.getSeverity()) +
                          "/" + std::to_string(data.getValue()) + "/" + e.getText());
  }};
};

// The parameter is built on the first call and then shared. The report table calls this only
// inside its lambdas, so nothing is built while the table itself is being initialised at program
// start.
const PARI::TParameterPtr& scaleX() {
  static const PARI::TParameterPtr parameter =
      reztest::floatParameter(PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.5F, 2.0F);
  return parameter;
}

// One report: a name for failure messages, the call to make, and the text that both the trace line
// and the exception must carry. The text also tells the test whether to expect an error or a
// warning.
struct SReport {
  const char* what;
  std::function<void(REZ::IErrorManager&)> report;
  const char* message;
};

// Reported through the manager, so each reaches the handler's operation of
// the same kind.
const auto kReports = std::to_array<SReport>({
    {"error with info", [](auto& m) { m.error(9, "pattern 2"); },
     "REZ Error - A segment needs at least 2 actions  Info: pattern 2"},
    {"error with id and info", [](auto& m) { m.error(32, PARI::SEW_PATTERN_SCALE_X, "seg"); },
     "REZ Error - The owner of a referenced property cannot be found  Param: "
     "SEW_PATTERN_SCALE_X  Info: seg"},
    {"error with id", [](auto& m) { m.error(33, PARI::SEW_MAX_SPEED); },
     "REZ Error - The control link of a referenced property cannot be found  Param: SEW_MAX_SPEED"},
    {"error with parameter", [](auto& m) { m.error(17, scaleX()); },
     "REZ Error - Invalid machine-range in x-direction  Param: SEW_PATTERN_SCALE_X"},
    {"error with an empty parameter", [](auto& m) { m.error(17, PARI::TParameterPtr()); },
     "REZ Error - Invalid machine-range in x-direction"},
    {"error alone", [](auto& m) { m.error(24); },
     "REZ Error - Invalid request, because the processor is not set up"},
    {"error of an unknown number", [](auto& m) { m.error(12); }, "REZ Error - unknown error"},
    {"error with a null info", [](auto& m) { m.error(4, nullptr); },
     "REZ Error - Invalid edit-state  Info: "},
    {"warning with info", [](auto& m) { m.warning(2, "c"); },
     "REZ Warning - A missing default property was added  Info: c"},
    {"warning with id and info", [](auto& m) { m.warning(2, PARI::SEW_MAX_SPEED, "p"); },
     "REZ Warning - A missing default property was added  Param: SEW_MAX_SPEED  Info: p"},
    {"warning with an id the catalogue lacks", [](auto& m) { m.warning(2, 641); },
     "REZ Warning - A missing default property was added  Param: UNDEF"},
    {"warning with parameter", [](auto& m) { m.warning(2, scaleX()); },
     "REZ Warning - A missing default property was added  Param: SEW_PATTERN_SCALE_X"},
    {"warning with an empty parameter", [](auto& m) { m.warning(2, PARI::TParameterPtr()); },
     "REZ Warning - A missing default property was added"},
    {"warning alone", [](auto& m) { m.warning(2); },
     "REZ Warning - A missing default property was added"},
    {"warning of an unknown number", [](auto& m) { m.warning(11); },
     "REZ Warning - unknown warning"},
});

TEST_F(SwcREZErrorHandler, EachReportBecomesOneTraceLineAndOneDataNotFoundException) {
  // Constructing the handler is enough to register it; it has to stay in scope for as long as
  // reports are made.
  CSwcREZErrorHandler handler(manager_);
  ASSERT_STREQ(PARI::CParamInfo::getName(641), "UNDEF") << "the case needs an id without a key";
  vyxtest::CTraceCapture trace;
  for (const SReport& report : kReports) {
    // Both recorders are emptied for each case, so comparing with a vector of one element proves
    // exactly one line and one exception per report.
    trace.lines.clear();
    exceptions_.clear();
    report.report(*manager_);
    // The kind is read from the start of the expected text. It picks the trace prefix and the
    // severity: 1 for an error, 0 for a warning.
    const bool isError = std::string(report.message).starts_with("REZ Error");
    // The prefix names the kind and so does the message, so a full line reads
    // "REZ/Warning/Default>  REZ-Warning: REZ Warning - unknown warning".
    const std::string line = isError ? "REZ/Error/Default>  REZ-Error: "
                                     : "REZ/Warning/Default>  REZ-Warning: ";
    EXPECT_EQ(trace.lines, std::vector<std::string>{line + report.message}) << report.what;
    const std::string severity = isError ? "1" : "0";
    EXPECT_EQ(exceptions_,
              std::vector<std::string>{"23/" + severity + "/0/" + report.message})
        << report.what;
  }
}

TEST_F(SwcREZErrorHandler, ATraceLevelBelowTheReportDropsOnlyTheLine) {
  CSwcREZErrorHandler handler(manager_);
  vyxtest::CTraceCapture trace;
  {
    reztest::CRezTraceLevel level(TCSI::eTraceError);
    manager_->warning(2);
    EXPECT_TRUE(trace.lines.empty()) << "warnings are traced at level 3";
    manager_->error(4);
    EXPECT_EQ(trace.lines.size(), 1u) << "errors at level 2";
  }
  {
    reztest::CRezTraceLevel level(TCSI::eTraceFatalError);
    manager_->error(4);
    // The lines are not cleared between the blocks: the 1 is the error traced in the first block,
    // so this second error added none.
    EXPECT_EQ(trace.lines.size(), 1u);
  }
  // Three reports give three exceptions in the order they were made, including the two that left
  // no trace line.
  EXPECT_EQ(exceptions_, (std::vector<std::string>{"23/0/0/REZ Warning - A missing default property was added",
                                                   "23/1/0/REZ Error - Invalid edit-state",
                                                   "23/1/0/REZ Error - Invalid edit-state"}))
      << "the exception goes whatever the trace level";
}

TEST_F(SwcREZErrorHandler, RegistersWithTheManagerAndLeavesWhenItGoes) {
  {
    CSwcREZErrorHandler handler(manager_);
    EXPECT_EQ(manager_->getErrorHandler(), &handler);
  }
  // Leaving the block destroyed the handler, which must take its address out of the manager, or
  // the next report would go to a dead object.
  EXPECT_EQ(manager_->getErrorHandler(), nullptr);
  vyxtest::CTraceCapture trace;
  manager_->error(4);
  EXPECT_TRUE(exceptions_.empty());
  // Without a handler the manager writes this line itself, and no exception is raised.
  EXPECT_EQ(trace.count("itsErrorHandler is NULL"), 1u);
}

TEST_F(SwcREZErrorHandler, ALaterRegistrationReplacesItAndKeepsItsPlace) {
  // Held by pointer so that it can be destroyed before the second handler, against the usual
  // reverse order of locals.
  auto first = std::make_unique<CSwcREZErrorHandler>(manager_);
  CSwcREZErrorHandler second(manager_);
  EXPECT_EQ(manager_->getErrorHandler(), &second);
  // A handler that has been replaced must not empty the manager's place when it goes; that place
  // now belongs to the second one.
  first.reset();
  EXPECT_EQ(manager_->getErrorHandler(), &second);
}

TEST_F(SwcREZErrorHandler, WithoutAnExceptionManagerAReportIsOnlyTraced) {
  // The fixture's constructor filled the slot, so it has to be emptied before the report is made.
  SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
  CSwcREZErrorHandler handler(manager_);
  vyxtest::CTraceCapture trace;
  manager_->error(4, "x");
  EXPECT_EQ(trace.lines, std::vector<std::string>{"REZ/Error/Default>  REZ-Error: REZ Error - Invalid edit-state  Info: x"});
  EXPECT_TRUE(exceptions_.empty());
  // Fills the slot again, so that the destructor finds the state its constructor left and clears a
  // registered manager.
  SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
}

}  // namespace
}  // namespace rez_error_handler_test
