/*
 * Limits drawing and screen copies to the window's visible area. A copy is encoded as a PNG in
 * memory, gets a text chunk spliced in behind its header, and is written under the first free
 * number in the copy folder. An empty path tells the caller that no picture was made.
 */
#include "ui/framework/uuiwin32/peg_win_screen_32bit.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/peg/peg_png.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"
#include "ui/framework/uuiwin32/uuiwin32_trace.h"

namespace UUIWin32 {
namespace {

// A PNG begins with an 8-byte signature and the header chunk: 4 bytes of length, 4 of type, 13 of
// data and 4 of checksum, 25 in all.
constexpr std::size_t kSignatureAndHeader = 8 + 25;

// PNG numbers have the high byte first: 27 becomes 00 00 00 1B.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A text chunk with the picture's description, behind the image header.
void addDescription(std::vector<std::uint8_t>& png) {
  static constexpr char kKeyword[] = "Description";
  std::vector<std::uint8_t> chunk;
  // sizeof counts the keyword's closing zero, which the chunk needs as separator: 12 + 15
  // characters of text = 27.
  const std::size_t length = sizeof(kKeyword) + std::strlen(CPegWinScreen32Bit::kDescription);
  putWord(chunk, static_cast<std::uint32_t>(length));
  for (const char c : std::string_view("tEXt")) chunk.push_back(static_cast<std::uint8_t>(c));
  chunk.insert(chunk.end(), kKeyword, kKeyword + sizeof(kKeyword));
  const char* text = CPegWinScreen32Bit::kDescription;
  chunk.insert(chunk.end(), text, text + std::strlen(text));
  // The checksum covers type and data but not the length, so the first 4 bytes are skipped.
  const auto crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  putWord(chunk, static_cast<std::uint32_t>(crc));
  png.insert(png.begin() + kSignatureAndHeader, chunk.begin(), chunk.end());
}

}  // namespace

std::string screenCopyFolder() {
  if (const char* dir = std::getenv("VYX_SCREENCOPY_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (auto* files = dynamic_cast<FSAWin32::CFileAccessFactory*>(FSAI::getFileAccessFactory())) {
    return files->getDataRoot();
  }
  return ".";
}

void CPegWinScreen32Bit::showInvalidArea(const peg::PegRect& area) {
  // Edges are inclusive, hence the -1: a client width of 480 ends at column 479.
  const peg::PegRect r = area & peg::PegRect(0, 0, clientWidth() - 1, clientHeight() - 1);
  if (r.isEmpty()) return;
  lastShown_ = r;
  PegDisplayScreen::showInvalidArea(r);
}

std::string CPegWinScreen32Bit::copyToClipboard(const peg::PegRect& rect) {
  const peg::PegRect r = rect & peg::PegRect(0, 0, clientWidth() - 1, clientHeight() - 1);
  if (r.isEmpty()) return {};
  std::vector<std::uint8_t> png;
  std::string error;
  if (!peg::encodePng(shownBuffer() + r.top * pitch() + r.left, r.width(), r.height(), pitch(), png,
                      error)) {
    traceError("screen copy: " + error);
    return {};
  }
  addDescription(png);
  std::error_code ec;
  // A failure here is not reported by itself; it shows when the file cannot be written.
  std::filesystem::create_directories(copyFolder_, ec);
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "screen-%04d.png", n);
    const std::filesystem::path path = std::filesystem::path(copyFolder_) / name;
    // Existing pictures are kept and gaps are filled: with 0001 and 0003 present, the new one is
    // 0002.
    if (std::filesystem::exists(path, ec)) continue;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing before the test flushes the data, so that a late write error is noticed too.
    file.close();
    if (!file) {
      traceError("screen copy: " + path.string() + " cannot be written");
      return {};
    }
    return path.string();
  }
  traceError("screen copy: " + copyFolder_ + " holds screen-0001.png to screen-9999.png already");
  return {};
}

}  // namespace UUIWin32
