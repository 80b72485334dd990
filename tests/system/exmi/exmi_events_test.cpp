// The handler automaton's events come from pools of their own classes.
#include <gtest/gtest.h>

#include "support/pooled_event.h"
#include "system/exmi/exception.h"
#include "system/exmi/exception_handler.h"

namespace {

TEST(ExceptionHandlerEvents, EachComesFromThePoolOfItsClass) {
  // Our own reference keeps the exception alive across the event's.
  auto* exception = new EXMI::CVYX_HwError("x", 1);
  exception->addRef();
  vyxtest::expectEventFromItsPool<EXMI::evEXMIException>("evEXMIException", 32, *exception);
  vyxtest::expectEventFromItsPool<EXMI::evEXMITerminate>("evEXMITerminate", 8);
  exception->release();
}

}  // namespace
