// The registration server's events come from pools of their own classes.
#include "system/exm/exm_events.h"

#include <gtest/gtest.h>

#include "support/pooled_event.h"

namespace exm_events_test {
namespace {

// Hands each event class, with its name, a number and, for some, a further argument, to one shared
// helper, so that all six go through the same check and a failing class can be told by its name.
TEST(ExceptionManagerEvents, EachComesFromThePoolOfItsClass) {
  vyxtest::expectEventFromItsPool<EXM::evEXMPropagate>("evEXMPropagate", 64);
  vyxtest::expectEventFromItsPool<EXM::evEXMRegister>("evEXMRegister", 32, nullptr);
  vyxtest::expectEventFromItsPool<EXM::evEXMUnregister>("evEXMUnregister", 32, nullptr);
  vyxtest::expectEventFromItsPool<EXM::evEXMTerminate>("evEXMTerminate", 8);
  vyxtest::expectEventFromItsPool<EXM::evEXMLowMemory>("evEXMLowMemory", 8, true);
  vyxtest::expectEventFromItsPool<EXM::evEXMDrainTrace>("evEXMDrainTrace", 64);
}

}  // namespace
}  // namespace exm_events_test
