// An owned byte buffer of up to 65535 bytes: the value type of binary
// attributes. Binary streams carry it as a 16-bit length and its bytes.
#pragma once

#include <cstdint>

namespace BTI {

class CByteArray {
 public:
  // Empty: no buffer, size 0.
  CByteArray() noexcept = default;
  // A zero-filled buffer of the size.
  explicit CByteArray(std::uint16_t size);
  // A buffer holding a copy of the bytes.
  CByteArray(const void* data, std::uint16_t size);
  // Deep copies: always a new buffer of the source's size, also for size 0.
  CByteArray(const CByteArray& other);
  CByteArray& operator=(const CByteArray& other);
  CByteArray(CByteArray&& other) noexcept;
  CByteArray& operator=(CByteArray&& other) noexcept;
  ~CByteArray();

  // Frees the old buffer and takes a new, zero-filled one of the size.
  void allocate(std::uint16_t size);
  // Frees the old buffer and takes over the caller's (from new[] of
  // std::uint8_t) with its size.
  void attach(std::uint8_t* buffer, std::uint16_t size) noexcept;
  // Hands the buffer to the caller (who frees it with delete[]) and leaves the
  // array empty.
  std::uint8_t* detach() noexcept;
  // Replaces the contents by a copy of the bytes.
  void assign(const void* data, std::uint16_t size);
  void copyFrom(const CByteArray& other);

  std::uint8_t* getData() noexcept { return data_; }
  const std::uint8_t* getDataPtr() const noexcept { return data_; }
  std::uint16_t getSize() const noexcept { return size_; }

  friend bool operator==(const CByteArray& a, const CByteArray& b) noexcept;

 private:
  std::uint8_t* data_ = nullptr;
  std::uint16_t size_ = 0;
};

}  // namespace BTI
