// The kit's image converters: PNG, GIF and BMP files decoded into kit
// bitmaps, fed piece by piece by their caller.
//
// A converter pulls its input: whenever it needs bytes it calls the status
// callback with `eConvertNeedData`, and the callback hands it the next piece
// with `supply` (no piece, or a false answer, ends the input). Errors reach
// the callback as `eConvertError` with `errorText` set; the end of reading
// as `eConvertComplete`. A false answer to any status stops the reading.
//
// Files are outside input: a malformed file, or a picture wider or taller
// than 4096 pixels or larger than 16 M pixels, fails with a specific error
// text, never with a crash. PNG pixels with alpha are composed over white.
// GIF pictures stay 8-bit indexed until `convertImages`; the others are
// 32-bit at once. Every bitmap is freed with `PegScreen::destroyBitmap`.
//
// Threads: one converter belongs to one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/peg/peg_bitmap.h"

namespace peg {

enum PegConvertStatus : std::uint16_t {
  eConvertNeedData = 0x01,
  eConvertError = 0x10,
  eConvertComplete = 0x20,
};

enum class PegImageType : std::uint8_t { ePng, eGif, eBmp };

constexpr int kImageMaxSide = 4096;
constexpr std::size_t kImageMaxPixels = 16u * 1024u * 1024u;

// A zero-filled bitmap whose pixels `PegScreen::destroyBitmap` frees; null
// for a size outside the limits above.
PegBitmap* newImageBitmap(int width, int height, int bitsPerPixel);

class PegImageConvert {
 public:
  using StatusCallback = std::function<bool(PegImageConvert& converter, std::uint16_t status)>;

  // The converter of the type named "png", "gif" or "bmp"; null for another.
  static std::unique_ptr<PegImageConvert> create(std::string_view type);

  virtual ~PegImageConvert();
  PegImageConvert(const PegImageConvert&) = delete;
  PegImageConvert& operator=(const PegImageConvert&) = delete;

  virtual PegImageType type() const noexcept = 0;

  void setCallback(StatusCallback callback) { callback_ = std::move(callback); }
  // 32: `convertImages` gives 32-bit 0x00RRGGBB pixels (the only depth).
  void setOutputDepth(int bitsPerPixel) noexcept { outputDepth_ = bitsPerPixel; }
  int outputDepth() const noexcept { return outputDepth_; }

  // Answers a data request: the bytes stay the caller's until the next
  // request.
  void supply(const std::uint8_t* data, std::size_t size) noexcept;

  // Reads at most `maxImages` pictures; true when the file was read without
  // error (images read before an error stay).
  bool readImage(int maxImages);
  // Converts every image to the output depth.
  void convertImages();

  int imageCount() const noexcept { return static_cast<int>(images_.size()); }
  PegBitmap* image(int k) const noexcept;
  // Hands image k over to the caller (the converter forgets it).
  PegBitmap* takeImage(int k) noexcept;
  const std::string& errorText() const noexcept { return error_; }

 protected:
  PegImageConvert() = default;
  virtual bool decode(int maxImages) = 0;
  // The next piece of input; false at its end.
  bool pull(const std::uint8_t*& data, std::size_t& size);
  // Reads up to `size` bytes, across pieces; fewer only at the end of input.
  std::size_t readSome(std::uint8_t* out, std::size_t size);
  // Reads exactly `size` bytes, across pieces; false when the input ends first.
  bool readBytes(std::uint8_t* out, std::size_t size);
  // Records the error, tells the callback and answers false.
  bool fail(std::string text);
  void addImage(PegBitmap* bitmap) { images_.push_back(bitmap); }
  // The table of an 8-bit image of this converter, for `convertImages`.
  virtual const std::uint32_t* tableOf(int k) const noexcept;
  virtual std::int32_t transparentIndexOf(int k) const noexcept;

 private:
  StatusCallback callback_;
  int outputDepth_ = 32;
  std::vector<PegBitmap*> images_;
  std::string error_;
  const std::uint8_t* piece_ = nullptr;
  std::size_t pieceSize_ = 0;
  std::size_t pieceUsed_ = 0;
  bool ended_ = false;
};

class PegPngConvert : public PegImageConvert {
 public:
  PegImageType type() const noexcept override { return PegImageType::ePng; }

 protected:
  bool decode(int maxImages) override;
};

class PegBmpConvert : public PegImageConvert {
 public:
  PegImageType type() const noexcept override { return PegImageType::eBmp; }

 protected:
  bool decode(int maxImages) override;
};

// What a GIF file says of one of its pictures.
struct PegGifImageInfo {
  int xOffset = 0;
  int yOffset = 0;
  // In 1/100 s.
  int delay = 0;
  bool transparent = false;
  std::uint8_t transparentIndex = 0;
  int disposal = 0;
};

class PegGifConvert : public PegImageConvert {
 public:
  PegImageType type() const noexcept override { return PegImageType::eGif; }

  const PegGifImageInfo& info(int k) const noexcept { return infos_[static_cast<std::size_t>(k)]; }
  // Whether any graphic control extension was read.
  bool sawControlExtension() const noexcept { return sawControl_; }
  // The one colour table of all pictures (0x00RRGGBB); null when a picture
  // brings its own.
  const std::uint32_t* colorTable() const noexcept;

 protected:
  bool decode(int maxImages) override;
  const std::uint32_t* tableOf(int k) const noexcept override;
  std::int32_t transparentIndexOf(int k) const noexcept override;

 private:
  std::vector<PegGifImageInfo> infos_;
  std::vector<std::shared_ptr<std::array<std::uint32_t, 256>>> tables_;
  std::shared_ptr<std::array<std::uint32_t, 256>> global_;
  bool localTables_ = false;
  bool sawControl_ = false;
};

}  // namespace peg
