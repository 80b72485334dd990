// Exceptions: the name table, the texts and severities of the classes, and
// the dispatch to the handler operation of each class.
#include "system/exmi/exception.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/probe_exception.h"
#include "support/system_runtime.h"

namespace exception_test {
namespace {

TEST(ExceptionInfo, NamesByIdAndUndefOutside) {
  struct CCase {
    std::int32_t id;
    const char* name;
  };
  constexpr std::array<CCase, 6> kCases{{
      {2, "VYX_HwError"}, {31, "VYX_LowMemory"}, {13, "EMM_Busy"}, {7, "VYX_RezError"},
      {32, "UNDEF"}, {-1, "UNDEF"},
  }};
  for (const CCase& c : kCases) EXPECT_STREQ(EXMI::CExceptionInfo::getNameById(c.id), c.name);
}

TEST(ExceptionInfo, RowsAreSortedAndEveryNameIsFound) {
  EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(0), "EMM_Busy");
  EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(18), "VYX_Info");
  EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(19), "VYX_KlvError");
  // Strict byte order, so that the binary search finds every name.
  EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(26), "VYX_RezError");
  EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(31), "VYX_ThreadWatchdogDeadlineMissed");
  EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(32), "UNDEF");
  EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(-1), "UNDEF");
  for (std::int32_t id = 0; id < 32; ++id) {
    const char* name = EXMI::CExceptionInfo::getNameById(id);
    const std::int32_t row = EXMI::CExceptionInfo::getRowByName(name);
    ASSERT_GE(row, 0) << name;
    EXPECT_STREQ(EXMI::CExceptionInfo::getNameByRow(row), name);
  }
  EXPECT_EQ(EXMI::CExceptionInfo::getRowByName("VYX_Nothing"), -1);
}

// Writes which operation an exception reached.
class CWhichHandler final : public EXMI::IExceptionHandler {
 public:
  void handle(EXMI::IException&) override {}
  void handleException(EXMI::IException&) override { reached += "generic;"; }
  void handleVYX_Info(EXMI::IException&) override { reached += "info;"; }
  std::string reached;
};

class Exceptions : public vyxtest::SystemRuntime {};

TEST_F(Exceptions, ClassesCarryTheirTypeSeverityAndText) {
  EXMI::CVYX_MemoryPoolEmpty empty("listNodePool");
  EXPECT_EQ(empty.getText(), "Memory Pool empty: listNodePool");
  EXPECT_EQ(empty.getTypeId(), 10);
  EXPECT_EQ(empty.getSeverity(), 2);
  EXMI::CVYX_MemoryPoolLow low("p", 3);
  EXPECT_EQ(low.getText(), "Memory Pool low");
  EXPECT_EQ(low.getSeverity(), 0);
  EXPECT_EQ(low.getFreeCount(), 3);
  EXMI::CVYX_Abort abort(4, "here");
  EXPECT_EQ(abort.getText(), "abort handler invoked");
  EXPECT_EQ(abort.getSeverity(), 2);
  EXMI::CVYX_ThreadBreak threadBreak("t");
  EXPECT_EQ(threadBreak.getSeverity(), 1);
  EXMI::CVYX_LowMemory lowMemory;
  EXPECT_EQ(lowMemory.getTypeId(), 31);
}

TEST_F(Exceptions, InfoOfAnyTypeDispatchesToTheInfoOperation) {
  CWhichHandler handler;
  EXMI::CVYX_Info info(27, 1, "x");
  EXPECT_EQ(info.getTypeId(), 27);
  EXPECT_EQ(info.getSeverity(), 1);
  info.dispatchTo(&handler);
  EXMI::CVYX_HwError hw("y", 0);
  hw.dispatchTo(&handler);
  EXPECT_EQ(handler.reached, "info;generic;");
}

TEST_F(Exceptions, LastReleaseDeletesTheException) {
  bool deleted = false;
  auto* exception = new vyxtest::CProbeException(deleted);
  exception->addRef();
  exception->addRef();
  exception->release();
  EXPECT_FALSE(deleted) << "one reference is left";
  exception->release();
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace exception_test
