// Test support for the generated windows' pictures: every loadable picture
// of a widget tree (each look, each card) by name with its transparent
// colour, as the colour type stores it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "system_window_fixture.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace mirel1test {

// The stored form of a transparent colour.
inline std::uint32_t keyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  UIF::CUIFLoadableBitmapProvider probe("probe", nullptr);
  probe.setTransparentColor(red, green, blue);
  return probe.getTransparentColor();
}

// Name to the transparent colours its providers have.
inline std::map<std::string, std::set<std::uint32_t>> pictureKeys(peg::PegThing* root) {
  std::map<std::string, std::set<std::uint32_t>> keys;
  forEachWidget(root, [&](UIF::CUIFWidget& widget) {
    for (std::int32_t state = 0; state <= 6; ++state) {
      UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(state);
      if (aspect == nullptr) continue;
      for (UIF::CUIFBitmapDescriptor* d : {aspect->getBackgroundBitmap(), aspect->getForegroundBitmap()}) {
        auto* p = d != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(d->getProvider()) : nullptr;
        if (p != nullptr) keys[p->getName()].insert(p->getTransparentColor());
      }
    }
  });
  return keys;
}

}  // namespace mirel1test
