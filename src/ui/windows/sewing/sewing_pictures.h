// The pictures of the sewing window: every picture name its looks and its
// builder ask for, each drawn by the one provider the whole UI shares for
// that name. All of them but the window's full-screen background are drawn
// without their white; the background is drawn whole, unless another window
// has already made white see-through on the shared provider (transparency
// belongs to the provider, not to the window that asks).
//
// Threads: the screen window thread, where looks are applied.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICMirel1::sewing {

struct SPicture {
  const char* name;
  // Drawn without its white.
  bool seeThroughWhite;
};

// Every name, in the order of the window's statics.
std::span<const SPicture> sewingPictures();
// The entry of the name, or none.
const SPicture* findSewingPicture(std::string_view name);
// The shared provider of one of the window's pictures; a name the window
// does not know is an assertion failure.
UIF::IUIFBitmapProvider* sewingPicture(const char* name);

}  // namespace UICMirel1::sewing
