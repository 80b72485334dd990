// The sewing modes over a mock controller and the real stitch manager
// statechart: what each mode calls for each of its operations, stopping for
// each target run mode, and the reports of a refused entry or exit.
#include "sewing/controller/swc/swc_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sewing/controller/swc/stitch_manager.h"
#include "swc_statechart_test_support.h"
#include "support/assertion_catcher.h"
#include "support/exm_mgr_double.h"
#include "support/sewing_controller_mock.h"
#include "system/exmi/exception.h"
#include "system/sym/manager_slot.h"
#include "system/symi/run_modes.h"

namespace swc_mode_test {
namespace {

using ::testing::_;
using ::testing::Return;
using TCalls = std::vector<std::string>;

// Builds each sewing mode over one shared fixture and compares the calls that the mocked
// controller and processor record with those expected of that mode. A test picks an enumerator,
// makeMode turns it into the mode object, and note() appends each recorded call to one list,
// marked by whether the stitch manager is editing at that moment. Refusals are steered through
// controllerAnswers, and what a mode raises then lands in reports by way of the exception manager
// double. Both lists last for a whole test, so a loop that compares exact contents per round
// empties its list first.
enum class EMode { Regular, ServiceBalanceAdjustment, KlvSewing, KlvFreeHand };

// The caller owns the returned mode; the two pointers are only handed on. The controller may be
// null, which the assertion test at the end relies on.
std::unique_ptr<SWC::CSwcMode> makeMode(EMode mode, SWC::ISewingController* controller,
                                        SWC::CStitchManager* stitchManager) {
  switch (mode) {
    case EMode::Regular: return std::make_unique<SWC::CSwcModeRegularSewing>(controller, stitchManager);
    case EMode::ServiceBalanceAdjustment:
      return std::make_unique<SWC::CSwcModeServiceBalanceAdjustmentSewing>(controller, stitchManager);
    case EMode::KlvSewing: return std::make_unique<SWC::CSwcModeKlvSewing>(controller, stitchManager);
    case EMode::KlvFreeHand: return std::make_unique<SWC::CSwcModeKlvFreeHandSewing>(controller, stitchManager);
  }
  // Reached only by a value outside the four enumerators; the switch has no default, so compilers
  // that check enum switches can point out a missing case.
  return nullptr;
}

// Every controller operation a mode may call records its name and answers
// true (the enter and exit operations as the test sets them), and so does
// the processor's export; a name carries " while editing" while the stitch
// manager (started, editing) still edits. The exception manager keeps what
// it is given.
class SewingModes : public swctest::SwcStatechart {
 protected:
  // These are defaults, not expectations: a call that does not come is noticed by comparing the
  // list, and a test can replace a default with a later ON_CALL, since the newest match wins.
  SewingModes() {
    // The inner lambda keeps the bare pointer to the name, which stays valid because string
    // literals are passed in.
    const auto record = [this](const char* name) {
      return [this, name] {
        note(name);
        return true;
      };
    };
    ON_CALL(controller, doRegisterMainDriveForRegularSewing()).WillByDefault(record("doRegisterMainDriveForRegularSewing"));
    ON_CALL(controller, doRegisterMainDriveForKLV()).WillByDefault(record("doRegisterMainDriveForKLV"));
    ON_CALL(controller, doRegisterMainDriveForKLVFreeHandSewing())
        .WillByDefault(record("doRegisterMainDriveForKLVFreeHandSewing"));
    ON_CALL(controller, doRevokeConditions()).WillByDefault(record("doRevokeConditions"));
    ON_CALL(controller, doSetConditionsForSewingMode()).WillByDefault(record("doSetConditionsForSewingMode"));
    ON_CALL(controller, doSetConditionsForServiceBalanceAdjustmentMode())
        .WillByDefault(record("doSetConditionsForServiceBalanceAdjustmentMode"));
    ON_CALL(controller, doSetConditionsForKLVMode()).WillByDefault(record("doSetConditionsForKLVMode"));
    ON_CALL(controller, doSetConditionsForFreeHandSewingMode())
        .WillByDefault(record("doSetConditionsForFreeHandSewingMode"));
    ON_CALL(controller, doUnregisterMainDrive()).WillByDefault(record("doUnregisterMainDrive"));
    // The entry and exit operations go through answer(), which reads controllerAnswers at the time
    // of the call, so a test can still switch to refusals after these defaults are installed.
    ON_CALL(controller, enterSewingMode()).WillByDefault([this] { return answer("enterSewingMode"); });
    ON_CALL(controller, enterKlvSewingMode()).WillByDefault([this] { return answer("enterKlvSewingMode"); });
    ON_CALL(controller, enterKlvFreeHandSewingMode()).WillByDefault([this] {
      return answer("enterKlvFreeHandSewingMode");
    });
    ON_CALL(controller, exitSewingMode()).WillByDefault([this] { return answer("exitSewingMode"); });
    // The argument becomes part of the recorded text, so comparing the list checks the value
    // passed as well as the call and its place.
    ON_CALL(controller, setMsgBusAllowed(_)).WillByDefault([this](bool allowed) {
      note(allowed ? "setMsgBusAllowed(true)" : "setMsgBusAllowed(false)");
    });
    ON_CALL(processor, exportSewnStitches(_)).WillByDefault([this](bool flag) {
      note(flag ? "exportSewnStitches(true)" : "exportSewnStitches(false)");
    });
  }
  void SetUp() override {
    SwcStatechart::SetUp();
    // The slot holds the address of a fixture member, so TearDown has to clear it before the
    // fixture is destroyed.
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm, "test");
    stitchManager.setItsISewingController(&controller);
    ASSERT_TRUE(stitchManager.startBehavior());
    edit();
  }
  void TearDown() override {
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm);
    SwcStatechart::TearDown();
  }

  // The queue has to run before the state is checked. Tests call this again whenever a stop has
  // left editing.
  void edit() {
    stitchManager.enterEditing();
    runQueued();
    ASSERT_TRUE(stitchManager.isEditing());
  }
  // The state is read at the moment of the call, so the text shows on which side of leaving
  // editing a call falls: a stop gives "exitSewingMode while editing" but a plain
  // "setMsgBusAllowed(false)".
  void note(const char* name) { calls.push_back(std::string(name) + (stitchManager.isEditing() ? " while editing" : "")); }
  // Notes the call before answering, so a refused operation appears in the list too.
  bool answer(const char* name) {
    note(name);
    return controllerAnswers;
  }
  std::unique_ptr<SWC::CSwcMode> mode(EMode which) { return makeMode(which, &controller, &stitchManager); }

  TCalls calls;
  bool controllerAnswers = true;
  SWC::CStitchManager stitchManager{&swcThread};
  // Held while the double's callback appends, so reports raised at the same time on different
  // threads cannot corrupt the vector.
  std::mutex reportsLock;
  std::vector<std::pair<std::string, std::int32_t>> reports;  // text, severity
  // Declared after reports and its lock, so the double is destroyed before the two members its
  // callback writes to. The text and severity are copied out because the exception is only passed
  // by reference.
  vyxtest::CExmMGRDouble exm{[this](EXMI::IException& exception) {
    std::lock_guard lock(reportsLock);
    reports.emplace_back(exception.getText(), exception.getSeverity());
  }};
};

TEST_F(SewingModes, EachModeCallsItsControllerOperations) {
  using TOperation = std::function<bool(SWC::CSwcMode&)>;
  struct COperationCase {
    const char* name;
    TOperation run;
  };
  // The position in this table is also the column in CModeCase::calls, so a new operation needs a
  // new column at the same index in each mode's row.
  const COperationCase kOperations[] = {
      {"doRegisterMainDrive", [](SWC::CSwcMode& m) { return m.doRegisterMainDrive(); }},
      {"doRevokeConditions", [](SWC::CSwcMode& m) { return m.doRevokeConditions(); }},
      {"doSetConditions", [](SWC::CSwcMode& m) { return m.doSetConditions(); }},
      {"doStartMode", [](SWC::CSwcMode& m) { return m.doStartMode(); }},
      {"doUnregisterMainDrive", [](SWC::CSwcMode& m) { return m.doUnregisterMainDrive(); }},
  };
  struct CModeCase {
    EMode mode;
    const char* calls[5];  // in the order of kOperations
  };
  // The regular and balance rows differ only in the third column, the conditions they set.
  const CModeCase kModes[] = {
      {EMode::Regular,
       {"doRegisterMainDriveForRegularSewing", "doRevokeConditions", "doSetConditionsForSewingMode",
        "enterSewingMode", "doUnregisterMainDrive"}},
      {EMode::ServiceBalanceAdjustment,
       {"doRegisterMainDriveForRegularSewing", "doRevokeConditions",
        "doSetConditionsForServiceBalanceAdjustmentMode", "enterSewingMode", "doUnregisterMainDrive"}},
      {EMode::KlvSewing,
       {"doRegisterMainDriveForKLV", "doRevokeConditions", "doSetConditionsForKLVMode", "enterKlvSewingMode",
        "doUnregisterMainDrive"}},
      {EMode::KlvFreeHand,
       {"doRegisterMainDriveForKLVFreeHandSewing", "doRevokeConditions", "doSetConditionsForFreeHandSewingMode",
        "enterKlvFreeHandSewingMode", "doUnregisterMainDrive"}},
  };
  for (const CModeCase& c : kModes) {
    const std::unique_ptr<SWC::CSwcMode> m = mode(c.mode);
    for (std::size_t i = 0; i < std::size(kOperations); ++i) {
      // Emptied for each operation, so the comparison below proves exactly one call. For KlvSewing
      // and i = 3 the list must be just "enterKlvSewingMode while editing".
      calls.clear();
      EXPECT_TRUE(kOperations[i].run(*m)) << kOperations[i].name;
      EXPECT_EQ(calls, TCalls{std::string(c.calls[i]) + " while editing"})
          << kOperations[i].name << " of mode " << static_cast<int>(c.mode);
    }
  }
  EXPECT_TRUE(reports.empty());
}

// doStartMode is left out because its result does follow the controller, as the refused entry test
// shows.
TEST_F(SewingModes, TheOneLineOperationsAnswerTrueWhateverTheControllerAnswers) {
  // Replaces the recording default of the fixture, so these calls no longer appear in the list;
  // here only the answers count.
  ON_CALL(controller, doRegisterMainDriveForKLV()).WillByDefault(Return(false));
  ON_CALL(controller, doRevokeConditions()).WillByDefault(Return(false));
  ON_CALL(controller, doSetConditionsForKLVMode()).WillByDefault(Return(false));
  ON_CALL(controller, doUnregisterMainDrive()).WillByDefault(Return(false));
  const std::unique_ptr<SWC::CSwcMode> m = mode(EMode::KlvSewing);
  EXPECT_TRUE(m->doRegisterMainDrive());
  EXPECT_TRUE(m->doRevokeConditions());
  EXPECT_TRUE(m->doSetConditions());
  EXPECT_TRUE(m->doUnregisterMainDrive());
}

TEST_F(SewingModes, StoppingLeavesEditingForbidsTheBusAndExportsOnlyForEmbroidery) {
  struct CStopCase {
    std::int32_t runMode;
    bool exports;
  };
  // Each of the four modes is stopped for each of these six targets, 24 stops in all, and only the
  // embroidery target expects an export.
  constexpr CStopCase kTargets[] = {
      {SYMI::eEmbroidery, true},  {SYMI::eSetup, false},          {SYMI::eService, false},
      {SYMI::eSewing, false},     {SYMI::eProductionTest, false}, {SYMI::eLastRunMode, false},
  };
  constexpr EMode kModes[] = {EMode::Regular, EMode::ServiceBalanceAdjustment, EMode::KlvSewing, EMode::KlvFreeHand};
  for (EMode which : kModes) {
    for (const CStopCase& c : kTargets) {
      // The previous stop left editing, so it is entered again, and before the list is cleared, so
      // that nothing recorded on the way in is compared.
      edit();
      calls.clear();
      mode(which)->doStopMode(c.runMode);
      // Editing is left between the exit and the export.
      const TCalls expected =
          c.exports ? TCalls{"exitSewingMode while editing", "exportSewnStitches(false)", "setMsgBusAllowed(false)"}
                    : TCalls{"exitSewingMode while editing", "setMsgBusAllowed(false)"};
      EXPECT_EQ(calls, expected) << "run mode " << c.runMode << " mode " << static_cast<int>(which);
    }
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(SewingModes, ARefusedExitIsReportedAndTheStopGoesOn) {
  controllerAnswers = false;
  // Embroidery is the target with the longest sequence, so it shows that a refused exit skips
  // neither the export nor the closing of the bus.
  mode(EMode::KlvSewing)->doStopMode(SYMI::eEmbroidery);
  EXPECT_EQ(calls,
            (TCalls{"exitSewingMode while editing", "exportSewnStitches(false)", "setMsgBusAllowed(false)"}));
  // Stops the test here if no report came, as the lines below index the first one.
  ASSERT_EQ(reports.size(), 1U);
  // The base class's text is expected although a KLV mode is stopped; the trailing space is part
  // of the comparison.
  EXPECT_EQ(reports[0].first, "CSwcMode::doStopMode() failed ");
  EXPECT_EQ(reports[0].second, 1);
}

TEST_F(SewingModes, ARefusedEntryIsReportedOncePerEntryWithTheModesText) {
  struct CStartCase {
    EMode mode;
    const char* text;
  };
  constexpr CStartCase kModes[] = {
      {EMode::Regular, "CSwcMode::doStartMode() failed "},
      {EMode::ServiceBalanceAdjustment, "CSwcMode::doStartMode() failed "},
      {EMode::KlvSewing, "CSwcModeKlvSewing::doStartMode() failed "},
      {EMode::KlvFreeHand, "CSwcModeKlvFreeHandSewing::doStartMode() failed "},
  };
  controllerAnswers = false;
  for (const CStartCase& c : kModes) {
    reports.clear();
    const std::unique_ptr<SWC::CSwcMode> m = mode(c.mode);
    // Two starts on the same object: the second refusal must be reported again and not be
    // swallowed as a repeat, hence two reports per mode.
    EXPECT_FALSE(m->doStartMode());
    EXPECT_FALSE(m->doStartMode());
    ASSERT_EQ(reports.size(), 2U) << c.text;
    EXPECT_EQ(reports[0].first, c.text);
    EXPECT_EQ(reports[1].first, c.text);
    EXPECT_EQ(reports[0].second, 1);
  }
}

TEST_F(SewingModes, EveryOperationAssertsTheController) {
  struct CSourceCase {
    EMode mode;
    const char* source;  // of doStartMode
  };
  constexpr CSourceCase kModes[] = {
      {EMode::Regular, "swc/defaultconfig/cswcmode"},
      {EMode::ServiceBalanceAdjustment, "swc/defaultconfig/cswcmode"},
      {EMode::KlvSewing, "swc/defaultconfig/cswcmodeklvsewing"},
      {EMode::KlvFreeHand, "swc/defaultconfig/cswcmodeklvfreehandsewing"},
  };
  for (const CSourceCase& c : kModes) {
    // Calls makeMode directly because the fixture's mode() would pass the mock instead of null.
    const std::unique_ptr<SWC::CSwcMode> m = makeMode(c.mode, nullptr, &stitchManager);
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { m->doStartMode(); }), c.source);
    // Stopping and revoking assert in the base class's source for all four modes, while the source
    // for starting depends on the mode.
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { m->doStopMode(SYMI::eSetup); }), "swc/defaultconfig/cswcmode");
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { m->doRevokeConditions(); }), "swc/defaultconfig/cswcmode");
  }
  // Setting conditions is checked for the balance mode separately, as it asserts in that mode's
  // own source.
  const std::unique_ptr<SWC::CSwcMode> balance = makeMode(EMode::ServiceBalanceAdjustment, nullptr, &stitchManager);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { balance->doSetConditions(); }),
            "swc/defaultconfig/cswcmodeservicebalanceadjustmentsewing");
  // No call reached the processor either, so the assertion of a stop comes before any export.
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace swc_mode_test
