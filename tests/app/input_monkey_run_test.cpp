// The running machine under a monkey: seeded random input at full speed,
// touches and window events straight into the screen's input without
// waiting for the machine, panel keys, knob turns and run mode requests. The
// machine takes what it has room for and drops or holds back the rest: it
// stays up, never reaches its fatal state, no pool runs dry, no queue
// overflows, the memory it takes stays bounded, and it still changes mode
// and ends in order afterwards.
#include <gtest/gtest.h>
#if defined(VYX_SANITIZED)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "knob_hand.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_display.h"
#include "sewing_screen_run.h"
#include "system/symi/run_modes.h"

namespace input_monkey_run_test {
namespace {

// The bytes the process's heap holds now. The sanitizers' allocator says it
// without the freed blocks it keeps in quarantine, which the resident set
// would count.
std::size_t heapBytes() {
#if defined(VYX_SANITIZED)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

class InputMonkey : public apptest::CSewingScreenRun {
 protected:
  // A press and a release (or a move) at the screen point, handed to the
  // screen's input without letting the machine come to rest.
  void flick(peg::PegDisplayEvent::Kind kind, int x, int y) {
    peg::PegDisplayEvent event;
    event.kind = kind;
    event.point = onDisplay(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    screen_->inject(event);
  }
  void text(std::int32_t character) {
    peg::PegDisplayEvent event;
    event.kind = peg::PegDisplayEvent::eText;
    event.value = character;
    screen_->inject(event);
  }
  // Lines of the run that must never be there.
  std::vector<std::string> faults() {
    std::vector<std::string> found;
    for (const std::string& line : capture_->lines()) {
      for (const char* sign : {"Fatal Error", "Memory Pool empty", "is FULL", "Assertion failed", "is Full"}) {
        if (line.find(sign) != std::string::npos) found.push_back(line);
      }
    }
    return found;
  }
  // The screen's input, looked up once the screen is shown: the monkey
  // feeds it while the window thread is busy.
  peg::PegHeadlessDisplay* screen_ = nullptr;
  // The run's last lines, to show what led to a fault.
  std::string lastLines() {
    const std::vector<std::string> lines = capture_->lines();
    std::string text;
    for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
  }
};

TEST_F(InputMonkey, SeededRandomInputAtFullSpeedLeavesTheMachineUpAndItsMemoryBounded) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  letPeriodsPass(2);
  screen_ = display();
  ASSERT_NE(screen_, nullptr);
  constexpr std::uint32_t kSeed = 20261230;
  constexpr int kRounds = 120;
  std::mt19937 random(kSeed);
  const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  // The start key, the help, the securing chain, the advice, the editor and
  // the tutorial: with the motor running, the fabric feed is sent a feed a
  // stitch while its thread is kept from running by the input.
  constexpr int kKeys[] = {5, 1, 7, 508, 509, 800};
  constexpr std::int32_t kModes[][2] = {{SYMI::eSewing, SYMI::eSubModeDefault},
                                        {SYMI::eEmbroidery, SYMI::eSubModeDefault},
                                        {SYMI::eSewing, SYMI::eSubModeDefault}};
  std::size_t heapAfterFirstRounds = 0;
  {
    // Off the knobs before the system ends.
    apptest::CKnobHand hand;
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
      // A burst of touches and window events, more than the pointing states'
      // pool holds, without a pause: the window thread itself hands them to
      // the screen's input, and finds them all at once when it waits for
      // input again.
      window_->run([&] {
        const int burst = 20 + pick(60);
        for (int i = 0; i < burst; ++i) {
          const int x = pick(apptest::CSewingScreenRun::kMachineWidth);
          const int y = pick(apptest::CSewingScreenRun::kMachineHeight);
          switch (pick(4)) {
            case 0:
              flick(peg::PegDisplayEvent::ePointerMove, x, y);
              break;
            case 1:
              text('0' + pick(10));
              break;
            default:
              flick(peg::PegDisplayEvent::eButtonDown, x, y);
              flick(peg::PegDisplayEvent::eButtonUp, x, y);
          }
        }
      });
      switch (pick(6)) {
        case 0:
          pressKey(kKeys[pick(static_cast<int>(std::size(kKeys)))]);
          break;
        case 1: {
          const auto& mode = kModes[pick(static_cast<int>(std::size(kModes)))];
          requestMode(mode[0], mode[1]);
          break;
        }
        default:
          for (int turns = pick(8); turns >= 0; --turns) hand.turn(1 + pick(2), pick(25) - 12);
      }
      oxf::VirtualClock::advance(static_cast<std::uint32_t>(pick(3) * 100));
      ASSERT_EQ(faults(), std::vector<std::string>{}) << lastLines();
      if (round == kRounds / 4) heapAfterFirstRounds = heapBytes();
    }
  }
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(faults(), std::vector<std::string>{});
  // What the rounds allocate comes back: over the last three quarters of
  // the run the heap grows by less than what a round's input would leave
  // behind if it were kept.
  constexpr std::size_t kGrowthBytes = 4 * 1024 * 1024;
  const std::size_t heapAtTheEnd = heapBytes();
  EXPECT_LT(heapAtTheEnd > heapAfterFirstRounds ? heapAtTheEnd - heapAfterFirstRounds : 0, kGrowthBytes);
  // The machine still changes its mode on request, there and back.
  for (const std::int32_t mode : {SYMI::eEmbroidery, SYMI::eSewing}) {
    requestMode(mode, SYMI::eSubModeDefault);
    EXPECT_TRUE(passUntil(5000, [mode] { return systemMode().first == mode; })) << "run mode " << mode;
  }
  EXPECT_EQ(faults(), std::vector<std::string>{});
  expectAnOrderlyEnd();
}

}  // namespace
}  // namespace input_monkey_run_test
