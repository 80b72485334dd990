// The module link's manager: its thread-owner values and the executor it
// owns from creation to termination, connected at initialisation.
#include "embroidery/emm/eby_module_mgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "emm_fixture.h"
#include "platform/oxf/virtual_clock.h"

namespace eby_module_mgr_test {
namespace {

using vyxtest::emm::CLoggedUart;
using vyxtest::emm::Texts;

class ModuleLinkManager : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The point manager is process-wide, and one left over from elsewhere would let the relations
    // resolve too early.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    manager_ = std::make_unique<EMM::CEbyModuleMGR>();
    manager_->registerWithThreadManager();
    // Runs the phases on the manager's own thread, as its owner would; the manager is registered
    // first.
    runner_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
  }
  void TearDown() override {
    // The ownership test has already terminated the manager when this runs, so doTerminate must
    // bear a second call.
    runner_->run([this] { manager_->doTerminate(); });
    runner_.reset();
    // The clock is drained while the manager still exists; only then is it deleted.
    oxf::VirtualClock::drain();
    manager_.reset();
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    ChannelRuntime::TearDown();
  }

  std::unique_ptr<EMM::CEbyModuleMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> runner_;
  // Registered by its address, so it is a member and outlasts the test body: the termination in
  // TearDown can still reach it.
  CLoggedUart uart;
};

TEST_F(ModuleLinkManager, IsTheThreadOwnerEMMOfPriorityTwenty) {
  EXPECT_STREQ(manager_->getName(), "EMM");
  EXPECT_EQ(manager_->getDefaultPriority(), 20U);
}

TEST_F(ModuleLinkManager, ResolvesOnlyWithAnIOPointManager) {
  // Starts as true, so the first expectation shows that the manager really answered false.
  bool resolved = true;
  runner_->run([&] { resolved = manager_->doResolveRelations(); });
  EXPECT_FALSE(resolved);
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  // The configuration is read only if the relations resolve, so true stands for both answers.
  runner_->run([&] { resolved = manager_->doResolveRelations() && manager_->doReadConfiguration(); });
  EXPECT_TRUE(resolved);
}

TEST_F(ModuleLinkManager, OwnsAConnectedExecutorFromInitialisationToTermination) {
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  // Registered before the initialisation, which looks the point up by this name.
  IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
  EXPECT_EQ(manager_->getExecutor(), nullptr);
  vyxtest::CPhaseRecorder phase;
  runner_->run([&] {
    manager_->doCreateSubSystem();
    manager_->doInitialize(phase.token());
  });
  ASSERT_NE(manager_->getExecutor(), nullptr);
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(phase.fatal, 0);
  EXPECT_TRUE(manager_->getExecutor()->getDevice().hasPoint());
  // The link holds the point's lock while connected; termination gives it back, as the last check
  // shows.
  EXPECT_TRUE(uart.peer.isLocked());
  runner_->run([this] { manager_->doTerminate(); });
  EXPECT_EQ(manager_->getExecutor(), nullptr);
  EXPECT_FALSE(uart.peer.isLocked());
}

TEST_F(ModuleLinkManager, AMissingPointFailsTheInitialisation) {
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  vyxtest::CPhaseRecorder phase;
  runner_->run([&] {
    manager_->doCreateSubSystem();
    manager_->doInitialize(phase.token());
  });
  // The failure is reported through the token as fatal, and the executor still exists afterwards,
  // only without a point.
  EXPECT_EQ(phase.fatal, 1);
  EXPECT_FALSE(manager_->getExecutor()->getDevice().hasPoint());
}

}  // namespace
}  // namespace eby_module_mgr_test
