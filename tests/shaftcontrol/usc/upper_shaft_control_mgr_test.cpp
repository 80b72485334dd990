// The manager of the one upper shaft control: made for a thread, handed only
// to that thread, released only by it, and one at a time.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shaftcontrol/usc/upper_shaft_control_emc.h"
#include "shaftcontrol/usc/upper_shaft_control_klv.h"
#include "shaftcontrol/usc/upper_shaft_control_pigmo.h"
#include "shaftcontrol/usc/upper_shaft_control_swc.h"
#include "usc_fixture.h"

namespace upper_shaft_control_mgr_test {
namespace {

// Adds nothing to the shared fixture but the suite's name: the manager, create(), both threads and
// the onControl() and onTester() helpers come from there.
class UpperShaftControlManager : public usctest::UpperShaftControlRuntime {};

// One call on one of two threads, T (the control thread) or U (the tester).
struct SStep {
  // Compared as text in the loop below. A name outside these three would run no call and leave the
  // answer false, so a step that expects false would still pass.
  const char* call;  // "create", "get" or "release"
  // Read by create alone. Steps that get or release write 0 as a filler.
  std::int32_t type;
  char thread;
  bool answer;  // a control (or true) rather than null (or false)
};

struct SCase {
  const char* what;
  // A row with fewer than four steps leaves the others value-initialised, with a null call. The
  // count keeps the loop away from them, since building a std::string from null is undefined.
  std::array<SStep, 4> steps;
  int count;
};

constexpr std::array<SCase, 8> kCases{{
    {"a second create fails and the sewing control stays",
     {{{"create", 0, 'T', true}, {"create", 1, 'T', false}, {"get", 0, 'T', true}}}, 3},
    {"an unknown type makes nothing, a later create succeeds",
     {{{"create", 4, 'T', false}, {"get", 0, 'T', false}, {"create", 0, 'T', true}}}, 3},
    {"another thread neither gets nor releases the control",
     {{{"create", 0, 'T', true}, {"get", 0, 'U', false}, {"release", 0, 'U', false}, {"get", 0, 'T', true}}}, 4},
    {"a release twice: true, then false",
     {{{"create", 0, 'T', true}, {"release", 0, 'T', true}, {"release", 0, 'T', false}}}, 3},
    {"after a release another thread makes its own control",
     {{{"create", 0, 'T', true}, {"release", 0, 'T', true}, {"create", 0, 'U', true}, {"get", 0, 'T', false}}}, 4},
    {"a release without a control answers false",
     {{{"release", 0, 'T', false}, {"get", 0, 'T', false}}}, 2},
    {"a negative type makes nothing",
     {{{"create", -1, 'T', false}, {"get", 0, 'T', false}, {"create", 3, 'T', true}}}, 3},
}};

TEST_F(UpperShaftControlManager, CreatesGetsAndReleasesByThreadAndType) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < c.count; ++i) {
      const SStep& step = c.steps[static_cast<std::size_t>(i)];
      SCOPED_TRACE(std::string(step.call) + " step " + std::to_string(i));
      bool answer = false;
      // The answer is captured by reference and compared right after the hand-over, so onControl()
      // and onTester() have to finish the job before they return.
      auto call = [&](oxf::OMThread* thread) {
        const std::string name = step.call;
        if (name == "create") answer = manager.createControl(step.type, thread) != nullptr;
        if (name == "get") answer = manager.getControl(thread) != nullptr;
        if (name == "release") answer = manager.releaseControl(thread);
      };
      // The job runs on the same thread whose pointer it passes, so a step by U is foreign both as
      // caller and as argument.
      if (step.thread == 'T') {
        onControl([&] { call(controlThread()); });
      } else {
        onTester([&] { call(testerThread()); });
      }
      EXPECT_EQ(answer, step.answer);
    }
    // Each case starts without a control.
    onControl([&] { (void)manager.releaseControl(controlThread()); });
    // Either thread may own the control at this point: the row that ends with U's own control
    // leaves it to this line. The thread that owns nothing gets false, which is dropped.
    onTester([&] { (void)manager.releaseControl(testerThread()); });
  }
}

TEST_F(UpperShaftControlManager, TheControlIsTheSewingVariantBoundToItsThread) {
  USCI::IUpperShaftControl* made = create();
  ASSERT_NE(made, nullptr);
  auto* sewing = dynamic_cast<USC::CUpperShaftControlSWC*>(made);
  ASSERT_NE(sewing, nullptr);
  // The control is a reactive and a message receiver at once, and the two bindings are read
  // separately: one being right says nothing about the other.
  EXPECT_EQ(sewing->getReactiveThread(), controlThread());
  EXPECT_EQ(sewing->CMsgMSSSetReceiver::getThread(), controlThread()) << "its receivers deliver there";
}

TEST_F(UpperShaftControlManager, EachTypeMakesItsVariantBoundToTheThread) {
  // Local to this test, where it hides the table's row type of the same name.
  struct SCase {
    std::int32_t type;
    // Gives the control as its reactive base, or null when it is another variant. The lambdas
    // spell out this return type so that four different pointer types convert to one.
    std::function<oxf::OMReactive*(USCI::IUpperShaftControl*)> variant;
  };
  const std::vector<SCase> cases{
      {0, [](USCI::IUpperShaftControl* c) -> oxf::OMReactive* { return dynamic_cast<USC::CUpperShaftControlSWC*>(c); }},
      {1, [](USCI::IUpperShaftControl* c) -> oxf::OMReactive* { return dynamic_cast<USC::CUpperShaftControlEMC*>(c); }},
      {2, [](USCI::IUpperShaftControl* c) -> oxf::OMReactive* { return dynamic_cast<USC::CUpperShaftControlKLV*>(c); }},
      {3,
       [](USCI::IUpperShaftControl* c) -> oxf::OMReactive* { return dynamic_cast<USC::CUpperShaftControlPigmo*>(c); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    USCI::IUpperShaftControl* made = create(c.type);
    ASSERT_NE(made, nullptr);
    oxf::OMReactive* variant = c.variant(made);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->getReactiveThread(), controlThread());
    EXPECT_EQ(control().CMsgMSSSetReceiver::getThread(), controlThread());
    // Without this release the next round's create would answer null, as in the first row of the
    // table.
    onControl([this] { (void)manager.releaseControl(controlThread()); });
  }
}

TEST_F(UpperShaftControlManager, AReleasedControlTellsTheFootControlItIsGone) {
  ASSERT_NE(create(), nullptr);
  bool released = false;
  onControl([&] { released = manager.releaseControl(controlThread()); });
  EXPECT_TRUE(released);
  // The lamps change first, then the answer goes out, then the run set is ignored. Notes from
  // making the control are absent because create() was called without the second argument that
  // keeps them.
  EXPECT_EQ(log(), (usctest::Lines{"led 3 1", "led 4 0", "led 5 0", "MSS 5", "ignore USC_Default"}));
}

}  // namespace
}  // namespace upper_shaft_control_mgr_test
