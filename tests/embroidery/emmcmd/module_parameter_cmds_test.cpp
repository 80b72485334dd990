// The module's EEPROM commands against a recording module-parameter list:
// the names they refuse, the request and its pending mark, the published
// value that ends the wait whoever publishes it, the time-out and an abort;
// and the hoop-type command with its request object and variable.
#include "embroidery/emmcmd/module_parameter_cmds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_hoop.h"
#include "module_cmds_fixture.h"
#include "parameters/pari/param_ids.h"
#include "support/trace_capture.h"

namespace module_parameter_cmds_test {
namespace {

using namespace EMMCmd;
using Texts = std::vector<std::string>;

// Notes what the list is asked to send.
class CRecordingList final : public IModuleEepromParameters {
 public:
  // The note keeps only the first id byte, as a decimal number, and then the length, so the
  // parameter made with 65 and length 1 reads "read 65 /1". An empty id would make at(0) throw.
  void sendReadRequest(const std::string& idBytes, std::uint32_t length) override {
    requests.add("read " + std::to_string(static_cast<unsigned char>(idBytes.at(0))) + " /" + std::to_string(length));
  }
  void sendWriteRequest(const std::string& idBytes, std::int32_t value) override {
    requests.add("write " + std::to_string(static_cast<unsigned char>(idBytes.at(0))) + " " + std::to_string(value));
  }
  vyxtest::CStringLog requests;
};

// Fixture that puts a recording list in place of the module-parameter list for each test. It works
// on the list through onModule, while the test body reads the notes and the pending mark directly.
class ModuleParameterCommands : public vyxtest::emmcmd::ModuleCmdRuns {
 protected:
  void SetUp() override {
    ModuleCmdRuns::SetUp();
    onModule([this] {
      list = new CRecordingList();
      // This is the one parameter the list knows. EBY_MODULE_SERIAL_NUMBER passes the catalogue
      // but is missing here, which gives the table its second kind of refusal.
      list->addParameter("EBY_MODULE_CORRECTION_OFFSET_X", new CEepromParameter(65, "long", 1));
      IModuleEepromParameters::setInstance(list);
    });
  }
  // The order mirrors SetUp: pending work is drained while the list still exists, then the list
  // goes, and the base fixture is torn down last because onModule still needs it.
  void TearDown() override {
    oxf::VirtualClock::drain();
    onModule([] { IModuleEepromParameters::destroyInstance(); });
    // The hoop-type test registers a hoop that is local to its body, so the registration is
    // dropped here and does not carry over into the next test.
    EBYI::IEbyHoop::resetInstance();
    ModuleCmdRuns::TearDown();
  }
  // A plain pointer to the installed list. A test that destroys the instance has to assign a new
  // list here before it uses the pointer again.
  CRecordingList* list = nullptr;
};

// ---------------------------------------------------------------- EEPROM parameters

struct SEepromCase {
  const char* label;
  bool write;
  const char* name;
  // What is published after the request: the id and whether with a value.
  std::optional<std::int32_t> publishedId;
  // Read only when publishedId is set; false would publish the id with a null value pointer.
  bool withValue;
  // Zero means the outcome is due at once. Otherwise the command must still run 10 ms before this
  // time and have ended when it is reached.
  std::uint32_t waitMs;
  // Empty when the command is refused before anything is sent; the loop derives from this whether
  // a pending mark is expected.
  Texts requests;
  std::string outcome;
  std::string line = {};
};

TEST_F(ModuleParameterCommands, TheEepromCommandsEndByAPublishedValueOfTheirIdOrTheirTimeOut) {
  const std::int32_t offsetX = PARI::EBY_MODULE_CORRECTION_OFFSET_X;
  const std::vector<SEepromCase> cases = {
      {"read: unknown to the catalogue", false, "NO_SUCH_PARAMETER", std::nullopt, false, 0, {}, "failed@0",
       "Invalid ParamName: NO_SUCH_PARAMETER"},
      {"write: unknown to the catalogue", true, "NO_SUCH_PARAMETER", std::nullopt, false, 0, {}, "failed@0",
       "Invalid ParamName: NO_SUCH_PARAMETER"},
      {"read: not in the list", false, "EBY_MODULE_SERIAL_NUMBER", std::nullopt, false, 0, {}, "failed@0",
       "EBY_MODULE_SERIAL_NUMBER is not in module-parameter list"},
      {"write: not in the list", true, "EBY_MODULE_SERIAL_NUMBER", std::nullopt, false, 0, {}, "failed@0",
       "EBY_MODULE_SERIAL_NUMBER is not in module-parameter list"},
      {"read: answered", false, "EBY_MODULE_CORRECTION_OFFSET_X", offsetX, true, 0, {"read 65 /1"}, "successful@0"},
      {"write: answered", true, "EBY_MODULE_CORRECTION_OFFSET_X", offsetX, true, 0, {"write 65 -7"},
       "successful@0"},
      {"read: another id is no answer", false, "EBY_MODULE_CORRECTION_OFFSET_X", PARI::EBY_MODULE_CORRECTION_OFFSET_Y,
       true, 500, {"read 65 /1"}, "failed@500"},
      {"write: silent", true, "EBY_MODULE_CORRECTION_OFFSET_X", std::nullopt, false, 500, {"write 65 -7"},
       "failed@500"},
  };
  for (const SEepromCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh capture for each row, so the counts of exactly one or zero error lines cannot
    // include lines of an earlier row.
    vyxtest::CTraceCapture trace;
    CModuleEepromCmd* command = nullptr;
    if (c.write) {
      auto& set = make<CCmdEMMSetEepromParameter>();
      set.ParamValue = -7;
      command = &set;
    } else {
      command = &make<CCmdEMMGetEepromParameter>();
    }
    command->ParamName = c.name;
    begin(*command);
    EXPECT_EQ(list->requests.take(), c.requests);
    const bool sent = !c.requests.empty();
    // The rfind call at position 0 is a "starts with" test. A row ending "failed@500" does not
    // start with "failed@0", so the request must be pending here, while a refused name leaves no
    // mark.
    EXPECT_EQ(list->isRequestPending(), sent && c.outcome.rfind("failed@0", 0) != 0) << "pending while it waits";
    if (c.publishedId) {
      // The 3 is arbitrary: the write row sends -7 and still succeeds with it, so it is the id
      // that ends the wait and not a matching value.
      const PARI::CVariant value(std::int32_t{3});
      publish(*c.publishedId, c.withValue ? &value : nullptr);
    }
    if (c.waitMs > 0) {
      oxf::VirtualClock::advance(c.waitMs - 10);
      EXPECT_EQ(ended(), "running") << "10 ms before";
      oxf::VirtualClock::advance(10);
    }
    EXPECT_EQ(ended(), c.outcome);
    EXPECT_FALSE(list->isRequestPending());
    // An awaited id of -1 is the idle state, expected after success, refusal and time-out alike.
    EXPECT_EQ(command->getAwaitedParamId(), -1);
    if (!c.line.empty()) {
      EXPECT_EQ(trace.count(c.line, TCSI::eTraceError), 1U);
    }
    // Both texts are counted together and at any trace level, so a refused name yields one line in
    // total and the other rows, time-outs included, yield neither.
    EXPECT_EQ(trace.count("Invalid ParamName") + trace.count("is not in module-parameter list"),
              c.line.empty() ? 0U : 1U);
    // A later value of the id reaches it no more.
    const PARI::CVariant late(std::int32_t{4});
    // If the command were still attached, this value would end it a second time and change the
    // recorded outcome.
    publish(offsetX, &late);
    EXPECT_EQ(ended(), c.outcome);
  }
}

TEST_F(ModuleParameterCommands, AnAbortEndsTheWaitSoALateValueChangesNothing) {
  auto& command = make<CCmdEMMGetEepromParameter>();
  command.ParamName = "EBY_MODULE_CORRECTION_OFFSET_X";
  begin(command);
  ASSERT_TRUE(list->isRequestPending());
  abortOnSession(command);
  EXPECT_FALSE(list->isRequestPending());
  EXPECT_EQ(command.getAwaitedParamId(), -1);
  const PARI::CVariant value(std::int32_t{3});
  publish(PARI::EBY_MODULE_CORRECTION_OFFSET_X, &value);
  // Passing the whole time-out shows that the abort also stopped the timer. The record stays at
  // "running" because an abort notes no end of its own.
  oxf::VirtualClock::advance(CModuleEepromCmd::kTimeoutMs);
  EXPECT_EQ(ended(), "running");
  // The next run waits afresh.
  begin(command);
  // The clock has moved on by kTimeoutMs, yet the outcome is "@0", because begin sets a new mark
  // and times count from it.
  publish(PARI::EBY_MODULE_CORRECTION_OFFSET_X, &value);
  EXPECT_EQ(ended(), "successful@0");
}

TEST_F(ModuleParameterCommands, WithoutAModuleParameterListTheEepromCommandsFailWithOneErrorLine) {
  onModule([] { IModuleEepromParameters::destroyInstance(); });
  vyxtest::CTraceCapture trace;
  auto& command = make<CCmdEMMSetEepromParameter>();
  command.ParamName = "EBY_MODULE_CORRECTION_OFFSET_X";
  begin(command);
  EXPECT_EQ(ended(), "failed@0");
  EXPECT_EQ(trace.count(CModuleEepromCmd::kNoList, TCSI::eTraceError), 1U);
  // A new list is installed so that the member no longer points to the destroyed one and TearDown
  // again finds an instance to destroy.
  onModule([this] {
    list = new CRecordingList();
    IModuleEepromParameters::setInstance(list);
  });
}

// ---------------------------------------------------------------- hoop type

struct SHoopTypeCase {
  const char* label;
  bool hoop;
  // One entry for each reply that the test sends; an empty list means that the module stays
  // silent.
  std::vector<EMoveResult> replyResults;
  std::uint32_t waitMs;
  std::string outcome;
  double variable;  // NaN: not written
};

TEST_F(ModuleParameterCommands, TheHoopTypeIsWrittenWhenTheModuleHasAnswered) {
  // NaN can mark "not written" because it is no hoop type; it must be tested with isnan, since NaN
  // never compares equal to itself.
  const double none = std::nan("");
  const std::vector<SHoopTypeCase> cases = {
      {"answered, a hoop object", true, {eDone}, 0, "successful@0", 13},
      {"answered in two replies", true, {eAcknowledged, eDone}, 0, "successful@0", 13},
      {"answered, no hoop object", false, {eDone}, 0, "successful@0", none},
      {"refused", true, {eFailed}, 0, "failed@0", none},
      {"silent", true, {}, 250, "failed@250", none},
      {"a first reply and no more", true, {eAcknowledged}, 250, "failed@250", none},
  };
  vyxtest::emmcmd::CSquareHoop typed;
  for (const SHoopTypeCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The registration is cleared first, otherwise the hoop of the previous row would serve the
    // row that has none.
    EBYI::IEbyHoop::resetInstance();
    if (c.hoop) EBYI::IEbyHoop::setInstance(&typed);
    // The starting value -1 differs from every expected type, so an untouched variable can be told
    // from one that was written.
    setVariable("Hoop", -1);
    auto& command = make<CCmdEMMGetAndSetHoopType>();
    command.HoopType = "Hoop";
    command.TimeoutMs = 250;
    script.replyResults.clear();
    begin(command);
    EXPECT_EQ(script.calls.take(), Texts{"hoop type"});
    for (const EMoveResult r : c.replyResults) {
      // The result is queued before the reply that calls for it. By the rows, eAcknowledged keeps
      // the command waiting, eDone ends it well and eFailed ends it as failed. The byte 0x0D is
      // 13, the type the rows expect.
      script.replyResults.push_back(r);
      reply("\x0D");
    }
    if (c.waitMs > 0) {
      oxf::VirtualClock::advance(c.waitMs - 10);
      EXPECT_EQ(ended(), "running") << "10 ms before";
      oxf::VirtualClock::advance(10);
    }
    EXPECT_EQ(ended(), c.outcome);
    if (std::isnan(c.variable)) {
      EXPECT_EQ(variable("Hoop"), -1);
    } else {
      EXPECT_EQ(variable("Hoop"), c.variable);
    }
    // A count of 2 would mean that the finished command is still attached and could react to the
    // replies of the next row.
    EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 1U) << "only the list listens after the end";
    (void)script.calls.take();
  }
}

TEST_F(ModuleParameterCommands, TheHoopTypeCommandWithoutACreatorFailsAndAnAbortDetachesIt) {
  auto& command = make<CCmdEMMGetAndSetHoopType>();
  command.HoopType = "Hoop";
  command.TimeoutMs = 100;
  begin(command);
  abortOnSession(command);
  EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 1U);
  // A successful result is queued on purpose: a command still listening after the abort would now
  // end as successful instead of staying at "running".
  script.replyResults = {eDone};
  reply("\x0D");
  EXPECT_EQ(ended(), "running");
  IModuleCmdCreator::destroyInstance();
  vyxtest::CTraceCapture trace;
  begin(command);
  EXPECT_EQ(ended(), "failed@0");
  EXPECT_EQ(trace.count(CModuleScriptCmd::kNoCreator, TCSI::eTraceError), 1U);
  // A creator on the same script object is put back, so the base fixture is torn down in the state
  // it set up.
  IModuleCmdCreator::setInstance(new vyxtest::emmcmd::CFakeCreator(script));
}

}  // namespace
}  // namespace module_parameter_cmds_test
