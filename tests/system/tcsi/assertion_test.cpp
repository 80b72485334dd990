/*
 * Checks where a failed assertion goes: to the installed sink if there is one, and then to the end
 * of the process unless the sink throws. CAssertionCatcher installs itself as the sink and leaves
 * the failing call with a CAssertionReport, which the tests catch. The sink is shared by the whole
 * process, so a test that sets one puts the former one back; the death tests need not, since their
 * statements run in a child process.
 */
#include "system/tcsi/assertion.h"

#include <gtest/gtest.h>

#include "platform/os/os_thread.h"
#include "support/assertion_catcher.h"

namespace assertion_test {
namespace {

// Records what it was told and lets `assertionFailed` go on.
class CRecordingSink final : public TCSI::IAssertionSink {
 public:
  void onAssertionFailed(std::uint32_t osThreadId, const char* sourcePath,
                         std::int32_t line) override {
    threadId = osThreadId;
    path = sourcePath;
    this->line = line;
    ++calls;
  }
  std::uint32_t threadId = 0;
  std::string path;
  std::int32_t line = 0;
  int calls = 0;
};

TEST(Assertion, SinkHearsSourceAndLine) {
  vyxtest::CAssertionCatcher catcher;
  try {
    TCSI::assertionFailed("mmu/defaultconfig/cpagedpool", 117);
    FAIL() << "assertionFailed returned";
  } catch (const vyxtest::CAssertionReport& report) {
    EXPECT_EQ(report.sourcePath, "mmu/defaultconfig/cpagedpool");
    EXPECT_EQ(report.line, 117);
  }
}

TEST(Assertion, CheckReportsTheCallersLine) {
  vyxtest::CAssertionCatcher catcher;
  // The assertThat call stands two lines down, with `try` between, so no line may be added or
  // joined there.
  const int expectedLine = __LINE__ + 2;
  try {
    TCSI::assertThat(false, "ver/defaultconfig/cversioninfo");
    FAIL() << "assertThat returned";
  } catch (const vyxtest::CAssertionReport& report) {
    EXPECT_EQ(report.line, expectedLine);
  }
}

TEST(Assertion, HoldingCheckReportsNothing) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { TCSI::assertThat(true, "x/y"); }), "");
}

TEST(Assertion, CatcherRestoresTheSinkBeforeIt) {
  CRecordingSink outer;
  TCSI::IAssertionSink* const original = TCSI::setAssertionSink(&outer);
  {
    vyxtest::CAssertionCatcher catcher;
    EXPECT_EQ(TCSI::getAssertionSink(), &catcher);
  }
  EXPECT_EQ(TCSI::getAssertionSink(), &outer);
  EXPECT_EQ(TCSI::setAssertionSink(original), &outer);
}

TEST(Assertion, ReportTextNamesSourceAndLine) {
  // The expected text has 57 characters, so with its terminator it fits uncut.
  char text[64];
  TCSI::formatAssertionText(text, sizeof(text), "tcs/defaultconfig/ctracecontrolmgr", 42);
  EXPECT_STREQ(text, "Assertion failed! (tcs/defaultconfig/ctracecontrolmgr:42)");
}

using AssertionDeathTest = ::testing::Test;

TEST_F(AssertionDeathTest, WithoutSinkTheProcessStopsWithTheReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TCSI::setAssertionSink(nullptr);
        TCSI::assertionFailed("mmu/defaultconfig/cbadalloc", 33);
      },
      "Assertion failed! \\(mmu/defaultconfig/cbadalloc:33\\)");
}

TEST_F(AssertionDeathTest, ASinkThatReturnsDoesNotResumeTheCaller) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Had the call returned, the child would leave with exit code 0, which EXPECT_DEATH counts as a
  // failure even if the report was printed.
  EXPECT_DEATH(
      {
        CRecordingSink sink;
        TCSI::setAssertionSink(&sink);
        TCSI::assertionFailed("bti/defaultconfig/cbytearray", 7);
        std::fprintf(stderr, "resumed\n");
        std::_Exit(0);
      },
      "Assertion failed! \\(bti/defaultconfig/cbytearray:7\\)");
}

TEST(Assertion, SinkGetsTheAssertingThreadsId) {
  struct CIdCatcher final : TCSI::IAssertionSink {
    void onAssertionFailed(std::uint32_t osThreadId, const char*, std::int32_t) override {
      // Throwing carries the id out and also keeps the process alive, as a sink that returns does
      // not.
      throw osThreadId;
    }
  } idCatcher;
  TCSI::IAssertionSink* const original = TCSI::setAssertionSink(&idCatcher);
  std::uint32_t seen = 0;
  try {
    TCSI::assertionFailed("a/b", 1);
  } catch (std::uint32_t id) {
    seen = id;
  }
  // Done before the local sink goes out of scope, so no pointer to it stays installed.
  TCSI::setAssertionSink(original);
  EXPECT_EQ(seen, osl::currentOsThreadId());
}

}  // namespace
}  // namespace assertion_test
