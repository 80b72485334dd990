/*
 * Checks who owns the buffer of a byte array and what it holds after each way of filling it:
 * allocation, copy, attach, assign and move. Sizes are 16 bits wide, and a default-constructed
 * array has no buffer at all, whereas a copy of a size-zero array does.
 */
#include "serialization/bti/byte_array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "core/osswin32/global_allocation.h"
#include "core/osswin32/os_service_mgr.h"

namespace byte_array_test {
namespace {

TEST(ByteArray, EmptyHasNoBuffer) {
  const BTI::CByteArray empty;
  EXPECT_EQ(empty.getDataPtr(), nullptr);
  EXPECT_EQ(empty.getSize(), 0);
}

TEST(ByteArray, AllocationIsZeroFilledAndCounted) {
  // The count covers other allocations too, so only the difference is compared.
  const std::uint32_t before = OSSWin32::getBytesInUse();
  BTI::CByteArray array(300);
  EXPECT_EQ(array.getSize(), 300);
  EXPECT_EQ(OSSWin32::getBytesInUse() - before, 300u);
  for (std::uint16_t i = 0; i < 300; ++i) ASSERT_EQ(array.getDataPtr()[i], 0);
  // The old bytes are made non-zero, so the 0 read at index 9 shows that `allocate` clears the new
  // buffer.
  std::memset(array.getData(), 0xAB, 300);
  array.allocate(10);
  EXPECT_EQ(array.getSize(), 10);
  EXPECT_EQ(array.getDataPtr()[9], 0);
}

TEST(ByteArray, CopiesAreDeep) {
  BTI::CByteArray original("abc", 3);
  BTI::CByteArray copy(original);
  EXPECT_NE(copy.getDataPtr(), original.getDataPtr());
  EXPECT_EQ(copy, original);
  copy.getData()[0] = 'x';
  EXPECT_EQ(original.getDataPtr()[0], 'a');
  BTI::CByteArray assigned;
  assigned = original;
  EXPECT_EQ(assigned, original);
  const auto& same = assigned;  // self-assignment reaches code through an alias
  assigned = same;
  EXPECT_EQ(assigned.getSize(), 3);
}

TEST(ByteArray, SizeZeroCopiesGetABufferOfTheirOwn) {
  const BTI::CByteArray zero(0);
  const BTI::CByteArray copy(zero);
  EXPECT_EQ(copy.getSize(), 0);
  EXPECT_NE(copy.getDataPtr(), nullptr);
  EXPECT_NE(copy.getDataPtr(), zero.getDataPtr());
}

TEST(ByteArray, AttachAndDetachHandOwnershipOver) {
  BTI::CByteArray array(4);
  // Allocated with `new[]` because the array takes it over; after `detach` the caller owns it
  // again and must use `delete[]`.
  auto* buffer = new std::uint8_t[2]{7, 8};
  array.attach(buffer, 2);
  EXPECT_EQ(array.getDataPtr(), buffer);
  EXPECT_EQ(array.getSize(), 2);
  std::uint8_t* taken = array.detach();
  EXPECT_EQ(taken, buffer);
  EXPECT_EQ(array.getSize(), 0);
  EXPECT_EQ(array.getDataPtr(), nullptr);
  delete[] taken;
}

TEST(ByteArray, AssignCopiesBytesEvenFromItself) {
  BTI::CByteArray array("hello", 5);
  // The source lies inside the array's own buffer, so it must be copied before that buffer is
  // released.
  array.assign(array.getDataPtr() + 1, 3);
  EXPECT_EQ(array, BTI::CByteArray("ell", 3));
  // A null source empties the array, whatever length is given.
  array.assign(nullptr, 9);
  EXPECT_EQ(array.getSize(), 0);
}

TEST(ByteArray, LargestSizeFitsSixteenBits) {
  BTI::CByteArray array(65535);
  EXPECT_EQ(array.getSize(), 65535);
  BTI::CByteArray moved(std::move(array));
  EXPECT_EQ(moved.getSize(), 65535);
  EXPECT_EQ(array.getSize(), 0);
}

}  // namespace
}  // namespace byte_array_test
