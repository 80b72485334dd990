/*
 * Converts between 32-bit 0x00RRGGBB pixels and PNG bytes through libpng's simplified interface,
 * with a packed three-byte RGB buffer in between. The file functions wrap the memory ones, adding
 * only the reading or writing. Each function answers false with the error text set when a step
 * fails.
 */
#include "platform/peg/peg_png.h"

#include <png.h>

#include <cstring>
#include <string_view>

#include "platform/os/host_files.h"

namespace peg {

bool encodePng(const std::uint32_t* pixels, int width, int height, int pitch,
               std::vector<std::uint8_t>& out, std::string& error) {
  // Pitch counts pixels, not bytes, and may exceed the width; the surplus at the end of each row
  // is skipped. The check comes before the sides are cast to unsigned and multiplied.
  if (width <= 0 || height <= 0 || width > kPngMaxSide || height > kPngMaxSide || pitch < width) {
    error = "PNG: cannot encode a picture of " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels";
    return false;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  std::size_t k = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    for (int x = 0; x < width; ++x) {
      // The top byte is dropped: 0x00112233 becomes 0x11, 0x22, 0x33.
      rgb[k++] = static_cast<std::uint8_t>(row[x] >> 16);
      rgb[k++] = static_cast<std::uint8_t>(row[x] >> 8);
      rgb[k++] = static_cast<std::uint8_t>(row[x]);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer given, this pass only reports the size needed; the second pass writes. Row
  // stride 0 tells libpng that the rows are packed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    error = std::string("PNG: cannot encode: ") + image.message;
    png_image_free(&image);
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
    error = std::string("PNG: cannot encode: ") + image.message;
    png_image_free(&image);
    return false;
  }
  // Trims the buffer to the bytes really written.
  out.resize(size);
  return true;
}

bool writePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height,
                  int pitch, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // Encoding finishes before the path is touched, so a picture that cannot be encoded leaves an
  // existing file as it was.
  if (!encodePng(pixels, width, height, pitch, bytes, error)) return false;
  const std::error_code ec = osl::writeFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (ec) {
    error = "PNG: cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}

bool decodePng(const std::uint8_t* data, std::size_t size, PegImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (size == 0 || !data) {
    error = "PNG: no data";
    return false;
  }
  // Reads only the header, so the size can be checked before any pixel buffer is allocated from
  // it. From here on, a return before png_image_finish_read must free the image.
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = std::string("PNG: not a readable picture: ") + image.message;
    png_image_free(&image);
    return false;
  }
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  if (image.width == 0 || image.height == 0 || image.width > kPngMaxSide ||
      image.height > kPngMaxSide || pixels > kPngMaxPixels) {
    error = "PNG: a picture of " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " pixels is too large";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(pixels * 3);
  // The output format has no alpha, so libpng composes transparent pixels over this colour.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
    error = std::string("PNG: damaged picture: ") + image.message;
    png_image_free(&image);
    return false;
  }
  // The result is filled only after a complete decode; a failure before this leaves out unchanged.
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(pixels);
  // Through plain pointers: the loop runs once a pixel, and the vector's
  // element access, a call of its own in a debug build, cost more than the
  // decoding itself.
  const std::uint8_t* from = rgb.data();
  std::uint32_t* to = out.pixels.data();
  for (std::size_t i = 0; i < pixels; ++i, from += 3) {
    to[i] = (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
  }
  return true;
}

bool readPngFile(const std::string& path, PegImage& out, std::string& error) {
  std::string bytes;
  if (const std::error_code ec = osl::readWholeFile(path, bytes)) {
    error = "PNG: cannot read " + path + ": " + ec.message();
    return false;
  }
  // An empty file reads without error and is then refused here as having no data.
  return decodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, error);
}

}  // namespace peg
