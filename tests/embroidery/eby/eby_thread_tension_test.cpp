// The embroidery thread tension: the formula on every change request in
// Idle, the raise for the first stitches after embroidery has started and
// its restore, and the tension set at the entry of the embroidery run
// modes.
#include "embroidery/eby/eby_thread_tension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "embroidery/eby/eby_fixture.h"
#include "support/phase_recorder.h"

namespace eby_thread_tension_test {
namespace {

using Floats = std::vector<float>;

// The formula as the controller computes it, on the parameters' floats.
float formula(float tension, float offset, float factor) {
  return static_cast<float>((static_cast<double>(tension) + offset) * factor);
}

class ThreadTension : public vyxtest::eby::EbyRuntime {
 protected:
  void SetUp() override {
    EbyRuntime::SetUp();
    runner->run([&] {
      tension = std::make_unique<EBY::CEbyThreadTension>(runner->getReactiveThread());
      tension->initialize(phase.token());
    });
  }
  void tearDownEby() override { tension.reset(); }

  // The configuration of the raise, as "EBY_ThreadTension" holds it.
  void configure(bool enable, double factor, std::int32_t stitches, double bound = 0.8) {
    runner->run([&] {
      tension->EnableModification = enable;
      tension->ModificationFactor = factor;
      tension->StitchesWithModifiedTension = stitches;
      tension->MaxThreadTension = bound;
    });
  }
  // Tension 0.4, offset 0.1, direction factor 0.9 as their owner publishes
  // them; threadless stitching off.
  void publishTheExample() {
    publishFloat(PARI::EBY_THREAD_TENSION, 0.4F);
    publishFloat(PARI::EBY_THREAD_TENSION_OFFSET, 0.1F);
    publishFloat(PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR, 0.9F);
    publishBool(PARI::VYX_THREADLESS_STITCHING, false);
  }
  std::string state() {
    std::string name;
    runner->run([&] { name = tension->getActiveLeafName(); });
    return name;
  }

  vyxtest::CPhaseRecorder phase;
  std::unique_ptr<EBY::CEbyThreadTension> tension;
};

TEST_F(ThreadTension, StartsInIdleAndReleasesTheToken) {
  EXPECT_EQ(state(), "CEbyThreadTension_Idle");
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(phase.fatal, 0);
}

TEST_F(ThreadTension, AChangeRequestInIdleSendsTheBoundedFormula) {
  publishTheExample();
  // The request's value is used at once: the owner's publication may lag.
  requestFloat(PARI::EBY_THREAD_TENSION, 0.5F);
  requestFloat(PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR, 2.0F);
  EXPECT_EQ(takeRequests(), (Floats{formula(0.5F, 0.1F, 0.9F), 0.8F}));
}

// The raise and its restore, as one table of the configurations and the
// messages that follow the increase request.
TEST_F(ThreadTension, TheRaiseAndItsRestore) {
  enum class EStep { eStatus, eMovingStatus, eDriveStopped, eDriveStarted, eRequest497 };
  struct SCase {
    const char* name;
    bool enable;
    double factor;
    std::int32_t stitches;
    std::vector<EStep> steps;
    Floats sent;
    const char* endState;
  };
  using S = EStep;
  const float restored = formula(0.4F, 0.1F, 0.9F);
  const SCase cases[] = {
      {"five standing statuses restore", true, 1.5, 5, {S::eStatus, S::eStatus, S::eStatus, S::eStatus, S::eStatus},
       {0.75F, restored}, "CEbyThreadTension_Idle"},
      {"four are not enough", true, 1.5, 5, {S::eStatus, S::eStatus, S::eStatus, S::eStatus}, {0.75F},
       "CEbyThreadTension_EbyStarted"},
      {"moving statuses are not counted", true, 1.5, 2, {S::eMovingStatus, S::eMovingStatus, S::eStatus}, {0.75F},
       "CEbyThreadTension_EbyStarted"},
      {"factor 2.0 meets the bound", true, 2.0, 5, {}, {0.8F}, "CEbyThreadTension_EbyStarted"},
      {"no stitches: the first status restores", true, 1.5, 0, {S::eStatus}, {0.75F, restored},
       "CEbyThreadTension_Idle"},
      {"negative stitches: the first status restores", true, 1.5, -3, {S::eStatus}, {0.75F, restored},
       "CEbyThreadTension_Idle"},
      {"the drive stopping restores at once", true, 1.5, 5, {S::eDriveStarted, S::eDriveStopped}, {0.75F, restored},
       "CEbyThreadTension_Idle"},
      {"the raise not allowed changes nothing", false, 1.5, 5, {S::eStatus, S::eDriveStopped}, {},
       "CEbyThreadTension_Idle"},
      {"497 changed while raised waits for the restore", true, 1.5, 1, {S::eRequest497, S::eStatus},
       {0.75F, formula(0.4F, 0.1F, 0.5F)}, "CEbyThreadTension_Idle"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    PARI::detail::forgetLastParameterValues();
    publishTheExample();
    configure(c.enable, c.factor, c.stitches);
    (void)takeRequests();
    increase();
    for (const EStep step : c.steps) {
      switch (step) {
        case S::eStatus: status(0, 0, 0); break;
        case S::eMovingStatus: status(1, 0, 0); break;
        case S::eDriveStopped: driveState(0); break;
        case S::eDriveStarted: driveState(1); break;
        case S::eRequest497:
          requestFloat(PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR, 0.3F);
          // The owner publishes another value than the one asked for.
          publishFloat(PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR, 0.5F);
          break;
      }
    }
    EXPECT_EQ(takeRequests(), c.sent);
    EXPECT_EQ(state(), c.endState);
    // Back in Idle the statuses are not heard any more.
    driveState(0);
    status(0, 0, 0);
    (void)takeRequests();
    EXPECT_EQ(state(), "CEbyThreadTension_Idle");
  }
}

TEST_F(ThreadTension, ThreadlessStitchingUnsetOrOnIgnoresTheIncrease) {
  configure(true, 1.5, 5);
  publishFloat(PARI::EBY_THREAD_TENSION, 0.4F);
  publishFloat(PARI::EBY_THREAD_TENSION_OFFSET, 0.1F);
  increase();
  EXPECT_EQ(state(), "CEbyThreadTension_Idle") << "never published";
  publishBool(PARI::VYX_THREADLESS_STITCHING, true);
  increase();
  EXPECT_EQ(state(), "CEbyThreadTension_Idle") << "published on";
  EXPECT_EQ(takeRequests(), Floats{});
  publishBool(PARI::VYX_THREADLESS_STITCHING, false);
  increase();
  EXPECT_EQ(state(), "CEbyThreadTension_EbyStarted");
  // A second increase while raised is dropped.
  increase();
  EXPECT_EQ(takeRequests(), Floats{0.75F});
}

TEST_F(ThreadTension, TheEmbroideryModesSetTheUnboundedSum) {
  struct SCase {
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
    bool sets;
  };
  const SCase cases[] = {
      {SYMI::eEmbroidery, 0, true},  {SYMI::eService, 129, true}, {SYMI::eService, 130, true},
      {SYMI::eService, 0, false},    {SYMI::eSewing, 0, false},   {SYMI::eProductionTest, 0, false},
      {SYMI::eEmbroidery, 130, false},
  };
  publishFloat(PARI::EBY_THREAD_TENSION, 1.0F);
  publishFloat(PARI::EBY_THREAD_TENSION_OFFSET, 0.2F);
  publishFloat(PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR, 0.5F);
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.runMode << "/" << c.subMode);
    runner->run([&] { tension->onEnterRunMode(c.runMode, c.subMode); });
    EXPECT_EQ(takeRequests(), c.sets ? Floats{1.2F} : Floats{});
  }
}

TEST_F(ThreadTension, WithoutTheOffsetNothingIsSentAtTheModeEntry) {
  publishFloat(PARI::EBY_THREAD_TENSION, 1.0F);
  runner->run([&] { tension->onEnterRunMode(SYMI::eEmbroidery, 0); });
  EXPECT_EQ(takeRequests(), Floats{});
}

}  // namespace
}  // namespace eby_thread_tension_test
