// A PNG picture is outside input: whatever its bytes, decoding ends without a
// crash, with pixels within the size limits or with an error text; a picture
// that decodes encodes again to one that decodes to the same pixels. Any
// broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/peg/peg_png.h"

namespace peg_png_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  peg::PegImage image;
  std::string error;
  if (!peg::decodePng(data, size, image, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > peg::kPngMaxSide ||
      image.height > peg::kPngMaxSide ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    std::abort();
  }
  std::vector<std::uint8_t> again;
  if (!peg::encodePng(image.pixels.data(), image.width, image.height, image.width, again, error)) std::abort();
  peg::PegImage back;
  if (!peg::decodePng(again.data(), again.size(), back, error) || back.pixels != image.pixels) std::abort();
  return 0;
}

VYX_FUZZ_TARGET(peg_png_fuzz, fuzzOneInput, nullptr);

}  // namespace peg_png_fuzz
