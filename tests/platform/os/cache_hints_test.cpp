#include "platform/os/cache_hints.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>

namespace cache_hints_test {
namespace {

// A hint reads and writes nothing: every line of a buffer keeps its bytes,
// and addresses that point nowhere (null, the end of the buffer, an address
// no page backs) are taken without a fault.
TEST(CacheHints, PrefetchingForWritingChangesNothingAndTakesAnyAddress) {
  alignas(64) std::array<std::uint8_t, 256> bytes{};
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  const std::array<std::uint8_t, 256> before = bytes;
  for (std::size_t offset = 0; offset < bytes.size(); offset += 16) osl::prefetchForWriting(bytes.data() + offset);
  osl::prefetchForWriting(bytes.data() + bytes.size());
  osl::prefetchForWriting(nullptr);
  osl::prefetchForWriting(reinterpret_cast<const void*>(std::uintptr_t{0x10}));
  EXPECT_EQ(bytes, before);
}

}  // namespace
}  // namespace cache_hints_test
