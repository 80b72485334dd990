// A window's table of pictures: an entry per picture its looks name, in the
// order of the window's statics. An entry gives the one provider the whole
// UI shares for its name, drawn without its white where the entry says so;
// the entry without a name gives none (a look that names it leaves the
// widget its model's picture).
//
// Threads: the screen window thread, where looks are applied.
#pragma once

#include <span>
#include <string_view>

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICMirel1::builder {

struct SPicture {
  // None for the entry that gives no provider.
  const char* name;
  // Drawn without its white.
  bool seeThroughWhite;
};

// The first entry of the name, or none.
const SPicture* findPicture(std::span<const SPicture> table, std::string_view name);
// The provider of the entry: the shared one of its name, its white taken out
// where the entry says so; none for the entry without a name.
UIF::IUIFBitmapProvider* pictureOf(const SPicture& entry);
// The provider of the first entry of the name; a name the table lacks is an
// assertion failure of the window's source (and gives none).
UIF::IUIFBitmapProvider* pictureByName(std::span<const SPicture> table, const char* name, const char* source);

}  // namespace UICMirel1::builder
