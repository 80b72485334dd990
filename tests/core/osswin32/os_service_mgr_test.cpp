/*
 * Tests the Linux side of the OS services: time arithmetic, version text, and a manager that reads
 * the clock and names threads. The arithmetic and the text are plain functions, given chosen
 * counters, frequencies and strings, so their results are exact. The fixture installs a real
 * manager for each of its tests and uninstalls it afterwards, since only one may be installed at a
 * time. Its tests go through the instance or the free functions, and check order and ranges where
 * the clock decides the value.
 */
#include "core/osswin32/os_service_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <unistd.h>

#include "core/osswin32/global_allocation.h"
#include "platform/os/os_thread.h"

namespace os_service_mgr_test {
namespace {

TEST(OsTime, SubtractionIsExactAndCarriesTheSign) {
  struct Case {
    OSSI::timeValue from;
    OSSI::timeValue to;
    OSSI::timeValue result;
  };
  // A timeValue lists microseconds first, so {999'999, 5} is 5.999999 s. The result is to minus
  // from, with both parts carrying the sign: from 10 s to 7.5 s is -2.5 s, held as -500,000 µs and
  // -2 s.
  constexpr std::array<Case, 5> cases{{
      {{999'999, 5}, {0, 6}, {1, 0}},
      {{0, 6}, {999'999, 5}, {-1, 0}},
      {{0, 10}, {500'000, 7}, {-500'000, -2}},
      {{250'000, 1}, {750'000, 3}, {500'000, 2}},
      {{999'999, 2'000'000'000}, {0, 2'000'000'001}, {1, 0}},
  }};
  for (const Case& c : cases) {
    const OSSI::timeValue r = OSSWin32::subtractTimeValues(c.from, c.to);
    EXPECT_EQ(r.sec, c.result.sec) << c.from.sec << "." << c.from.usec;
    EXPECT_EQ(r.usec, c.result.usec) << c.from.sec << "." << c.from.usec;
  }
}

TEST(OsTime, StampDifferenceSurvivesHugeCounterValues) {
  struct Case {
    std::uint64_t frequency;
    OSSI::TTimeStamp from;
    std::int32_t expectedUs;
  };
  // Stamps times 1,000,000 do not fit in 64 bits here.
  constexpr std::array<Case, 3> cases{{
      {3'579'545, OSSI::TTimeStamp{1} << 60, 1'000'000},
      {1'000'000, OSSI::TTimeStamp{1} << 62, 1'000'000},
      {10'000'000, 123'456'789'012'345'678, 1'000'000},
  }};
  for (const Case& c : cases) {
    // Adding one frequency's worth of ticks is exactly one second, so the answer is 1,000,000 µs
    // whatever the start, and its negative when the stamps are swapped.
    const auto to = c.from + static_cast<OSSI::TTimeStamp>(c.frequency);
    EXPECT_EQ(OSSWin32::timeStampDiffUs(c.from, to, c.frequency), c.expectedUs) << c.frequency;
    EXPECT_EQ(OSSWin32::timeStampDiffUs(to, c.from, c.frequency), -c.expectedUs) << c.frequency;
  }
}

// Each stamp's microseconds are stamp × 1,000,000 / frequency, truncated
// toward zero, whatever the counter's frequency and the stamps' size or sign.
TEST(OsTime, StampDifferenceIsTheDifferenceOfEachStampsWholeMicroseconds) {
  const auto us = [](OSSI::TTimeStamp stamp, std::uint64_t frequency) {
    // The reference is computed in 128 bits because 2^62 × 1,000,000 overflows 64. Integer
    // division truncates toward zero, so -999 ticks at 1 GHz give 0, not -1.
    return static_cast<__int128>(stamp) * 1'000'000 / static_cast<__int128>(frequency);
  };
  const OSSI::TTimeStamp stamps[] = {0, 1, 999, 1'000, 1'001, 123'456'789, -1, -999, -1'000, -1'001, -123'456'789,
                                     OSSI::TTimeStamp{1} << 62, -(OSSI::TTimeStamp{1} << 62)};
  for (const std::uint64_t frequency : {1'000'000ULL, 2'000'000ULL, 1'000'000'000ULL, 3'579'545ULL, 1ULL}) {
    for (const OSSI::TTimeStamp from : stamps) {
      for (const OSSI::TTimeStamp to : stamps) {
        // At low frequencies the difference is far beyond 32 bits; the expected value is its low
        // 32 bits, taken as unsigned and then read as signed.
        const auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(us(to, frequency) - us(from, frequency)));
        EXPECT_EQ(OSSWin32::timeStampDiffUs(from, to, frequency), expected)
            << frequency << ": " << static_cast<std::int64_t>(from) << " to " << static_cast<std::int64_t>(to);
      }
    }
  }
}

TEST(OsTime, StampDifferenceTruncatesEachStampToWholeMicroseconds) {
  // 3 ticks of a 2 MHz counter are 1.5 µs; stamps 1 and 4 are 0 and 2 µs.
  EXPECT_EQ(OSSWin32::timeStampDiffUs(1, 4, 2'000'000), 2);
}

TEST(OsTime, CurrentTimeKeepsMicrosecondsBelowOneSecondAfterLongRuns) {
  constexpr std::uint64_t frequency = 3'579'545;
  const OSSI::TTimeStamp counter = 5000 * static_cast<OSSI::TTimeStamp>(frequency) + frequency / 2;
  const OSSI::timeValue value = OSSWin32::timeValueOfCounter(counter, frequency);
  EXPECT_EQ(value.sec, 5000);
  EXPECT_EQ(value.usec, 499'999);  // 1,789,772 ticks are 499,999.86 µs
  EXPECT_LT(value.usec, 1'000'000);
}

TEST(OsVersion, TextComesFromTheKernelRelease) {
  // The minor number is padded to two digits, so 6.1 reads 6.01; the third number becomes the
  // build, and the text after it is dropped.
  EXPECT_EQ(OSSWin32::osVersionText("6.1.0-18-amd64"), "Linux 6.01 Build 0");
  EXPECT_EQ(OSSWin32::osVersionText("5.15.167"), "Linux 5.15 Build 167");
  // Text without a leading number and a null pointer both give zeros in the same format.
  EXPECT_EQ(OSSWin32::osVersionText("garbage"), "Linux 0.00 Build 0");
  EXPECT_EQ(OSSWin32::osVersionText(nullptr), "Linux 0.00 Build 0");
}

class COsServiceMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR); }
  void TearDown() override { OSSI::IOSServiceMGR::uninstall(); }
  OSSI::IOSServiceMGR& manager() { return *OSSI::IOSServiceMGR::instance(); }
};

TEST_F(COsServiceMgrTest, AnswersItsNameAndTheRunningSystem) {
  EXPECT_EQ(manager().getName(), "???");
  EXPECT_EQ(manager().getOSVersion().rfind("Linux ", 0), 0u);
}

TEST_F(COsServiceMgrTest, MemoryUsageIsTheLimitAndTheGlobalExcess) {
  std::uint32_t limit = 0;
  // Starts at 1 so that a usage left unwritten would be noticed when the excess is 0.
  std::uint32_t usage = 1;
  manager().getMemoryUsage(limit, usage);
  EXPECT_EQ(limit, 46'000'000u);
  EXPECT_EQ(usage, OSSWin32::getMemoryExcess());
}

TEST_F(COsServiceMgrTest, TimeStampsAdvanceWithTheClock) {
  OSSI::TTimeStamp first = 0;
  OSSI::TTimeStamp second = 0;
  ASSERT_NE(OSSI::ossGetTimeStamp(first), 0);
  ASSERT_NE(OSSI::ossGetTimeStamp(second), 0);
  // Zero is allowed, since both readings can fall within the same microsecond.
  EXPECT_GE(OSSI::ossGetTimeStampDiff(first, second), 0);
  OSSI::timeValue now;
  EXPECT_EQ(&OSSI::ossGetTime(now), &now);
  EXPECT_GE(now.usec, 0);
  EXPECT_LT(now.usec, 1'000'000);
  OSSI::timeValue later;
  OSSI::ossGetTime(later);
  OSSI::timeValue elapsed;
  // The earlier time goes first, because the result is the second argument minus the first.
  OSSI::ossSubtractTime(now, later, elapsed);
  EXPECT_GE(elapsed.sec, 0);
  EXPECT_GE(elapsed.usec, 0);
}

TEST_F(COsServiceMgrTest, NamesTheCallingThread) {
  std::string seen;
  // A short-lived thread names itself, so the thread running the tests keeps its own name. The
  // join comes before seen is read.
  std::thread([&] {
    manager().setThreadName(osl::currentOsThreadId(), "CallingThread");
    seen = osl::currentThreadName();
  }).join();
  EXPECT_EQ(seen, "CallingThread");
}

TEST_F(COsServiceMgrTest, NamesAnotherThreadOfTheProcessCutToFifteen) {
  std::promise<std::uint32_t> id;
  std::promise<void> named;
  std::string seen;
  std::thread other([&] {
    id.set_value(osl::currentOsThreadId());
    // Keeps the thread alive until it has been named: its id must belong to a running thread, and
    // it must read its name only after the change.
    named.get_future().wait();
    seen = osl::currentThreadName();
  });
  manager().setThreadName(id.get_future().get(), "ThreadOwner_With_A_Long_Name");
  named.set_value();
  other.join();
  // Linux limits a thread name to 16 bytes including the terminating zero, which leaves 15
  // characters.
  EXPECT_EQ(seen, "ThreadOwner_Wit");
}

TEST_F(COsServiceMgrTest, TheProcessKeepsItsProgramNameWhateverItsFirstThreadIsCalled) {
  const auto processName = [] {
    // On Linux this file gives the name of the process's first thread, which is also what process
    // listings show, so renaming that thread would rename the program.
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
  };
  const std::string before = processName();
  // The first thread's id equals the process id on Linux. The name is then tried from the calling
  // thread and from a second one, as naming oneself and naming another thread may take different
  // paths.
  const auto first = static_cast<std::uint32_t>(::getpid());
  manager().setThreadName(first, "NotTheProgram");
  std::thread([&] { manager().setThreadName(first, "NotTheProgram"); }).join();
  EXPECT_EQ(processName(), before);
}

TEST_F(COsServiceMgrTest, NamingAThreadThatDoesNotExistChangesNothing) {
  const std::string before = osl::currentThreadName();
  manager().setThreadName(0xFFFFFFF0u, "Nobody");
  // Here the thread exists but the name is null; the call must leave the current name alone.
  manager().setThreadName(osl::currentOsThreadId(), nullptr);
  EXPECT_EQ(osl::currentThreadName(), before);
}

}  // namespace
}  // namespace os_service_mgr_test
