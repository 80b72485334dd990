// The trace controller's events come from pools of their own classes.
#include "system/tcs/tcs_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pooled_event.h"

namespace tcs_events_test {
namespace {

// Has a shared helper check seven event classes of the trace controller, one call for each class,
// with its name and a number that belongs to it. Further arguments are the values the event is
// built from: evTCSAssertionFailed takes three, and evTCSLogSnapshot takes the entries vector,
// which therefore has to exist first.
TEST(TraceControlEvents, EachControllerEventComesFromThePoolOfItsClass) {
  std::vector<TCSI::TraceLogEntry> entries;
  vyxtest::expectEventFromItsPool<TCS::evTCSMonitorSent>("evTCSMonitorSent", 8);
  vyxtest::expectEventFromItsPool<TCS::evTCSConnectionFailed>("evTCSConnectionFailed", 32);
  vyxtest::expectEventFromItsPool<TCS::evTCSMonitorReceived>("evTCSMonitorReceived", 8);
  vyxtest::expectEventFromItsPool<TCS::evTCSAssertionFailed>("evTCSAssertionFailed", 8, 7u,
                                                             "tcs/path", 12);
  vyxtest::expectEventFromItsPool<TCS::evTCSDrain>("evTCSDrain", 60);
  vyxtest::expectEventFromItsPool<TCS::evTCSLogSnapshot>("evTCSLogSnapshot", 8, entries);
  vyxtest::expectEventFromItsPool<TCS::evTCSInitLogToFileController>(
      "evTCSInitLogToFileController", 8);
}

}  // namespace
}  // namespace tcs_events_test
