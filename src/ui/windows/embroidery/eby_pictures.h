// The pictures of the embroidery window: the table of every picture its
// looks name, an entry per name as the window's statics hold them (168
// entries, 158 names: nine names have two entries, and one entry has no
// name). An entry gives the one provider the whole UI shares for its name
// (a picture is decoded once, however many widgets show it), with white
// drawn see-through; the full-screen background "SWGBACKGROUND" is drawn
// whole. The entry without a name gives no provider: a look that names it
// leaves the widget its model's picture.
//
// Transparency belongs to the shared provider, so the last window that
// dressed a widget with a name decides it for every widget of that name.
//
// Threads: the screen window thread, where looks are applied.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICMirel1::embroidery {

struct SPicture {
  // None for the entry that gives no provider.
  const char* name;
  // Drawn without its white.
  bool seeThroughWhite;
};
inline constexpr std::size_t kPictureEntries = 168;

// Every entry, in the order of the window's statics.
std::span<const SPicture> ebyPictures();
// The first entry of the name, or none.
const SPicture* findEbyPicture(std::string_view name);
// The provider of the entry: the shared one of its name with its
// transparency set, none for the entry without a name.
UIF::IUIFBitmapProvider* ebyPictureOf(const SPicture& entry);
// The provider of one of the window's pictures by name; a name the window
// does not know is an assertion failure (and gives none).
UIF::IUIFBitmapProvider* ebyPicture(const char* name);

}  // namespace UICMirel1::embroidery
