// Decodes arbitrary text as Base64. Text that decodes must encode to a text
// that decodes to the same bytes; text that does not must give no buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_target.h"
#include "serialization/seri/utilities.h"

namespace base64_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::uint8_t* decoded = nullptr;
  const std::int32_t length = SERI::base64Decode(text, decoded);
  if (length < 0) {
    if (decoded != nullptr) std::abort();
    return 0;
  }
  static const std::uint8_t none = 0;
  std::string encoded;
  SERI::base64Encode(length > 0 ? decoded : &none, length, encoded);
  std::uint8_t* again = nullptr;
  const std::int32_t againLength = SERI::base64Decode(encoded, again);
  if (againLength != length ||
      (length > 0 && std::memcmp(again, decoded, static_cast<std::size_t>(length)) != 0)) {
    std::abort();
  }
  delete[] decoded;
  delete[] again;
  return 0;
}

VYX_FUZZ_TARGET(base64_fuzz, fuzzOneInput, nullptr);

}  // namespace base64_fuzz
