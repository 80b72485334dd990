#include "ui/windows/builder/picture_table.h"

#include <algorithm>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace UICMirel1::builder {

const SPicture* findPicture(std::span<const SPicture> table, std::string_view name) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [name](const SPicture& p) { return p.name != nullptr && name == p.name; });
  return found != table.end() ? &*found : nullptr;
}

UIF::IUIFBitmapProvider* pictureOf(const SPicture& entry) {
  if (entry.name == nullptr) return nullptr;
  UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(entry.name);
  if (entry.seeThroughWhite) provider->setTransparentColor(255, 255, 255);
  return provider;
}

UIF::IUIFBitmapProvider* pictureByName(std::span<const SPicture> table, const char* name, const char* source) {
  const SPicture* picture = name != nullptr ? findPicture(table, name) : nullptr;
  TCSI::assertThat(picture != nullptr, source);
  return picture != nullptr ? pictureOf(*picture) : nullptr;
}

}  // namespace UICMirel1::builder
