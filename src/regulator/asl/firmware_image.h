// A firmware image for the stitch-regulator foot as the download checked
// it: the bytes of its pages one after another and the flash word address
// of each page. It never holds more than the foot's flash takes, so however
// long the file, the image costs no more memory than the flash it fills;
// the download sends it one page at a time through a single page object
// that `fill` makes hold each page in turn.
//
// Threads: the regulator's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ASL {

class CPage;

class CFirmwareImage {
 public:
  // The foot's flash: 65536 words of 16 bits, every word address its
  // bootloader's commands can name.
  static constexpr std::size_t kFlashBytes = 131072;

  // Appends the page's bytes at its address; false, with nothing appended,
  // when the image would then hold more than the flash takes.
  bool append(const CPage& page);
  // Empties the image and gives its memory back.
  void clear() noexcept;

  std::size_t getPageCount() const noexcept { return pages_.size(); }
  std::size_t getByteCount() const noexcept { return bytes_.size(); }
  // Makes the page hold the image's page at the index (below the page
  // count; an assertion failure otherwise).
  void fill(std::size_t index, CPage& page) const;

 private:
  struct SPage {
    std::int32_t address;
    std::uint32_t offset;
  };

  std::vector<std::uint8_t> bytes_;
  std::vector<SPage> pages_;
};

}  // namespace ASL
