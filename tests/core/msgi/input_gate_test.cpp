// The way in of outside input: the reserve a pool keeps (one more than its
// low-water mark), what fits and what is dropped, the reserve a release may
// take, and one line for each burst of drops.
#include "core/msgi/input_gate.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/trace_capture.h"

namespace input_gate_test {
namespace {

TEST(InputGate, APoolKeepsOneMoreThanItsLowWaterMark) {
  struct SCase {
    std::int32_t capacity;
    std::int32_t reserve;
  };
  constexpr std::array<SCase, 5> kCases{{{8, 3}, {16, 5}, {36, 9}, {100, 21}, {500, 101}}};
  for (const SCase& c : kCases) {
    EXPECT_EQ(MSGI::CInputGate::reserveFor(c.capacity), c.reserve) << c.capacity;
    MMU::CUntypedMemPool pool(static_cast<std::uint16_t>(c.capacity), 8, "input_gate_test");
    EXPECT_EQ(MSGI::CInputGate::reserveFor(c.capacity) - 1, pool.getLowWaterMark()) << c.capacity;
  }
}

using InputGateBursts = vyxtest::ChannelRuntime;

TEST_F(InputGateBursts, InputFitsWhileThePoolKeepsItsReserveAndEachBurstOfDropsWritesOneLine) {
  vyxtest::CTraceCapture trace;
  MMU::CUntypedMemPool pool(16, 8, "CTestInput");
  MSGI::CInputGate gate("test inputs", pool);
  ASSERT_EQ(gate.getReserve(), 5);
  std::vector<void*> taken;
  while (pool.getFreeCount() > gate.getReserve() + 1) taken.push_back(pool.allocate());
  EXPECT_TRUE(gate.hasRoom(1));
  EXPECT_FALSE(gate.hasRoom(2)) << "two would take from the reserve";
  EXPECT_TRUE(gate.hasRoom(2, MSGI::CInputGate::eUseReserve));
  EXPECT_FALSE(gate.admit(2));
  EXPECT_FALSE(gate.admit(3));
  gate.drop();
  EXPECT_EQ(gate.getDrops().getDroppedCount(), 3u);
  EXPECT_EQ(gate.getDrops().getBurstCount(), 1u);
  EXPECT_EQ(trace.count("test inputs dropped: they come faster than the machine takes them (no room in CTestInput)",
                        TCSI::eTraceWarning),
            1u);
  EXPECT_TRUE(gate.admit(1)) << "the burst ends";
  EXPECT_FALSE(gate.admit(2));
  EXPECT_EQ(gate.getDrops().getBurstCount(), 2u) << "a new burst, a new line";
  EXPECT_EQ(trace.count("test inputs dropped", TCSI::eTraceWarning), 2u);
  for (void* block : taken) pool.free(block);
}

}  // namespace
}  // namespace input_gate_test
