// The module's raw exchanges against a module played by the test: what is
// asked of the link, how the first reply is judged, the time-out (1 ms when
// the script names none) and replies after the end.
#include "embroidery/emmcmd/module_data_cmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "embroidery/emmcmd/emmcmd_registration.h"
#include "embroidery/emmcmdans/module_fixture.h"
#include "module_cmds_fixture.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "support/trace_capture.h"

namespace module_data_cmds_test {
namespace {

using namespace EMMCmd;
using Texts = std::vector<std::string>;

// The log in link takes down what the commands ask of the module, each request as the sent bytes
// in hex, a slash and a number, such as "56 /3". It is made and released through onModule, between
// the base's set-up and its tear-down.
class ModuleDataCommands : public vyxtest::emmcmd::ModuleCmdRuns {
 protected:
  void SetUp() override {
    ModuleCmdRuns::SetUp();
    onModule([this] { link = std::make_unique<vyxtest::module::CSendLog>(); });
  }
  void TearDown() override {
    // Timers a test leaves behind run out while the log still exists, so nothing they set off
    // meets a link that is already gone.
    oxf::VirtualClock::drain();
    onModule([this] { link.reset(); });
    ModuleCmdRuns::TearDown();
  }
  std::unique_ptr<vyxtest::module::CSendLog> link;
};

struct SDataCase {
  const char* label;
  bool acknowledge;
  std::string response;              // the expected answer of the response command
  // An empty string is not the same as none: an empty reply is judged and fails at 0 ms, whereas
  // silence fails when the time-out ends at 250 ms.
  std::optional<std::string> reply;  // none: the module stays silent
  // 56 is the letter V in hex. The number after the slash follows the length of the expected
  // answer: 3 for "V15", 0 for an empty one, and 1 for every acknowledge command.
  std::string request;
  std::string outcome;
};

// The two commands judge differently. A response has to equal the expected answer in full, so "V1"
// and "V150" both fail against "V15", while an acknowledgement is decided by its first byte, so 06
// followed by "OK" still succeeds.
TEST_F(ModuleDataCommands, TheFirstReplyIsJudgedAgainstTheExpectedAnswer) {
  const std::vector<SDataCase> cases = {
      {"response: equal", false, "V15", "V15", "56 /3", "successful@0"},
      {"response: one byte different", false, "V15", "V16", "56 /3", "failed@0"},
      {"response: shorter", false, "V15", "V1", "56 /3", "failed@0"},
      {"response: longer", false, "V15", "V150", "56 /3", "failed@0"},
      {"response: silent", false, "V15", std::nullopt, "56 /3", "failed@250"},
      {"response: an empty expected answer asks for nothing", false, "", std::nullopt, "56 /0", "failed@250"},
      {"acknowledge: 06", true, "", std::string("\x06"), "56 /1", "successful@0"},
      {"acknowledge: 06 with a tail", true, "", std::string("\x06OK"), "56 /1", "successful@0"},
      {"acknowledge: 15", true, "", std::string("\x15"), "56 /1", "failed@0"},
      {"acknowledge: another byte", true, "", std::string("V"), "56 /1", "failed@0"},
      {"acknowledge: empty", true, "", std::string(), "56 /1", "failed@0"},
      {"acknowledge: silent", true, "", std::nullopt, "56 /1", "failed@250"},
  };
  for (const SDataCase& c : cases) {
    SCOPED_TRACE(c.label);
    CModuleDataCmd* command = nullptr;
    if (c.acknowledge) {
      command = &make<CCmdEMMSendDataWaitAcknowledge>();
    } else {
      auto& response = make<CCmdEMMSendDataWaitResponse>();
      response.Response = c.response;
      command = &response;
    }
    command->DataToSend = "V";
    command->TimeoutMs = 250;
    begin(*command);
    EXPECT_EQ(link->log.take(), Texts{c.request});
    if (c.reply) {
      reply(*c.reply);
    } else {
      // The time-out is closed in from both sides: at 240 ms the command must still run, and the
      // last 10 ms bring it to exactly 250.
      oxf::VirtualClock::advance(240);
      EXPECT_EQ(ended(), "running") << "10 ms before";
      oxf::VirtualClock::advance(10);
    }
    EXPECT_EQ(ended(), c.outcome);
    EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 0U) << "detached at the end";
    // A reply after the end changes nothing.
    reply(c.acknowledge ? std::string("\x06") : c.response);
    // The late reply is the one that would have meant success, so a command still listening would
    // turn its failure into a success here.
    EXPECT_EQ(ended(), c.outcome);
  }
}

// "PB20OX" differs from the expected answer in its last byte and ends the command at once; the
// correct reply that follows comes too late to rescue it.
TEST_F(ModuleDataCommands, OnlyTheFirstReplyCountsAndAnAbortDetaches) {
  auto& command = make<CCmdEMMSendDataWaitResponse>();
  command.DataToSend = "PB20";
  command.Response = "PB20OE";
  command.TimeoutMs = 100;
  begin(command);
  reply("PB20OX");
  reply("PB20OE");
  EXPECT_EQ(ended(), "failed@0");
  // The same object runs again. The outcome checked at the end is "running" and no longer
  // "failed@0", so a second begin starts with a clean record.
  begin(command);
  abortOnSession(command);
  EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 0U);
  reply("PB20OE");
  // This is the whole time-out of 100 ms. An aborted command reports no end at all, neither
  // through the matching reply nor through its timer.
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(ended(), "running");
}

// Neither script sets TimeoutMs, so both commands fall back to their own default, and with a
// silent module each has to fail.
TEST_F(ModuleDataCommands, AScriptWithoutATimeOutWaitsOneMillisecond) {
  CMDI::registerCommands();
  EMMCmd::registerCommands();
  using vyxtest::quoted;
  using vyxtest::value;
  for (const vyxtest::CXmlCommand& command :
       {vyxtest::CXmlCommand{"CCmdEMMSendDataWaitAcknowledge", value("DataToSend", quoted("4"))},
        vyxtest::CXmlCommand{"CCmdEMMSendDataWaitResponse",
                             value("DataToSend", quoted("V")) + value("Response", quoted("V15"))}}) {
    SCOPED_TRACE(command.type);
    vyxtest::CExecuterRecorder outcome;
    // The second script starts 10 ms later on the same virtual clock, so the end is measured from
    // this moment and not from zero.
    const std::uint64_t began = oxf::VirtualClock::nowMs();
    start(vyxtest::script({command}), outcome);
    EXPECT_EQ(link->log.take().size(), 1U);
    // 1 ms fires on the framework's next tick.
    oxf::VirtualClock::advance(10);
    EXPECT_EQ(vyxtest::outcomeSince(outcome, began), "failed@10");
  }
}

}  // namespace
}  // namespace module_data_cmds_test
