/*
 * Answers font numbers from one process-wide provider pointer, which the provider's constructor
 * sets and its destructor clears. Each lookup reads the pointer afresh, so fonts change over as
 * soon as a provider comes or goes. Fonts put into the fallback table are kept while a provider is
 * registered, but are answered only when there is none.
 */
#include "ui/framework/uif/font_provider.h"

#include <array>

#include "system/tcsi/assertion.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/iuiffontprovider";

IUIFFontProvider* provider = nullptr;

// The fonts of numbers 0 to 5 without a provider.
std::array<peg::PegFont*, 6>& builtInTable() {
  static std::array<peg::PegFont*, 6> table{peg::builtinFont13(), peg::builtinFont13(), peg::builtinFont13(),
                                            peg::builtinFont16(), peg::builtinFont16(), peg::builtinFont16()};
  return table;
}

}  // namespace

IUIFFontProvider::IUIFFontProvider() {
  TCSI::assertThat(provider == nullptr, kSource);
  provider = this;
}

IUIFFontProvider::~IUIFFontProvider() {
  if (provider == this) provider = nullptr;
}

peg::PegFont* getUIFFont(std::int32_t number) {
  TCSI::assertThat(number >= 0 && number <= kLastUIFFont, kSource);
  if (provider != nullptr) return provider->getFont(number);
  // Only the search for a smaller font asks for number 6 without a provider.
  if (number == kLastUIFFont) return peg::builtinFont16();
  return builtInTable()[static_cast<std::size_t>(number)];
}

peg::PegFont* getSmallerUIFFont(const peg::PegFont* font) {
  // With the table's initial fonts, the 16-pixel font is first met at number 3, so the answer is
  // number 2, the 13-pixel one; the 13-pixel font is met at 0 and answers itself.
  for (std::int32_t number = 0; number <= kLastUIFFont; ++number) {
    peg::PegFont* const candidate = getUIFFont(number);
    if (candidate == font) return number == 0 ? candidate : getUIFFont(number - 1);
  }
  return getUIFFont(kLastUIFFont);
}

std::int32_t setDefaultUIFFont(std::int32_t number, peg::PegFont* font) {
  TCSI::assertThat(number >= 0 && number < kLastUIFFont, kSource);
  builtInTable()[static_cast<std::size_t>(number)] = font;
  return number;
}

}  // namespace UIF
