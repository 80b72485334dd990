// The registration server's events come from pools of their own classes.
#include "system/exm/exm_events.h"

#include <gtest/gtest.h>

#include "support/pooled_event.h"
#include "system/exmi/exception.h"

namespace {

TEST(ExceptionManagerEvents, EachComesFromThePoolOfItsClass) {
  // Our own reference keeps the exception alive across the event's.
  auto* exception = new EXMI::CVYX_HwError("x", 1);
  exception->addRef();
  vyxtest::expectEventFromItsPool<EXM::evEXMPropagate>("evEXMPropagate", 64, *exception);
  vyxtest::expectEventFromItsPool<EXM::evEXMRegister>("evEXMRegister", 32, nullptr);
  vyxtest::expectEventFromItsPool<EXM::evEXMUnregister>("evEXMUnregister", 32, nullptr);
  vyxtest::expectEventFromItsPool<EXM::evEXMTerminate>("evEXMTerminate", 8);
  vyxtest::expectEventFromItsPool<EXM::evEXMLowMemory>("evEXMLowMemory", 8, true);
  vyxtest::expectEventFromItsPool<EXM::evEXMDrainTrace>("evEXMDrainTrace", 64);
  exception->release();
}

}  // namespace
