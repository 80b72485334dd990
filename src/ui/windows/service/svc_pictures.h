// The pictures of the service window: the table of every picture its looks
// name, an entry per name as the window's statics hold them (121 entries,
// 115 names: "STORE", "LIGHT", "AS6-B", "AS4-N" and "OK" have two entries
// each, and one entry has no name). An entry gives the one provider the
// whole UI shares for its name, with its see-through colour set: white for
// all but the second "STORE", which drops its red. The memory stick drops
// white like everywhere else: the setup and embroidery windows share its
// picture, which can be drawn on one see-through colour only, and red would
// leave its white ground as a box on the dealer page's stick button. The
// entry without a name gives no provider: a look that names it leaves the
// widget its model's picture.
//
// Transparency belongs to the shared provider, so the last look applied
// with a name decides it for every widget of that name ("STORE" ends red
// once the pages that show the red entry are dressed).
//
// Threads: the screen window thread, where looks are applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICMirel1::service {

// The colour a picture is drawn without.
struct SSeeThrough {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

struct SPicture {
  // None for the entry that gives no provider.
  const char* name;
  SSeeThrough seeThrough;
};
inline constexpr std::size_t kPictureEntries = 121;

// Every entry, in the order of the window's statics.
std::span<const SPicture> svcPictures();
// The first entry of the name, or none; the last entry of the name, or none.
const SPicture* findSvcPicture(std::string_view name);
const SPicture* findLastSvcPicture(std::string_view name);
// The provider of the entry: the shared one of its name with its
// see-through colour set, none for the entry without a name.
UIF::IUIFBitmapProvider* svcPictureOf(const SPicture& entry);
// The provider of the first (the last) entry of one of the window's
// pictures by name, as the looks ask for it; a name the window does not know
// is an assertion failure (and gives none).
UIF::IUIFBitmapProvider* svcPicture(const char* name);
UIF::IUIFBitmapProvider* svcLastPicture(const char* name);

}  // namespace UICMirel1::service
