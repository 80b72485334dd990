// The handler automaton's events come from pools of their own classes.
#include <gtest/gtest.h>

#include "support/pooled_event.h"
#include "system/exmi/exception_handler.h"

namespace exmi_events_test {
namespace {

TEST(ExceptionHandlerEvents, EachComesFromThePoolOfItsClass) {
  vyxtest::expectEventFromItsPool<EXMI::evEXMIException>("evEXMIException", 32);
  vyxtest::expectEventFromItsPool<EXMI::evEXMITerminate>("evEXMITerminate", 8);
}

}  // namespace
}  // namespace exmi_events_test
