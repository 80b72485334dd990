// The pictures of the setup window: the table of every picture its looks
// name, an entry per name as the window's statics hold them (116 entries,
// 110 names: "LIGHT", "QUESTIONMARK", "AUDIO_ON", "EYE_OPEN" and
// "HOURGLASS_SMALL" have two entries each, and one entry has no name). An
// entry gives the one provider the whole UI shares for its name, drawn
// without its white; the full-screen background "SWGBACKGROUND" is handed
// out as it is, so it keeps its white until another window's entry of that
// name takes the white out of the shared provider. The entry without a name
// gives no provider: a look that names it leaves the widget its model's
// picture.
//
// Threads: the screen window thread, where looks are applied.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "ui/windows/builder/picture_table.h"

namespace UIF {
class IUIFBitmapProvider;
}

namespace UICMirel1::setup {

inline constexpr std::size_t kPictureEntries = 116;

// Every entry, in the order of the window's statics.
std::span<const builder::SPicture> setupPictures();
// The first entry of the name, or none.
const builder::SPicture* findSetupPicture(std::string_view name);
// The provider of one of the window's pictures by name, as the looks ask for
// it; a name the window does not know is an assertion failure (and gives
// none).
UIF::IUIFBitmapProvider* setupPicture(const char* name);

}  // namespace UICMirel1::setup
