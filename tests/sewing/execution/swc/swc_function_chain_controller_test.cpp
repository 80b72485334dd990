#include "sewing/execution/swc/swc_function_chain_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/execution_journal_support.h"
#include "support/sewing_controller_mock.h"
#include "support/system_runtime.h"

namespace {

constexpr const char* kDisableFailed = "could NOT disable \"FunctionChainSecuring\"";

// The chains' requests read from the journal, the "SWC" trace lines at Info.
class SwcFunctionChainController : public ::testing::Test {
 protected:
  void SetUp() override { SWC::traceSource().setLevel(TCSI::eTraceInfo); }
  void TearDown() override { SWC::traceSource().resetLevel(); }

  vyxtest::CExecutionJournalScope journal;
  vyxtest::CLineCapture traces;
  SWC::CSwcFunctionChainController chains{nullptr};
};

TEST_F(SwcFunctionChainController, OwnsOneChainOfEachKindForTheController) {
  ASSERT_NE(chains.getSecuring(), nullptr);
  ASSERT_NE(chains.getFootControllerBackKick(), nullptr);
  EXPECT_EQ(chains.getOperations(), nullptr);
}

TEST_F(SwcFunctionChainController, StartsBothChainsAlwaysAndAnswersWhetherBothStarted) {
  struct SCase {
    bool securing;
    bool backKick;
    bool started;
  };
  constexpr SCase kCases[] = {
      {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const SCase& c : kCases) {
    journal.forgetLines();
    journal.answer("CSwcFunctionChainSecuring::startBehavior", c.securing);
    journal.answer("CSwcFunctionChainFootControllerBackKick::startBehavior", c.backKick);
    EXPECT_EQ(chains.startFunctionChains(), c.started);
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{
                                   "CSwcFunctionChainSecuring::startBehavior()",
                                   "CSwcFunctionChainFootControllerBackKick::startBehavior()"}))
        << "the back kick starts even when securing did not";
  }
}

TEST_F(SwcFunctionChainController, PassesStopsAndReleasesToBothChainsSecuringFirst) {
  chains.notifyMachineStopped();
  chains.notifyStopPositionReached();
  chains.stopSewingWorkerAndChains();
  EXPECT_EQ(
      journal.lines(),
      (std::vector<std::string>{
          "CSwcFunctionChainSecuring::receiveEvSwcFunctionChainMachineStopped()",
          "CSwcFunctionChainFootControllerBackKick::"
          "receiveEvSwcFunctionChainFootControllerBackKickMachineStopped()",
          "CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached()",
          "CSwcFunctionChainFootControllerBackKick::"
          "receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached()",
          "CSwcFunctionChainSecuring::stopSewingWorkerAndChains()"}));
}

TEST_F(SwcFunctionChainController, CancellingWithoutARegistryCancelsBothAndReportsTheFailedDisable) {
  chains.cancelFunctionChains();
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{
                "CSwcFunctionChainFootControllerBackKick::"
                "receiveEvSwcCancelFunctionChainFootControllerBackKick()",
                "CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()"}));
  EXPECT_TRUE(traces.has(std::string("SWC/Info/Default> ") + kDisableFailed));
}

TEST_F(SwcFunctionChainController, CancellingUnbindsTheSecuringOperationAndReportsOnlyARefusal) {
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  SWC::CSwcOperations operations(&controller);
  chains.setOperations(&operations);
  const std::string failed = std::string("SWC/Info/Default> ") + kDisableFailed;

  chains.cancelFunctionChains();  // bound since the registry was made
  EXPECT_FALSE(traces.has(failed));
  chains.cancelFunctionChains();  // nothing left to unbind
  EXPECT_TRUE(traces.has(failed));
  EXPECT_EQ(journal.lines("CSwcFunctionChainSecuring::receiveEvSwcCancel").size(), 2U);
  EXPECT_EQ(journal.lines("CSwcFunctionChainFootControllerBackKick::receiveEvSwcCancel").size(),
            2U);
}

}  // namespace
