// Sending on the bus when the process has none: the message is dropped with
// an error line on the sender's trace source.
#include <gtest/gtest.h>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "support/trace_capture.h"

namespace send_on_bus_test {
namespace {

TEST(SendOnBus, WithoutABusTheMessageIsDroppedWithAnErrorLine) {
  ASSERT_EQ(MSBI::IMsgBusMGR::instance(), nullptr);
  vyxtest::CTraceCapture capture;
  TCSI::CTraceSource source("SENDER", TCSI::eTraceWarning);
  MSBI::TEbyStitchDataPtr data(new MSBI::CEbyStitchData());
  MSBI::sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataResult(3, data), source);
  ASSERT_EQ(capture.lines.size(), 1U);
  EXPECT_EQ(capture.lines[0], "SENDER/Error/Default> No message bus: MsgEbyRecalculateStitchDataResult dropped");
  EXPECT_EQ(capture.count("dropped"), 1U);
}

}  // namespace
}  // namespace send_on_bus_test
