// GoogleTest's printers of UTF-8 text, which the tests' own support defines
// where the GoogleTest library lacks them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace char8_printers_test {
namespace {

TEST(Char8Printers, PrintAUtf8StringQuotedAfterItsPrefix) {
  EXPECT_EQ(testing::PrintToString(std::u8string(u8"a\"b")), "u8\"a\\\"b\"");
}

// Reached where a pointer is printed as itself (a value of a tuple, an
// argument of a mocked call).
TEST(Char8Printers, PrintAUtf8PointerAsAddressAndText) {
  const char8_t* text = u8"ab";
  EXPECT_EQ(testing::PrintToString(std::make_tuple(text)),
            "(" + testing::PrintToString(static_cast<const void*>(text)) + " pointing to u8\"ab\")");
  EXPECT_EQ(testing::PrintToString(std::make_tuple(static_cast<const char8_t*>(nullptr))), "(NULL)");
}

}  // namespace
}  // namespace char8_printers_test
