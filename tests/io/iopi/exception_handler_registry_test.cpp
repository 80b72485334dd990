// The I/O layer's fault hooks: the first registration of a slot stays, an
// empty slot does nothing, and only slots 0 and 1 exist.
#include "io/iopi/exception_handler_registry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/assertion_catcher.h"

namespace exception_handler_registry_test {
namespace {

using IOPI::CExceptionHandlerRegistry;

// The handlers are plain functions without arguments, so a global is the only place where they can
// leave a trace. SetUp clears it, as it outlives each test.
std::string gCalls;
void first() { gCalls += "first;"; }
void second() { gCalls += "second;"; }

class ExceptionHandlerRegistry : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  CExceptionHandlerRegistry registry;
};

TEST_F(ExceptionHandlerRegistry, FirstRegistrationOfASlotStays) {
  for (std::uint32_t index : {0u, 1u}) {
    // Each round needs a registry of its own, because a registration stays and would carry over
    // into the next slot.
    CExceptionHandlerRegistry own;
    own.registerHandler(index, &first);
    own.registerHandler(index, &second);
    own.trigger(index);
    // 1 - index is the other slot, which is still empty. A single "first;" thus shows that the
    // second handler was refused and that the registration filled one slot only.
    own.trigger(1 - index);
    EXPECT_EQ(gCalls, "first;") << index;
    gCalls.clear();
  }
}

TEST_F(ExceptionHandlerRegistry, SlotsAreIndependent) {
  registry.registerHandler(1, &second);
  registry.registerHandler(0, &first);
  // Triggered with slot 1 first, so the expected text would come out reversed if the slots were
  // mixed up.
  registry.trigger(1);
  registry.trigger(0);
  EXPECT_EQ(gCalls, "second;first;");
}

TEST_F(ExceptionHandlerRegistry, EmptySlotDoesNothing) {
  registry.trigger(0);
  registry.trigger(1);
  EXPECT_EQ(gCalls, "");
}

TEST_F(ExceptionHandlerRegistry, IndexAboveOneIsAnAssertion) {
  constexpr std::array<std::uint32_t, 3> kIndexes{2, 3, 0xFFFFFFFF};
  for (std::uint32_t index : kIndexes) {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { registry.registerHandler(index, &first); }),
              "iopi/defaultconfig/cexceptionhandlerregistry")
        << index;
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { registry.trigger(index); }),
              "iopi/defaultconfig/cexceptionhandlerregistry")
        << index;
  }
  // The refused registrations must not have landed in a valid slot, so both are still empty.
  registry.trigger(0);
  registry.trigger(1);
  EXPECT_EQ(gCalls, "");
}

}  // namespace
}  // namespace exception_handler_registry_test
