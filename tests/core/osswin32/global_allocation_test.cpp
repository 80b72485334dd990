/*
 * Checks the byte accounting behind global new and delete at two levels. The first tests drive a
 * counter object of their own with exact sizes, to pin down when the excess changes and when the
 * callback fires. The others allocate for real and compare the process-wide count before and
 * after, because that count also includes memory that other code holds.
 */
#include "core/osswin32/global_allocation.h"
#include "core/osswin32/os_service_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace global_allocation_test {
namespace {

// Keeps the compiler from eliding a new/delete pair it can see whole.
void* volatile gEscape = nullptr;

struct CCall {
  std::uint32_t limit;
  std::uint32_t usage;
};
// The callback captures nothing, so it reaches the fixture's list, and the counter to re-enter,
// through these two pointers.
std::vector<CCall>* gCalls = nullptr;
OSSWin32::CAllocationCounter* gReentered = nullptr;

class CAllocationCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = &calls_;
    counter_.setCallback([](std::uint32_t limit, std::uint32_t usage) {
      gCalls->push_back({limit, usage});
      // Counts one more byte from inside the callback, as a callback that allocates would.
      if (gReentered != nullptr) gReentered->countAllocation(1);
    });
  }
  void TearDown() override {
    // The pointers refer to members of this fixture or to its counter, which are gone once the
    // test ends.
    gCalls = nullptr;
    gReentered = nullptr;
  }
  OSSWin32::CAllocationCounter counter_;
  std::vector<CCall> calls_;
};

TEST_F(CAllocationCounterTest, ExcessFollowsTheCountAboveTheBaseOnly) {
  struct Step {
    bool allocate;
    std::uint32_t size;
    std::uint32_t inUse;
    std::uint32_t excess;
  };
  constexpr std::array<Step, 6> steps{{
      {true, 9'000'000, 9'000'000, 0},
      {true, 1'000'001, 10'000'001, 1},
      {false, 2, 9'999'999, 1},    // falling back keeps the last excess
      {true, 1, 10'000'000, 1},    // exactly the base is not above it
      {true, 500, 10'000'500, 500},
      {false, 400, 10'000'100, 100},  // a release above the base updates it
  }};
  for (const Step& step : steps) {
    if (step.allocate) {
      counter_.countAllocation(step.size);
    } else {
      counter_.countRelease(step.size);
    }
    EXPECT_EQ(counter_.getBytesInUse(), step.inUse);
    EXPECT_EQ(counter_.getExcess(), step.excess);
  }
  // The largest excess here is 500, far below the 44,000,000 at which calls begin.
  EXPECT_TRUE(calls_.empty());
}

TEST_F(CAllocationCounterTest, EveryAllocationAboveTheWarningCallsTheCallback) {
  counter_.countAllocation(54'000'000);  // excess exactly 44,000,000: not above
  EXPECT_TRUE(calls_.empty());
  // The excess runs 44,000,001, then 44,000,011, down to 44,000,006 by the release, then
  // 44,000,010. The limit handed over is a separate figure, 46,000,000.
  counter_.countAllocation(1);
  counter_.countAllocation(10);
  counter_.countRelease(5);  // releases never call
  counter_.countAllocation(4);
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].limit, 46'000'000u);
  EXPECT_EQ(calls_[0].usage, 44'000'001u);
  EXPECT_EQ(calls_[1].usage, 44'000'011u);
  EXPECT_EQ(calls_[2].usage, 44'000'010u);
}

TEST_F(CAllocationCounterTest, AnAllocationInsideTheCallbackDoesNotCallItAgain) {
  gReentered = &counter_;
  // The callback's own byte makes 54,000,002, the next allocation 54,000,003 and its callback
  // 54,000,004. The nested bytes are counted although they trigger no further call.
  counter_.countAllocation(54'000'001);
  counter_.countAllocation(1);
  EXPECT_EQ(calls_.size(), 2u);
  EXPECT_EQ(counter_.getBytesInUse(), 54'000'004u);
}

TEST_F(CAllocationCounterTest, WithoutCallbackNothingIsCalled) {
  counter_.setCallback(nullptr);
  counter_.countAllocation(60'000'000);
  EXPECT_TRUE(calls_.empty());
  // The excess is kept up even when nobody is told: 60,000,000 less the base of 10,000,000.
  EXPECT_EQ(counter_.getExcess(), 50'000'000u);
}

TEST(GlobalAllocation, NewAndDeleteAreCounted) {
  const std::uint32_t before = OSSWin32::getBytesInUse();
  auto* block = new std::array<char, 1000>;
  gEscape = block;
  EXPECT_EQ(OSSWin32::getBytesInUse() - before, 1000u);
  delete block;
  EXPECT_EQ(OSSWin32::getBytesInUse(), before);
}

TEST(GlobalAllocation, EveryFormOfNewIsCounted) {
  // An alignment of 64 is above what plain new guarantees on common 64-bit platforms, so new CWide
  // goes through the aligned forms of operator new.
  struct alignas(64) CWide {
    char bytes[192];
  };
  const std::uint32_t before = OSSWin32::getBytesInUse();
  auto* array = new int[10];
  auto* quiet = new (std::nothrow) char[7];
  auto* wide = new CWide;
  auto* wideArray = new CWide[2];
  void* aligned = ::operator new(40, std::align_val_t{256});
  gEscape = array;
  gEscape = quiet;
  gEscape = wideArray;
  // Only requested sizes count, without padding or bookkeeping: ten ints are 40 bytes and two
  // CWide are 384.
  EXPECT_EQ(OSSWin32::getBytesInUse() - before, 40u + 7u + 192u + 384u + 40u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wideArray) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 256, 0u);
  delete[] array;
  delete[] quiet;
  delete wide;
  delete[] wideArray;
  ::operator delete(aligned, std::align_val_t{256});
  EXPECT_EQ(OSSWin32::getBytesInUse(), before);
}

TEST(GlobalAllocation, BlocksAreZeroFilledAlignedAndKnowTheirSize) {
  // Size 0 is included because operator new must still return a usable, non-null pointer for it,
  // whose recorded size is 0.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{4096},
                           std::size_t{100'000}}) {
    auto* block = static_cast<unsigned char*>(::operator new(size));
    EXPECT_EQ(OSSWin32::getBlockSize(block), size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < size; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0u) << size;
    ::operator delete(block);
  }
}

TEST(GlobalAllocation, ReleasingNullChangesNothing) {
  const std::uint32_t before = OSSWin32::getBytesInUse();
  ::operator delete(nullptr);
  delete[] static_cast<char*>(nullptr);
  EXPECT_EQ(OSSWin32::getBytesInUse(), before);
}

TEST(GlobalAllocation, StandardContainersGoThroughIt) {
  const std::uint32_t before = OSSWin32::getBytesInUse();
  {
    std::vector<std::uint64_t> values(1000);
    gEscape = values.data();
    // A lower bound, as a container may allocate more than its 1000 elements of 8 bytes. The inner
    // scope destroys the vector before the final comparison.
    EXPECT_GE(OSSWin32::getBytesInUse() - before, 8000u);
  }
  EXPECT_EQ(OSSWin32::getBytesInUse(), before);
}

}  // namespace
}  // namespace global_allocation_test
