/*
 * Manages a single heap buffer together with its 16-bit length. Copying allocates and duplicates
 * the bytes, whereas moving, attaching and detaching only pass the pointer on. Every buffer is
 * released with delete[], so an attached one must come from new[].
 */
#include "serialization/bti/byte_array.h"

#include <cstring>
#include <new>
#include <utility>

#include "system/tcsi/assertion.h"

namespace BTI {
namespace {
constexpr const char* kSource = "bti/defaultconfig/cbytearray";

// Allocation failure arrives as null and goes to the assertion instead of raising bad_alloc. Size
// 0 still yields a non-null pointer.
std::uint8_t* newBuffer(std::uint16_t size) {
  auto* buffer = new (std::nothrow) std::uint8_t[size];
  TCSI::assertThat(buffer != nullptr, kSource);
  return buffer;
}
}  // namespace

CByteArray::CByteArray(std::uint16_t size) : data_(newBuffer(size)), size_(size) {}

CByteArray::CByteArray(const void* data, std::uint16_t size) { assign(data, size); }

CByteArray::CByteArray(const CByteArray& other) { copyFrom(other); }

CByteArray& CByteArray::operator=(const CByteArray& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

CByteArray::CByteArray(CByteArray&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

CByteArray& CByteArray::operator=(CByteArray&& other) noexcept {
  if (this != &other) {
    delete[] data_;
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

CByteArray::~CByteArray() { delete[] data_; }

void CByteArray::allocate(std::uint16_t size) {
  delete[] data_;
  // Cleared before the new allocation, so the member never points to freed memory while newBuffer
  // runs.
  data_ = nullptr;
  size_ = 0;
  data_ = newBuffer(size);
  size_ = size;
}

void CByteArray::attach(std::uint8_t* buffer, std::uint16_t size) noexcept {
  // The buffer already held must not be freed here, so only its size changes.
  if (buffer == data_) {
    size_ = size;
    return;
  }
  delete[] data_;
  data_ = buffer;
  size_ = buffer != nullptr ? size : 0;
}

std::uint8_t* CByteArray::detach() noexcept {
  size_ = 0;
  return std::exchange(data_, nullptr);
}

// The source may be part of this array: with 5 bytes held, assign(getDataPtr() + 2, 3) keeps the
// last three.
void CByteArray::assign(const void* data, std::uint16_t size) {
  // The new buffer is filled before the old one goes: the bytes may lie in it.
  if (data == nullptr) size = 0;
  std::uint8_t* buffer = newBuffer(size);
  if (size > 0) std::memcpy(buffer, data, size);
  delete[] data_;
  data_ = buffer;
  size_ = size;
}

void CByteArray::copyFrom(const CByteArray& other) {
  // Without this check allocate would free the very bytes to be copied.
  if (this == &other) return;
  allocate(other.size_);
  if (size_ > 0) std::memcpy(data_, other.data_, size_);
}

// Two empty arrays are equal even if just one has a buffer, and memcmp is not reached with a null
// pointer for them.
bool operator==(const CByteArray& a, const CByteArray& b) noexcept {
  return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

}  // namespace BTI
