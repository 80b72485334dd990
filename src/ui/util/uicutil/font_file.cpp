#include "ui/util/uicutil/font_file.h"

#include <cstdint>
#include <deque>
#include <memory>

#include "storage/fsai/file_access.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

namespace {

constexpr std::int32_t kHeaderSkip = 144;
constexpr std::int32_t kRecordHeader = 26;

struct CLoadedPage {
  peg::PegFont font;
  std::unique_ptr<std::uint16_t[]> offsets;
  std::unique_ptr<std::uint8_t[]> bitmap;
};

std::deque<std::unique_ptr<CLoadedPage>>& store() {
  static std::deque<std::unique_ptr<CLoadedPage>> pages;
  return pages;
}

std::uint32_t little(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// Reads from the file and keeps count of the bytes left in it.
class CCountedReader {
 public:
  CCountedReader(FSAI::IReader& reader, std::int64_t size) : reader_(reader), left_(size) {}
  std::int32_t read(void* buffer, std::int32_t count) {
    const std::int32_t got = reader_.read(buffer, count);
    if (got > 0) left_ -= got;
    return got > 0 ? got : 0;
  }
  std::int64_t left() const noexcept { return left_; }
  bool good() const { return reader_.isOk(); }

 private:
  FSAI::IReader& reader_;
  std::int64_t left_;
};

// Reads the page records that follow the header into the chain that starts
// at first, until the end page, the end of the file or a refused record.
void readPages(CCountedReader& in, const std::string& fileName, peg::PegFont*& first) {
  peg::PegFont* last = nullptr;
  while (in.left() > 0 && in.good()) {
    std::uint8_t header[kRecordHeader];
    if (in.read(header, kRecordHeader) < kRecordHeader) return;
    auto page = std::make_unique<CLoadedPage>();
    peg::PegFont& font = page->font;
    font.type = header[0];
    font.ascent = header[1];
    font.descent = header[2];
    font.height = header[3];
    font.bytesPerLine = static_cast<std::uint16_t>(little(header + 4, 2));
    font.firstChar = static_cast<std::uint16_t>(little(header + 6, 2));
    font.lastChar = static_cast<std::uint16_t>(little(header + 8, 2));
    const std::uint32_t n = little(header + 24, 2);
    if (2 * static_cast<std::int64_t>(n) > in.left()) {
      traceLine(TCSI::eTraceError, "Fontfile " + fileName + " declares " + std::to_string(n) +
                                       " offsets beyond its end; the page is dropped");
      return;
    }
    // An empty table stays none.
    if (n != 0) page->offsets = std::make_unique<std::uint16_t[]>(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint8_t entry[2] = {0, 0};
      in.read(entry, 2);
      page->offsets[i] = static_cast<std::uint16_t>(little(entry, 2));
    }
    std::uint8_t sizeBytes[4] = {0, 0, 0, 0};
    if (in.read(sizeBytes, 4) < 4) return;
    const std::uint32_t s = little(sizeBytes, 4);
    if (s == 0) return;
    const std::int64_t needed = static_cast<std::int64_t>(font.height) * font.bytesPerLine;
    if (static_cast<std::int64_t>(s) > in.left() && static_cast<std::int64_t>(s) > needed) {
      traceLine(TCSI::eTraceError, "Fontfile " + fileName + " declares a bitmap of " + std::to_string(s) +
                                       " bytes beyond its end; the page is dropped");
      return;
    }
    page->bitmap = std::make_unique<std::uint8_t[]>(s);
    const std::int32_t got = in.read(page->bitmap.get(), static_cast<std::int32_t>(s));
    font.offsets = page->offsets.get();
    font.offsetCount = n;
    font.data = page->bitmap.get();
    font.dataSize = s;
    if (last == nullptr) {
      first = &font;
    } else {
      last->next = &font;
    }
    last = &font;
    store().push_back(std::move(page));
    if (got < static_cast<std::int32_t>(s)) return;
  }
}

}  // namespace

peg::PegFont* loadFontFile(const std::string& fileName) {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  if (files == nullptr) return nullptr;
  peg::PegFont* first = nullptr;
  std::unique_ptr<FSAI::IReader> reader(files->createReader(false, fileName));
  if (reader != nullptr && reader->isOk()) {
    std::int64_t size = 0;
    if (reader->seek(0, FSAI::eSeekEnd)) size = reader->tell();
    reader->seek(0, FSAI::eSeekStart);
    CCountedReader in(*reader, size);
    std::uint8_t magic[2] = {0, 0};
    in.read(magic, 2);
    if (magic[0] != 0x34 || magic[1] != 0x12) {
      traceLine(TCSI::eTraceError, "Fontfile does not contain valid magic number");
    } else {
      for (std::int32_t i = 0; i < kHeaderSkip && in.left() > 0; ++i) {
        std::uint8_t skipped = 0;
        in.read(&skipped, 1);
      }
      readPages(in, fileName, first);
    }
  }
  if (first == nullptr) traceLine(TCSI::eTraceError, "Failed to load fontfile: " + fileName);
  return first;
}

namespace detail {
void releaseLoadedFonts() noexcept { store().clear(); }
}  // namespace detail

}  // namespace UICUtil
