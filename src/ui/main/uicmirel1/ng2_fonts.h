// The screen's fonts by number, read from the font files of the data root.
//
// Number 0 is the program's own 13-pixel font; 1 the small font
// ("ui_font_small.bin"), 2 the medium one ("ui_font_medium.bin"), 3 and
// every number outside 0 to 6 (negative ones too) the default font
// ("ui_font_default.bin"), 4 to 6 the bold one ("ui_font_bold.bin"). A font
// whose file cannot be read is the kit's 16-pixel font. The Japanese pages
// ("ui_font_default_japanese.bin") hang behind the last page of the small,
// default and bold fonts, one chain shared by the three: the medium font and
// font 0 draw no Japanese characters.
//
// Each file is read once, at the first request for any font; a file that
// fails is not tried again while the process runs. The fonts live until the
// process ends, whatever happens to the provider.
//
// Threads: the screen window thread only, without locks.
#pragma once

#include <cstdint>

#include "platform/peg/peg_font.h"
#include "ui/framework/uif/font_provider.h"

namespace UICMirel1 {

class CNG2Fonts final : public UIF::IUIFFontProvider {
 public:
  static constexpr const char* kSmallFile = "ui_font_small.bin";
  static constexpr const char* kMediumFile = "ui_font_medium.bin";
  static constexpr const char* kDefaultFile = "ui_font_default.bin";
  static constexpr const char* kBoldFile = "ui_font_bold.bin";
  static constexpr const char* kJapaneseFile = "ui_font_default_japanese.bin";

  // Installs itself as the UI's font provider (a second one asserts).
  CNG2Fonts() = default;
  ~CNG2Fonts() override = default;

  // The first page of the number's font; never null.
  peg::PegFont* getFont(std::int32_t number) override;
};

namespace detail {
// Forgets which files were tried, so that the next request reads them again
// (the pages read so far stay): for tests over several data roots.
void forgetFontFiles() noexcept;
}  // namespace detail

}  // namespace UICMirel1
