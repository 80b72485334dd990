/*
 * Keeps the fixed table that ties picture names to see-through colours and turns a name into the
 * shared bitmap provider. A lookup scans the table from the front or from the back, which matters
 * just for names with two entries, and the entry found is then applied to the provider. Since that
 * provider is shared by name, asking for a picture also changes how it is drawn elsewhere. A name
 * that is not in the table raises an assertion and gives null.
 */
#include "ui/windows/service/svc_pictures.h"

#include <algorithm>
#include <array>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace UICMirel1::service {

namespace {

// Passed to the assertion as the place it comes from.
constexpr const char* kSource = "uicmirel1/defaultconfig/cuiwinservice";
constexpr SSeeThrough kWhite{255, 255, 255};
constexpr SSeeThrough kRed{255, 0, 0};

// The order counts where a name appears twice: the first "STORE" drops white and the second red,
// and the two lookups tell them apart by position alone. The size is fixed, so a surplus entry
// does not compile, but a missing one would leave a nameless entry at the end.
constexpr std::array<SPicture, kPictureEntries> kPictures{{
    {"AS0-2", kWhite},
    {"AS0-3", kWhite},
    {"AS0-4", kWhite},
    {"AS0-5", kWhite},
    {"EMBROIDERYMODULE", kWhite},
    {"AS0-1", kWhite},
    {"SRC_SIGNALS", kWhite},
    {"USEREMBROIDERY", kWhite},
    {"ESC", kWhite},
    {"AS6-C", kWhite},
    {"AS6-D", kWhite},
    {"AS6-E", kWhite},
    {"AS6-F", kWhite},
    {"AS6-G", kWhite},
    {"AS6-H", kWhite},
    {"AS6-A", kWhite},
    {"AS6-I", kWhite},
    {"AS6-B", kWhite},
    {"PREVIOUS_PAGE_ENABLED", kWhite},
    {"PREVIOUS_PAGE_DISABLED", kWhite},
    {"NEXT_PAGE_ENABLED", kWhite},
    {"NEXT_PAGE_DISABLED", kWhite},
    {"AS2-A", kWhite},
    {"AS2-B", kWhite},
    {"AS2-C", kWhite},
    {"AS2-D", kWhite},
    {"SRC_3C", kWhite},
    {"LIGHT", kWhite},
    {"SRC_3B", kWhite},
    {"AS3-D", kWhite},
    {"AS3-E", kWhite},
    {"SRC_4T", kWhite},
    {"SRC_3D", kWhite},
    {"AUDIO_ON", kWhite},
    {"AS5-J", kWhite},
    {"AS3U", kWhite},
    {"OPTIC", kWhite},
    {"SRC_3G", kWhite},
    {"AS5-A", kWhite},
    {"AS5-B", kWhite},
    {"AS5-C", kWhite},
    {"VYX_RESET_SETTINGS", kWhite},
    {"THREADTENSIONOFFSET", kWhite},
    {"AS5-E", kWhite},
    {"AS4-J", kWhite},
    {"SRC_4I", kWhite},
    {"SRC_4J", kWhite},
    {"AS4-N", kWhite},
    {"AS1-A", kWhite},
    {"AS1-B", kWhite},
    {"AS1-C", kWhite},
    {"AS1-D", kWhite},
    {"AS1-F", kWhite},
    {"AS1-H", kWhite},
    {"AS1-I", kWhite},
    {"STORE", kWhite},
    {"SCROLLUP", kWhite},
    {"SCROLL_UP_DISABLED", kWhite},
    {"SCROLLDOWN", kWhite},
    {"SCROLL_DOWN_DISABLED", kWhite},
    {"MEMORYSTICK", kWhite},
    {"STORE", kRed},
    {"FOLDER_SMALL", kWhite},
    {"DEALERFIRSTNAME", kWhite},
    {"DEALERLASTNAME", kWhite},
    {"DEALERTELEPHONENUMBER", kWhite},
    {"DEALERMOBILENUMBER", kWhite},
    {nullptr, kWhite},
    {"SENSOR1", kWhite},
    {"SENSOR_LOWER_SWIVEL", kWhite},
    {"BOBBIN", kWhite},
    {"AS3-G", kWhite},
    {"FOOTPRESS", kWhite},
    {"AS4-H", kWhite},
    {"SB", kWhite},
    {"TT", kWhite},
    {"SPU", kWhite},
    {"WINKEL", kWhite},
    {"SL", kWhite},
    {"SRC_3C6", kWhite},
    {"OK", kWhite},
    {"OK", kWhite},
    {"ON", kWhite},
    {"STARTSTOPBUTTON", kWhite},
    {"MINUS", kWhite},
    {"PLUS", kWhite},
    {"KNOBSTITCHWIDTH", kWhite},
    {"SRC_3C1", kWhite},
    {"OFF", kWhite},
    {"SRC_3C2", kWhite},
    {"SRC_3C3", kWhite},
    {"SRC_3C7", kWhite},
    {"THREADCUTTERBUTTON", kWhite},
    {"QUICKREVERSEREQUESTED1", kWhite},
    {"KNOBSTITCHLENGTH", kWhite},
    {"AS3-D1", kWhite},
    {"AS6-B", kWhite},
    {"LIGHT", kWhite},
    {"RESET", kWhite},
    {"BALANCELIGHT", kWhite},
    {"FEEDDOGUP", kWhite},
    {"SWG_PERMANENT_REVERSE", kWhite},
    {"KLV_UPDA", kWhite},
    {"LOWER_BOBBIN", kWhite},
    {"XXX", kWhite},
    {"SMALLHOOP_INFO", kWhite},
    {"MIDDLEHOOP_INFO", kWhite},
    {"OVALHOOP_INFO", kWhite},
    {"VASTRIMHOOP_INFO", kWhite},
    {"AS6-H2", kWhite},
    {"AS6-H3", kWhite},
    {"AS6-H4", kWhite},
    {"AS6-H5", kWhite},
    {"AS6-H7", kWhite},
    {"AS6-H8", kWhite},
    {"AS6-H9", kWhite},
    {"AS6-H10", kWhite},
    {"EXT_BUTTON_PATTERN_END", kWhite},
    {"SRC_TESTRGB", kWhite},
    {"AS1-G", kWhite},
    {"AS4-N", kWhite},
}};

// The null test has to come first, because comparing a `string_view` with a null pointer is
// undefined. The nameless entry thus matches no name, not even an empty one.
bool isNamed(const SPicture& entry, std::string_view name) { return entry.name != nullptr && name == entry.name; }

UIF::IUIFBitmapProvider* entryOrAssert(const SPicture* entry) {
  TCSI::assertThat(entry != nullptr, kSource);
  // Tested again so that null is returned, not dereferenced, if the assertion lets the program go
  // on.
  return entry != nullptr ? svcPictureOf(*entry) : nullptr;
}

}  // namespace

// A view of the constant table, valid for the whole run.
std::span<const SPicture> svcPictures() { return kPictures; }

const SPicture* findSvcPicture(std::string_view name) {
  const auto* found = std::find_if(kPictures.begin(), kPictures.end(), [name](const SPicture& p) { return isNamed(p, name); });
  return found != kPictures.end() ? found : nullptr;
}

// Differs from `findSvcPicture` just for repeated names: "STORE" gives the red entry here and the
// white one there.
const SPicture* findLastSvcPicture(std::string_view name) {
  const auto found = std::find_if(kPictures.rbegin(), kPictures.rend(), [name](const SPicture& p) { return isNamed(p, name); });
  // `&*` turns the reverse iterator into a plain pointer to the entry it stands on.
  return found != kPictures.rend() ? &*found : nullptr;
}

UIF::IUIFBitmapProvider* svcPictureOf(const SPicture& entry) {
  // Not an error, unlike an unknown name: the nameless entry gives null without an assertion.
  if (entry.name == nullptr) return nullptr;
  UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(entry.name);
  // Set on every request, because another entry of the same name may have changed it: after the
  // last "STORE" the provider drops 255, 0, 0 until the first one is asked for and sets 255, 255,
  // 255 again.
  provider->setTransparentColor(entry.seeThrough.red, entry.seeThrough.green, entry.seeThrough.blue);
  return provider;
}

// A null name is sent straight to the assertion, since no `string_view` may be made from it.
UIF::IUIFBitmapProvider* svcPicture(const char* name) {
  return entryOrAssert(name != nullptr ? findSvcPicture(name) : nullptr);
}

UIF::IUIFBitmapProvider* svcLastPicture(const char* name) {
  return entryOrAssert(name != nullptr ? findLastSvcPicture(name) : nullptr);
}

}  // namespace UICMirel1::service
