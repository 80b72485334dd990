// The plain in-operation refuses to be made without its controller.
#include "sewing/execution/swc/in_operation.h"

#include <gtest/gtest.h>

#include "support/assertion_catcher.h"

namespace in_operation_test {
namespace {

TEST(InOperation, ANullControllerIsRefused) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SWC::CInOperation operation(nullptr); }),
            "swc/defaultconfig/cinoperation");
}

}  // namespace
}  // namespace in_operation_test
