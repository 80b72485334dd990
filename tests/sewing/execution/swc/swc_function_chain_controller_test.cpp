// The function-chain controller over the two real chains: starting both,
// cancelling both and unbinding the securing operation, and passing the
// drive's stop and the released stops to the chains, securing first.
#include "sewing/execution/swc/swc_function_chain_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/swc_function_chain_fixture.h"

namespace swc_function_chain_controller_test {
namespace {

using TLines = std::vector<std::string>;

constexpr const char* kDisableFailed = "SWC/Info/Default> could NOT disable \"FunctionChainSecuring\"";
// Head of the line that a chain traces for each request it receives; requests() selects by it and
// cuts it off.
constexpr const char* kRequest = "SWC/Info/Processing>  /-/ ";

// Adds a controller with two chains of its own to the fixture. The inherited `securing` and
// `backKick` are never started here, so the request lines come from the chains inside `chains`.
class SwcFunctionChainController : public swcchaintest::SwcFunctionChains {
 protected:
  void SetUp() override {
    SwcFunctionChains::SetUp();
    // The base set-up must come first, as it creates the runner and the securing chain whose
    // thread is used. The object is made, and later destroyed, on that same thread.
    onSwc([&] { chains = std::make_unique<SWC::CSwcFunctionChainController>(&controller, swcThread()); });
  }
  void TearDown() override {
    // Has to precede the base TearDown, which destroys the mock that the chains point to and the
    // runner that this job needs.
    onSwc([&] { chains.reset(); });
    SwcFunctionChains::TearDown();
  }
  oxf::OMThread* swcThread() { return securing->getReactiveThread(); }
  // The request lines traced so far, without their head.
  TLines requests() {
    // "SWC/Info/Processing>  /-/ A::b()" gives "A::b()"; lines with another head, such as state
    // entries and transitions, are left out.
    TLines out;
    for (const std::string& l : chainLines()) {
      if (l.rfind(kRequest, 0) == 0) out.push_back(l.substr(std::string(kRequest).size()));
    }
    return out;
  }

  std::unique_ptr<SWC::CSwcFunctionChainController> chains;
};

TEST_F(SwcFunctionChainController, OwnsOneChainOfEachKindBoundToTheControllersThread) {
  ASSERT_NE(chains->getSecuring(), nullptr);
  ASSERT_NE(chains->getFootControllerBackKick(), nullptr);
  EXPECT_EQ(chains->getSecuring()->getReactiveThread(), swcThread());
  EXPECT_EQ(chains->getFootControllerBackKick()->getReactiveThread(), swcThread());
  EXPECT_EQ(chains->getSecuring()->getItsISewingController(), &controller);
  EXPECT_EQ(chains->getOperations(), nullptr);
}

TEST_F(SwcFunctionChainController, StartsBothChainsAlwaysAndAnswersWhetherBothStarted) {
  // Starts with the opposite of the expected answer, so a job that did not run would fail the
  // check.
  bool started = false;
  onSwc([&] { started = chains->startFunctionChains(); });
  EXPECT_TRUE(started);
  EXPECT_TRUE(chains->getSecuring()->isInIdle());
  EXPECT_TRUE(chains->getFootControllerBackKick()->isInIdle());
}

TEST_F(SwcFunctionChainController, AStartThatFailsIsTracedAndTheOtherChainStillStarts) {
  // Starting the securing chain beforehand makes its second start fail, which provokes a failure
  // in one chain only.
  onSwc([&] { ASSERT_TRUE(chains->getSecuring()->startBehavior()); });
  lines.clear();
  bool started = true;
  onSwc([&] { started = chains->startFunctionChains(); });
  EXPECT_FALSE(started);
  EXPECT_TRUE(lines.has("SWC/FatalError/Default>  CSwcFunctionChainSecuring::startBehavior() failed !!!"));
  EXPECT_TRUE(chains->getFootControllerBackKick()->isInIdle()) << "the back kick started all the same";

  lines.clear();
  // By now both chains run, so the back kick fails in turn and its own trace line can be checked.
  onSwc([&] { started = chains->startFunctionChains(); });
  EXPECT_FALSE(started);
  EXPECT_TRUE(lines.has("SWC/FatalError/Default>  CSwcFunctionChainFootControllerBackKick::startBehavior() failed !!!"));
}

TEST_F(SwcFunctionChainController, CancellingWithoutARegistryCancelsBothAndReportsTheFailedDisable) {
  onSwc([&] { chains->startFunctionChains(); });
  lines.clear();
  onSwc([&] { chains->cancelFunctionChains(); });
  // Cancelling goes to the back kick first and then to securing, the reverse of the order for
  // stops. Both requests are traced although the chains are idle.
  EXPECT_EQ(requests(), (TLines{"CSwcFunctionChainFootControllerBackKick::"
                                "receiveEvSwcCancelFunctionChainFootControllerBackKick()",
                                "CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()"}));
  EXPECT_TRUE(lines.has(kDisableFailed));
}

TEST_F(SwcFunctionChainController, CancellingUnbindsTheSecuringOperationAndReportsOnlyARefusal) {
  SWC::CSwcOperations operations(&controller);
  chains->setOperations(&operations);
  onSwc([&] { chains->startFunctionChains(); });
  lines.clear();
  // The same call is made twice: the first finds the operation bound and removes it silently, the
  // second finds nothing and reports the failed disable.
  onSwc([&] { chains->cancelFunctionChains(); });  // bound since the registry was made
  EXPECT_FALSE(lines.has(kDisableFailed));
  onSwc([&] { chains->cancelFunctionChains(); });  // nothing left to unbind
  EXPECT_TRUE(lines.has(kDisableFailed));
}

TEST_F(SwcFunctionChainController, CancellingStopsAWorkingSecuringChain) {
  // The link is stored under pattern 2, the index that the prime passes. The assertion on
  // runningSWCPart makes sure that the cancel meets a working chain, since an idle one would pass
  // the final check anyway.
  link(PARI::SEW_INSERT_SECURING_STITCHES, 2, false);
  onSwc([&] { chains->startFunctionChains(); });
  onSwc([&] { chains->getSecuring()->receiveEvSWCPrimeFunctionChain(2); });
  onSwc([&] { chains->getSecuring()->receiveEvSwcStartFunctionChainSecuring(-1); });
  ASSERT_TRUE(chains->getSecuring()->isInRunningSWCPart());
  onSwc([&] { chains->cancelFunctionChains(); });
  EXPECT_TRUE(chains->getSecuring()->isInIdle());
}

TEST_F(SwcFunctionChainController, PassesStopsAndReleasesToBothChainsSecuringFirst) {
  onSwc([&] { chains->startFunctionChains(); });
  lines.clear();
  onSwc([&] {
    chains->notifyMachineStopped();
    chains->notifyStopPositionReached();
    chains->stopSewingWorkerAndChains();
  });
  // Two notifications to two chains make four lines, securing first within each pair.
  // stopSewingWorkerAndChains() is part of the job and adds no request line.
  EXPECT_EQ(requests(),
            (TLines{"CSwcFunctionChainSecuring::receivEevSwcFunctionChainMachineStopped()",
                    "CSwcFunctionChainFootControllerBackKick::receivEevSwcFunctionChainMachineStopped()",
                    "CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached()",
                    "CSwcFunctionChainFootControllerBackKick::"
                    "receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached()"}));
  EXPECT_TRUE(chains->getSecuring()->isInIdle());
  // The chains were idle, so the stops led to no call on the sewing controller or the processor
  // that the mocks note.
  EXPECT_TRUE(calls.take().empty());
}

}  // namespace
}  // namespace swc_function_chain_controller_test
