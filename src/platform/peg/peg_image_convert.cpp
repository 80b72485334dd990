/*
 * Decodes PNG, GIF and BMP data that arrives in pieces and collects the pictures as bitmaps. A
 * decoder draws its input through pull or readSome, which ask the callback for another piece when
 * the current one is used up; the callback answers by calling supply. PNG and BMP pictures come
 * out as 32-bit pixels, while GIF pictures keep 8-bit indexes until convertImages replaces them.
 * Bitmaps belong to the converter until takeImage hands them out. Failures go through fail, which
 * may leave a partly decoded picture in the list.
 */
#include "platform/peg/peg_image_convert.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/peg/peg_screen.h"

namespace peg {

namespace {

bool sizeAllowed(std::uint64_t width, std::uint64_t height) noexcept {
  // The sides are checked before the product is formed, so the multiplication works on two bounded
  // numbers.
  return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide &&
         width * height <= kImageMaxPixels;
}

std::string sizeText(std::uint64_t width, std::uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Mixes a colour with a white background by its alpha, rounding to the nearest value. Black at
// alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127 in each channel.
std::uint32_t overWhite(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) noexcept {
  // Most pixels of a picture are opaque or clear: those need no mixing.
  if (a == 255u) return (r << 16) | (g << 8) | b;
  if (a == 0u) return 0xFFFFFFu;
  const auto mix = [a](std::uint32_t c) { return (c * a + 255u * (255u - a) + 127u) / 255u; };
  return (mix(r) << 16) | (mix(g) << 8) | mix(b);
}

std::uint16_t le16(const std::uint8_t* p) noexcept { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) noexcept {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

}  // namespace

PegBitmap* newImageBitmap(int width, int height, int bitsPerPixel) {
  // A negative side becomes 0 and is refused; cast directly it would turn into a huge unsigned
  // number.
  if (!sizeAllowed(static_cast<std::uint64_t>(std::max(width, 0)), static_cast<std::uint64_t>(std::max(height, 0)))) {
    return nullptr;
  }
  // Depths below 8 bits still get a whole byte per pixel. The pixels start zeroed, so rows that a
  // broken file never delivers have a defined value.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                            static_cast<std::size_t>(std::max(bitsPerPixel / 8, 1));
  auto* bitmap = new PegBitmap;
  bitmap->bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
  bitmap->width = static_cast<std::uint16_t>(width);
  bitmap->height = static_cast<std::uint16_t>(height);
  bitmap->pixels = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
  return bitmap;
}

// The match is exact and case-sensitive; another type gives null.
std::unique_ptr<PegImageConvert> PegImageConvert::create(std::string_view type) {
  if (type == "png") return std::make_unique<PegPngConvert>();
  if (type == "gif") return std::make_unique<PegGifConvert>();
  if (type == "bmp") return std::make_unique<PegBmpConvert>();
  return nullptr;
}

PegImageConvert::~PegImageConvert() {
  for (PegBitmap* b : images_) PegScreen::destroyBitmap(b);
}

// The piece is borrowed, not copied: the caller's bytes must stay in place until they have been
// used up. A null pointer counts as an empty piece whatever the size says.
void PegImageConvert::supply(const std::uint8_t* data, std::size_t size) noexcept {
  piece_ = data;
  pieceSize_ = data != nullptr ? size : 0;
  pieceUsed_ = 0;
}

// Hands out all that is left of the current piece and marks it used at once, so the receiver must
// consume the whole of it. After the source has once run dry, ended_ keeps the callback from being
// asked again.
bool PegImageConvert::pull(const std::uint8_t*& data, std::size_t& size) {
  if (pieceUsed_ < pieceSize_) {
    data = piece_ + pieceUsed_;
    size = pieceSize_ - pieceUsed_;
    pieceUsed_ = pieceSize_;
    return true;
  }
  if (ended_) return false;
  // Emptying the old piece first shows whether the callback really supplied a new one: if it
  // returns true without calling supply, the size is still 0 and the input ends.
  supply(nullptr, 0);
  if (!callback_ || !callback_(*this, eConvertNeedData) || pieceSize_ == 0) {
    ended_ = true;
    return false;
  }
  data = piece_;
  size = pieceSize_;
  pieceUsed_ = pieceSize_;
  return true;
}

// Fills the buffer across as many pieces as it takes and returns less than size just when the
// input ends. With 10 bytes wanted and pieces of 6 and 8, it copies 6, then 4, and leaves 4 for
// the next call.
std::size_t PegImageConvert::readSome(std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    if (pieceUsed_ >= pieceSize_) {
      const std::uint8_t* d = nullptr;
      std::size_t n = 0;
      if (!pull(d, n)) break;
      // pull has marked the new piece as fully used, but here it is copied bit by bit, so the
      // count starts over.
      pieceUsed_ = 0;
    }
    const std::size_t take = std::min(size - done, pieceSize_ - pieceUsed_);
    std::memcpy(out + done, piece_ + pieceUsed_, take);
    pieceUsed_ += take;
    done += take;
  }
  return done;
}

bool PegImageConvert::readBytes(std::uint8_t* out, std::size_t size) { return readSome(out, size) == size; }

// The first error text wins, as it is the nearest to the cause. The result is false in every case,
// so a decoder can report and leave in one statement.
bool PegImageConvert::fail(std::string text) {
  if (error_.empty()) error_ = std::move(text);
  if (callback_) callback_(*this, eConvertError);
  return false;
}

bool PegImageConvert::readImage(int maxImages) {
  error_.clear();
  // A request for zero or fewer pictures is treated as one.
  const bool ok = decode(std::max(maxImages, 1));
  if (ok && callback_) callback_(*this, eConvertComplete);
  return ok;
}

PegBitmap* PegImageConvert::image(int k) const noexcept {
  return k >= 0 && k < imageCount() ? images_[static_cast<std::size_t>(k)] : nullptr;
}

// The slot stays in the list as null, so the other pictures keep their numbers and still match
// their colour tables. From here on the caller owns the bitmap.
PegBitmap* PegImageConvert::takeImage(int k) noexcept {
  if (k < 0 || k >= imageCount()) return nullptr;
  return std::exchange(images_[static_cast<std::size_t>(k)], nullptr);
}

// These answers fit a decoder without indexed pictures: no table and no transparent index. A
// decoder that yields indexes overrides both.
const std::uint32_t* PegImageConvert::tableOf(int) const noexcept { return nullptr; }
std::int32_t PegImageConvert::transparentIndexOf(int) const noexcept { return -1; }

void PegImageConvert::convertImages() {
  for (int k = 0; k < imageCount(); ++k) {
    PegBitmap*& b = images_[static_cast<std::size_t>(k)];
    // Taken pictures have left null here, and 32-bit pictures are finished, so a second call finds
    // nothing more to convert.
    if (b == nullptr || b->bitsPerPixel == 32) continue;
    const std::uint32_t* table = tableOf(k);
    PegBitmap* out = newImageBitmap(b->width, b->height, 32);
    const std::size_t n = std::size_t{b->width} * b->height;
    for (std::size_t i = 0; i < n; ++i) {
      out->pixels32()[i] = table != nullptr ? table[b->pixels[i]] & 0xFFFFFFu : 0;
    }
    const std::int32_t key = transparentIndexOf(k);
    // The transparent key changes from an index to a colour along with the pixels: with index 5
    // standing for 0x00FF00, transparentColor becomes 0x00FF00.
    if (key >= 0 && table != nullptr) {
      out->flags = eBitmapTransparent;
      out->transparentColor = table[key] & 0xFFFFFFu;
    }
    // The old bitmap goes last, as its pixels and sizes are read up to this point.
    PegScreen::destroyBitmap(b);
    b = out;
  }
}

// PNG: libpng's progressive reader, fed piece by piece.

namespace {

// What the libpng callbacks share with decode. It lives in decode's frame, outside the one that a
// libpng error jumps out of, so its string, buffer and bitmap pointer outlast such a jump.
struct SPngState {
  PegBitmap* bitmap = nullptr;
  std::vector<std::uint8_t> rgba;
  std::string error;
  bool ended = false;
};

// libpng requires that an error handler does not return. The text is stored first, unless an
// earlier one is there, and the jump then lands in pngFeed.
void pngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<SPngState*>(png_get_error_ptr(png));
  if (state->error.empty()) state->error = std::string("PNG: ") + message;
  png_longjmp(png, 1);
}

// An own handler that does nothing keeps libpng from printing its warnings to the error output.
void pngWarning(png_structp, png_const_charp) {}

void pngInfo(png_structp png, png_infop info) {
  auto* state = static_cast<SPngState*>(png_get_progressive_ptr(png));
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The header's size is checked before the buffers are allocated from it.
  if (!sizeAllowed(width, height)) {
    state->error = "PNG: a picture of " + sizeText(width, height) + " is too large";
    png_longjmp(png, 1);
  }
  // These steps bring all PNG colour types to four bytes per pixel, red, green, blue, alpha:
  // palettes and low grey depths are expanded, 16-bit samples cut to 8, grey spread over three
  // channels, and a missing alpha filled with 0xFF. They must be set before png_read_update_info,
  // which works out the new row size; a width of 100 then gives 400 bytes.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  (void)png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
    state->error = "PNG: unexpected row layout";
    png_longjmp(png, 1);
  }
  state->rgba.assign(std::size_t{width} * height * 4, 0);
  state->bitmap = newImageBitmap(static_cast<int>(width), static_cast<int>(height), 32);
}

void pngRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int) {
  auto* state = static_cast<SPngState*>(png_get_progressive_ptr(png));
  // In an interlaced picture libpng passes a null row where a pass brings nothing new, and the
  // buffer's row stays as it is.
  if (state->bitmap == nullptr || row == nullptr || rowNumber >= state->bitmap->height) return;
  // Merges the pass's pixels into the row from earlier passes, which is why the whole RGBA picture
  // is kept until the end.
  png_progressive_combine_row(png, state->rgba.data() + std::size_t{rowNumber} * state->bitmap->width * 4, row);
}

void pngEnd(png_structp png, png_infop) {
  static_cast<SPngState*>(png_get_progressive_ptr(png))->ended = true;
}

// Only plain data lives in the frame that `setjmp` marks.
bool pngFeed(png_structp png, png_infop info, png_bytep data, std::size_t size) {
  // An error inside png_process_data comes back here with a non-zero value and turns into false.
  // The mark holds just while this function runs, so it is set afresh for each piece.
  if (setjmp(png_jmpbuf(png))) return false;
  png_process_data(png, info, data, size);
  return true;
}

}  // namespace

bool PegPngConvert::decode(int) {
  SPngState state;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
  if (png == nullptr) return fail("PNG: out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("PNG: out of memory");
  }
  png_set_progressive_read_fn(png, &state, pngInfo, pngRow, pngEnd);
  bool ok = true;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // Ends at the picture's end, at an error or when the input runs out; the last case is told apart
  // below.
  while (ok && !state.ended && pull(data, size)) {
    ok = pngFeed(png, info, const_cast<png_bytep>(data), size);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok && !state.ended && state.error.empty()) state.error = "PNG: the file ends before its picture";
  // A picture that broke off is kept as well, with the error reported after it. Pixels that never
  // arrived have alpha 0 in the zeroed buffer and so come out white.
  if (state.bitmap != nullptr) {
    const std::size_t n = std::size_t{state.bitmap->width} * state.bitmap->height;
    const std::uint8_t* p = state.rgba.data();
    std::uint32_t* out = state.bitmap->pixels32();
    for (std::size_t i = 0; i < n; ++i, p += 4) out[i] = overWhite(p[0], p[1], p[2], p[3]);
    addImage(state.bitmap);
  }
  if (!state.error.empty()) return fail(state.error);
  return true;
}

// BMP: Windows bitmap files of 1, 4, 8, 16, 24 and 32 bits per pixel, rows
// bottom-up or (negative height) top-down, uncompressed or with bit fields.

namespace {

// Splits a channel mask into its lowest set bit and the length of the run of ones from there:
// 0x03E0 gives shift 5 and 5 bits. A zero mask has 0 bits, and its channel reads as 0.
struct SChannelMask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit SChannelMask(std::uint32_t m) noexcept : mask(m) {
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    while (bits < 32 && ((m >> (shift + bits)) & 1u) != 0) ++bits;
  }
  std::uint32_t expand(std::uint32_t v) const noexcept {
    if (bits == 0) return 0;
    const std::uint32_t c = (v & mask) >> shift;
    // Scales a narrow channel to 0 to 255 with rounding: of 5 bits, 31 gives 255 and 16 gives
    // (4080 + 15) / 31 = 132. Wider channels keep their upper 8 bits.
    return bits >= 8 ? c >> (bits - 8) : (c * 255u + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
  }
};

}  // namespace

bool PegBmpConvert::decode(int) {
  std::uint8_t file[14];
  if (!readBytes(file, sizeof file)) return fail("BMP: the file is shorter than its header");
  if (file[0] != 'B' || file[1] != 'M') return fail("BMP: not a bitmap file");
  const std::uint32_t dataOffset = le32(file + 10);
  std::uint8_t head[124] = {};
  // The header begins with its own size, so four bytes are read first and the rest once the size
  // is known to fit the buffer.
  if (!readBytes(head, 4)) return fail("BMP: the file is shorter than its header");
  const std::uint32_t headSize = le32(head);
  if (headSize != 12 && (headSize < 40 || headSize > sizeof head)) {
    return fail("BMP: unknown header size " + std::to_string(headSize));
  }
  if (!readBytes(head + 4, headSize - 4)) return fail("BMP: the file is shorter than its header");
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = 0, colorsUsed = 0;
  // The 12-byte header has 16-bit sides and neither a compression nor a colour count field; both
  // stay 0.
  if (headSize == 12) {
    width = le16(head + 4);
    height = static_cast<std::int16_t>(le16(head + 6));
    bits = le16(head + 10);
  } else {
    width = static_cast<std::int32_t>(le32(head + 4));
    height = static_cast<std::int32_t>(le32(head + 8));
    bits = le16(head + 14);
    compression = le32(head + 16);
    colorsUsed = le32(head + 32);
  }
  const bool topDown = height < 0;
  // The sides are held in 64 bits, so even the lowest 32-bit height can be negated without
  // overflow.
  if (topDown) height = -height;
  if (width <= 0 || !sizeAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
    return fail("BMP: a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is refused");
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return fail("BMP: " + std::to_string(bits) + " bits per pixel are not supported");
  }
  // Channel masks for files that bring none: 5 bits per channel at 16 bits per pixel, 8 per
  // channel at 32.
  std::uint32_t masks[3] = {0x7C00u, 0x03E0u, 0x001Fu};
  if (bits == 32) {
    masks[0] = 0xFF0000u;
    masks[1] = 0x00FF00u;
    masks[2] = 0x0000FFu;
  }
  // The input can only be read forwards, so the bytes taken so far are counted to find how many to
  // skip before the pixel data.
  std::size_t consumed = 14 + headSize;
  if (compression == 3 && (bits == 16 || bits == 32)) {
    // After a 40-byte header the masks follow as 12 bytes of their own; longer headers have them
    // inside, at offset 40.
    if (headSize == 40) {
      std::uint8_t m[12];
      if (!readBytes(m, sizeof m)) return fail("BMP: the file ends in its colour masks");
      consumed += sizeof m;
      for (int i = 0; i < 3; ++i) masks[i] = le32(m + 4 * i);
    } else {
      for (int i = 0; i < 3; ++i) masks[i] = le32(head + 40 + 4 * i);
    }
  } else if (compression != 0) {
    return fail("BMP: compression " + std::to_string(compression) + " is not supported");
  }
  std::uint32_t table[256] = {};
  if (bits <= 8) {
    const std::uint32_t maxColors = 1u << bits;
    // A count of 0 or one beyond the depth means a full table, which also keeps the read within
    // raw: 4 bits with a count of 0 read 16 entries. Entries past a smaller count stay black.
    const std::uint32_t count = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
    const std::size_t entry = headSize == 12 ? 3 : 4;
    std::uint8_t raw[256 * 4];
    if (!readBytes(raw, count * entry)) return fail("BMP: the file ends in its colour table");
    consumed += count * entry;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = raw + i * entry;
      // The file stores blue first.
      table[i] = pegRgb(e[2], e[1], e[0]);
    }
  }
  // Unsigned subtraction follows, so an offset below the bytes already taken has to be refused
  // first.
  if (dataOffset < consumed) return fail("BMP: the pixel data overlaps the header");
  for (std::size_t skip = dataOffset - consumed; skip > 0;) {
    std::uint8_t sink[256];
    const std::size_t n = std::min(skip, sizeof sink);
    if (!readBytes(sink, n)) return fail("BMP: the file ends before its pixel data");
    skip -= n;
  }
  PegBitmap* bitmap = newImageBitmap(static_cast<int>(width), static_cast<int>(height), 32);
  // Put in the list before the rows are read, so the converter owns the bitmap if a read fails,
  // and the rows decoded by then are kept.
  addImage(bitmap);
  // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
  // = 4 groups, so 16 bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  std::vector<std::uint8_t> row(rowBytes);
  const SChannelMask red(masks[0]), green(masks[1]), blue(masks[2]);
  for (std::int64_t r = 0; r < height; ++r) {
    if (!readBytes(row.data(), rowBytes)) return fail("BMP: the file ends inside its pixel rows");
    // Bottom-up files start with the lowest row: at height 3, file row 0 goes to row 2.
    const std::int64_t y = topDown ? r : height - 1 - r;
    std::uint32_t* out = bitmap->pixels32() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (std::int64_t x = 0; x < width; ++x) {
      const std::uint8_t* p = row.data();
      std::uint32_t v = 0;
      switch (bits) {
        case 1:
          // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
          v = table[(p[x / 8] >> (7 - x % 8)) & 1u];
          break;
        case 4:
          // Even pixels sit in the upper half of the byte, odd ones in the lower.
          v = table[(p[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0Fu];
          break;
        case 8:
          v = table[p[x]];
          break;
        case 16: {
          const std::uint32_t w = le16(p + 2 * x);
          v = pegRgb(red.expand(w), green.expand(w), blue.expand(w));
          break;
        }
        case 24:
          v = pegRgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
          break;
        // Just 32 bits is left here, as other depths were refused above.
        default: {
          const std::uint32_t w = le32(p + 4 * x);
          v = pegRgb(red.expand(w), green.expand(w), blue.expand(w));
          break;
        }
      }
      out[x] = v;
    }
  }
  return true;
}

// GIF: giflib reading through its input function, one record at a time.

const std::uint32_t* PegGifConvert::colorTable() const noexcept {
  // One table speaks for the whole file just as long as no picture has brought its own; after that
  // the answer is null.
  return localTables_ || global_ == nullptr ? nullptr : global_->data();
}

const std::uint32_t* PegGifConvert::tableOf(int k) const noexcept {
  if (k < 0 || static_cast<std::size_t>(k) >= tables_.size() || tables_[static_cast<std::size_t>(k)] == nullptr) {
    return nullptr;
  }
  return tables_[static_cast<std::size_t>(k)]->data();
}

std::int32_t PegGifConvert::transparentIndexOf(int k) const noexcept {
  if (k < 0 || static_cast<std::size_t>(k) >= infos_.size()) return -1;
  const PegGifImageInfo& i = infos_[static_cast<std::size_t>(k)];
  return i.transparent ? i.transparentIndex : -1;
}

namespace {

// Copies the colours, since giflib frees its maps when the file is closed. The table has 256
// entries, with black past the map's end, so an 8-bit index cannot reach outside it.
std::shared_ptr<std::array<std::uint32_t, 256>> tableFrom(const ColorMapObject* map) {
  if (map == nullptr || map->Colors == nullptr) return nullptr;
  auto table = std::make_shared<std::array<std::uint32_t, 256>>();
  table->fill(0);
  for (int i = 0; i < map->ColorCount && i < 256; ++i) {
    table->at(static_cast<std::size_t>(i)) = pegRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
  }
  return table;
}

std::string gifErrorText(int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + (text != nullptr ? text : "unreadable file");
}

}  // namespace

bool PegGifConvert::decode(int maxImages) {
  int error = 0;
  // giflib's read function: UserData is the converter passed to DGifOpen, and a count below size
  // tells giflib that the input has ended.
  auto input = [](GifFileType* gif, GifByteType* out, int size) -> int {
    if (size <= 0) return 0;
    return static_cast<int>(
        static_cast<PegGifConvert*>(gif->UserData)->readSome(out, static_cast<std::size_t>(size)));
  };
  GifFileType* gif = DGifOpen(this, input, &error);
  if (gif == nullptr) return fail(gifErrorText(error));
  global_ = tableFrom(gif->SColorMap);
  // A graphics control block describes the picture that comes after it, so it is held here until
  // that picture is read and then reset, lest its delay or transparency carry over to the next.
  GraphicsControlBlock pending{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::string problem;
  while (imageCount() < maxImages) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
      problem = gifErrorText(gif->Error);
      break;
    }
    if (record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        problem = gifErrorText(gif->Error);
        break;
      }
      // The first byte of an extension block is its length and the data follows it; a control
      // block needs 4 bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        DGifExtensionToGCB(block[0], block + 1, &pending);
        sawControl_ = true;
      }
      // The remaining sub-blocks must be read through, up to the null that ends them, before
      // giflib can find the next record.
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
          problem = gifErrorText(gif->Error);
          break;
        }
      }
      // The break above leaves just the inner loop, so an error is checked for again here.
      if (!problem.empty()) break;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) {
      problem = "GIF: unknown record";
      break;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      problem = gifErrorText(gif->Error);
      break;
    }
    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0 ||
        !sizeAllowed(static_cast<std::uint64_t>(desc.Width), static_cast<std::uint64_t>(desc.Height))) {
      problem = "GIF: a picture of " + std::to_string(desc.Width) + " x " + std::to_string(desc.Height) +
                " pixels is refused";
      break;
    }
    // A picture's own colour map takes precedence over the file's; pictures without one share the
    // global table.
    auto table = desc.ColorMap != nullptr ? tableFrom(desc.ColorMap) : global_;
    if (desc.ColorMap != nullptr) localTables_ = true;
    if (table == nullptr) {
      problem = "GIF: a picture without colour table";
      break;
    }
    PegBitmap* bitmap = newImageBitmap(desc.Width, desc.Height, 8);
    // As with BMP, the converter owns the bitmap before its lines are decoded, so an error below
    // leaves it in the list with the remaining lines at index 0.
    addImage(bitmap);
    // The palette points into the shared table, which tables_ keeps alive; tables_ and infos_ grow
    // together with the picture list, so one number finds all three.
    bitmap->palette = table->data();
    bitmap->flags = eBitmapOwnPalette;
    tables_.push_back(table);
    PegGifImageInfo info;
    info.xOffset = desc.Left;
    info.yOffset = desc.Top;
    info.delay = pending.DelayTime;
    info.transparent = pending.TransparentColor != NO_TRANSPARENT_COLOR;
    info.transparentIndex = static_cast<std::uint8_t>(info.transparent ? pending.TransparentColor : 0);
    info.disposal = pending.DisposalMode;
    infos_.push_back(info);
    if (info.transparent) {
      bitmap->flags = static_cast<std::uint8_t>(bitmap->flags | eBitmapTransparent);
      bitmap->transparentColor = info.transparentIndex;
    }
    pending = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    const int w = desc.Width, h = desc.Height;
    // Interlaced lines come in four passes. With 10 lines the order is 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes && problem.empty(); ++pass) {
      const int start = desc.Interlace ? kStart[pass] : 0;
      const int step = desc.Interlace ? kStep[pass] : 1;
      for (int y = start; y < h; y += step) {
        if (DGifGetLine(gif, bitmap->pixels + std::size_t(y) * std::size_t(w), w) == GIF_ERROR) {
          problem = gifErrorText(gif->Error);
          break;
        }
      }
    }
    if (!problem.empty()) break;
  }
  // Closing reuses error, but the text of an earlier failure is already in problem.
  DGifCloseFile(gif, &error);
  if (!problem.empty()) return fail(problem);
  // Reached when the terminator comes before a picture, which giflib itself does not count as an
  // error.
  if (imageCount() == 0) return fail("GIF: the file holds no picture");
  return true;
}

}  // namespace peg
