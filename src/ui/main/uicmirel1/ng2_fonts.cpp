/*
 * Maps font numbers to font files and keeps the loaded fonts in one static table. Every request
 * runs `loadAll`, which reads whatever has not been tried yet and links the Japanese pages behind
 * three of the fonts; `getFont` then picks from the table or falls back to a built-in font.
 */
#include "ui/main/uicmirel1/ng2_fonts.h"

#include <array>
#include <cstddef>

#include "ui/util/uicutil/font_file.h"

namespace UICMirel1 {

namespace {

// The values index both `kFiles` and the table of `files()`, so the order here and there must
// match and `eFileCount` must stay last.
enum EFile : std::size_t { eSmall, eMedium, eDefault, eBold, eJapanese, eFileCount };

constexpr std::array<const char*, eFileCount> kFiles{CNG2Fonts::kSmallFile, CNG2Fonts::kMediumFile,
                                                     CNG2Fonts::kDefaultFile, CNG2Fonts::kBoldFile,
                                                     CNG2Fonts::kJapaneseFile};

struct SFile {
  // Kept apart from `font`, because a null font alone cannot tell a failed file from one not yet
  // read.
  bool tried = false;
  peg::PegFont* font = nullptr;
};

std::array<SFile, eFileCount>& files() {
  static std::array<SFile, eFileCount> loaded;
  return loaded;
}

peg::PegFont* load(EFile which) {
  SFile& file = files()[which];
  if (!file.tried) {
    file.tried = true;
    file.font = UICUtil::loadFontFile(kFiles[which]);
  }
  return file.font;
}

void appendChain(peg::PegFont* font, peg::PegFont* tail) {
  // A font whose file failed has no chain to extend.
  if (font == nullptr) return;
  peg::PegFont* last = font;
  while (last->next != nullptr) last = last->next;
  last->next = tail;
}

void loadAll() {
  // Taken before any loading. Appending a second time would find the last Japanese page at the end
  // of the chain and link it back to the first, and a walk along the chain would never end.
  const bool japaneseTried = files()[eJapanese].tried;
  for (EFile which : {eSmall, eMedium, eDefault, eBold}) (void)load(which);
  if (japaneseTried) return;
  // Appended once, when the file is first read; the fonts read before it
  // are the ones it joins.
  if (peg::PegFont* japanese = load(eJapanese)) {
    for (EFile which : {eSmall, eDefault, eBold}) appendChain(files()[which].font, japanese);
  }
}

EFile fileOf(std::int32_t number) {
  switch (number) {
    case 1:
      return eSmall;
    case 2:
      return eMedium;
    case 4:
    case 5:
    case 6:
      return eBold;
    default:
      return eDefault;
  }
}

}  // namespace

peg::PegFont* CNG2Fonts::getFont(std::int32_t number) {
  loadAll();
  if (number == 0) return peg::builtinFont13();
  peg::PegFont* font = files()[fileOf(number)].font;
  return font != nullptr ? font : peg::builtinFont16();
}

namespace detail {
void forgetFontFiles() noexcept { files() = {}; }
}  // namespace detail

}  // namespace UICMirel1
