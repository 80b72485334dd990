// The embroidery window's bitmap table and looks: one shared provider per
// name for every entry of it, white see-through on all but the background,
// and no provider for the entry without a name (the widget then shows its
// model's picture); the looks' disabled rows that name one picture keep the
// state they derive from; the cyans a look names are drawn as the kit's
// replacement colour.
#include "ui/windows/embroidery/eby_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/windows/embroidery/border_pages.h"
#include "ui/windows/embroidery/by_number_page.h"
#include "ui/windows/embroidery/delete_pages.h"
#include "ui/windows/embroidery/device_browser.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_window_fixture.h"
#include "ui/windows/embroidery/edit_hoop_pages.h"
#include "ui/windows/embroidery/edit_page.h"
#include "ui/windows/embroidery/edit_tools.h"
#include "ui/windows/embroidery/endless_page.h"
#include "ui/windows/embroidery/folder_pages.h"
#include "ui/windows/embroidery/hoop_check_pages.h"
#include "ui/windows/embroidery/hoop_positioning_pages.h"
#include "ui/windows/embroidery/layer_pages.h"
#include "ui/windows/embroidery/skip_stitches_page.h"
#include "ui/windows/embroidery/stitch_settings_page.h"
#include "ui/windows/embroidery/thread_chart_page.h"
#include "ui/windows/embroidery/thread_tension_page.h"
#include "ui/windows/embroidery/notice_pages.h"
#include "ui/windows/embroidery/running_page.h"
#include "ui/windows/embroidery/save_page.h"
#include "ui/windows/embroidery/selection_page.h"
#include "ui/windows/embroidery/stitch_check_pages.h"
#include "ui/windows/embroidery/stitch_out_page.h"
#include "ui/windows/picture_table_checks.h"

namespace eby_looks_test {
namespace {

using UICMirel1::embroidery::ebyPictureOf;
using UICMirel1::embroidery::ebyPictures;

class EbyPictureTable : public uiftest::CWidgetTest {};

TEST_F(EbyPictureTable, EveryEntryOfANameGivesItsOneSharedProvider) {
  // The size is pinned ahead of the shared check, so adding or removing an entry fails here first.
  // The figures below describe the same table and have to be kept in step with it.
  ASSERT_EQ(ebyPictures().size(), 168u);
  windowstest::expectOneSharedProviderPerName(ebyPictures(), ebyPictureOf, 158,
                                              {"HOURGLASS_SMALL", "ESC", "OK", "STITCHOFFSET", "EBY_BOBBIN",
                                               "NEXT_PAGE_ENABLED", "ZOOM_IN", "PREVIOUS_PAGE_ENABLED", "MOVE"});
}

TEST_F(EbyPictureTable, OnlyTheBackgroundKeepsItsWhite) {
  for (const auto& entry : ebyPictures()) {
    // The entry without a name has no provider to inspect, and building a std::string from its
    // null name would be undefined.
    if (entry.name == nullptr) continue;
    auto* provider = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(ebyPictureOf(entry));
    ASSERT_NE(provider, nullptr) << entry.name;
    const bool background = std::string(entry.name) == "SWGBACKGROUND";
    EXPECT_EQ(provider->hasTransparentColor(), !background) << entry.name;
    // The colour is compared only where transparency is on, and the mask drops the top byte so
    // that just the 24 colour bits count.
    if (!background) {
      EXPECT_EQ(provider->getTransparentColor() & 0xFFFFFFu, 0xFFFFFFu) << entry.name;
    }
  }
}

TEST_F(EbyPictureTable, EveryPictureALookNamesIsInTheTable) {
  // The list is kept by hand: the looks of a new page are checked only once their function is
  // added here. The spans merely view the tables, which must outlive this vector.
  std::vector<std::span<const UICMirel1::builder::SLook>> tables{UICMirel1::embroidery::frameLooks(),
                                                                UICMirel1::embroidery::selectionLooks(),
                                                                UICMirel1::embroidery::stitchOutLooks(),
                                                                UICMirel1::embroidery::noticeLooks(),
                                                                UICMirel1::embroidery::hoopCheckLooks(),
                                                                UICMirel1::embroidery::runningLooks(),
                                                                UICMirel1::embroidery::hoopPositioningLooks(),
                                                                UICMirel1::embroidery::stitchCheckLooks(),
                                                                UICMirel1::embroidery::layerLooks(),
                                                                UICMirel1::embroidery::threadTensionLooks(),
                                                                UICMirel1::embroidery::skipStitchesLooks(),
                                                                UICMirel1::embroidery::stitchSettingsLooks(),
                                                                UICMirel1::embroidery::endlessLooks(),
                                                                UICMirel1::embroidery::borderLooks(),
                                                                UICMirel1::embroidery::browserLooks(),
                                                                UICMirel1::embroidery::folderLooks(),
                                                                UICMirel1::embroidery::saveLooks(),
                                                                UICMirel1::embroidery::deleteLooks(),
                                                                UICMirel1::embroidery::byNumberLooks(),
                                                                UICMirel1::embroidery::threadChartLooks(),
                                                                UICMirel1::embroidery::editLooks(),
                                                                UICMirel1::embroidery::editToolLooks(),
                                                                UICMirel1::embroidery::editHoopLooks()};
  for (const auto& table : tables) {
    for (const auto& look : table) {
      // A look without aspects would pass the loops below without a single check, so emptiness is
      // a failure of its own.
      EXPECT_FALSE(look.aspects.empty()) << look.name;
      for (const auto& aspect : look.aspects) {
        for (const char* name : {aspect.background, aspect.foreground}) {
          // An aspect may leave out either picture, so a null or empty name is skipped and not
          // looked up.
          if (name != nullptr && *name != '\0') {
            EXPECT_NE(UICMirel1::embroidery::findEbyPicture(name), nullptr) << look.name << ": " << name;
          }
        }
      }
    }
  }
}

// A disabled row that names only its foreground: the aspect is state 0's
// copy with the kit's derived changes (no fill, pictures greyed), the
// foreground replaced.
TEST_F(EbyPictureTable, ADisabledRowNamingOnlyItsForegroundKeepsTheNormalStatesMode) {
  UIF::CUIFPanel stick(0, 0, 100, 50, 0, 0);
  // The fill is set before the look is applied, so state 0 has a valid one for state 1 to lose.
  // Otherwise the check that state 1 has no fill could pass without the derivation having cleared
  // anything.
  stick.getVisualAspect(0)->fillColor() = UIF::CUIFColor(10, 20, 30);
  UICMirel1::builder::applyLook(&stick,
                                UICMirel1::embroidery::selectionLook(UICMirel1::embroidery::ESelectionLook::DEVICE_MEMORYSTICK),
                                nullptr);
  UIF::CUIFVisualAspect* normal = stick.findVisualAspect(0);
  UIF::CUIFVisualAspect* disabled = stick.findVisualAspect(1);
  // Stops the test before the many reads through this pointer if the look created no state 1.
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->drawMode(), normal->drawMode());
  EXPECT_TRUE(normal->fillColor().isValid());
  EXPECT_FALSE(disabled->fillColor().isValid()) << "no fill in state 1";
  // A missing descriptor, a missing provider or one of another type gives an empty string, so a
  // lookup that fails shows up as a name mismatch instead of a crash.
  const auto named = [](UIF::CUIFBitmapDescriptor* d) {
    auto* p = d != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(d->getProvider()) : nullptr;
    return p != nullptr ? std::string(p->getName()) : std::string();
  };
  // The row does not name this background, so it must come from state 0, while the foreground
  // below is replaced: "OFF" here against "MEMORYSTICK" in the normal state.
  EXPECT_EQ(named(disabled->getBackgroundBitmap()), "BUTTONDEVICENORMAL");
  // This is the draw mode of the bitmap descriptor, separate from the aspect's own draw mode,
  // which was compared with state 0 above. The greying changes the first and leaves the second
  // alone.
  EXPECT_EQ(disabled->getBackgroundBitmap()->getDrawMode(), 2) << "greyed";
  EXPECT_EQ(named(disabled->getForegroundBitmap()), "OFF");
  EXPECT_EQ(named(normal->getForegroundBitmap()), "MEMORYSTICK");
}

// On the screen with the test data set.
class EbyLookDrawing : public ebywindowtest::EbyWindow {
 protected:
  // The widget drawn alone on the screen's root.
  void drawAlone(UIF::CUIFWidget* widget) {
    // The widget is added inside onWindow and the screen is settled afterwards, so callers can
    // read pixels as soon as this returns.
    onWindow([&] { kit_->root().add(widget, true); });
    settle();
  }
  // Decodes the named picture afresh, apart from the shared table, and returns the colour of its
  // middle pixel as 24 bits. This gives an expected value that does not depend on how a widget
  // draws it.
  std::uint32_t colourOf(const char* picture) {
    std::uint32_t colour = 0;
    onWindow([&] {
      MMU::CRcPtr<UIF::CUIFStreamedBitmapProvider> provider(new UIF::CUIFStreamedBitmapProvider());
      // A failed assertion leaves only the lambda, so the failure is recorded but the function
      // still returns 0 and the calling test goes on.
      ASSERT_TRUE(provider->initFromStream(bitmaps_->openStream(picture))) << picture;
      const peg::PegBitmap* decoded = provider->getBitmap();
      // The pixels lie row by row, so the index is the width times the middle row plus the middle
      // column. A picture 60 wide and 45 high would be read at 60 * 22 + 30 = 1350. The value is
      // copied out while the provider still holds the bitmap.
      colour = decoded->pixels32()[decoded->width * (decoded->height / 2) + decoded->width / 2] & 0xFFFFFFu;
    });
    return colour;
  }
};

TEST_F(EbyLookDrawing, TheCyansALookNamesAreDrawnAsTheKitsReplacement) {
  // Static storage keeps the aspect rows alive for as long as the looks built on them are used.
  static constexpr std::array<UICMirel1::builder::SAspect, 1> kCyan{
      {{.state = 0, .drawMode = 1, .fill = UICMirel1::builder::rgba(0, 255, 255, 0)}}};
  // The second cyan differs only in its red part, 128 instead of 0, and must end up as the same
  // replacement colour.
  static constexpr std::array<UICMirel1::builder::SAspect, 1> kPaleCyan{
      {{.state = 0, .drawMode = 1, .fill = UICMirel1::builder::rgba(128, 255, 255, 0)}}};
  const UICMirel1::builder::SLook cyan{"CYAN", kCyan, UICMirel1::embroidery::ebyPicture};
  const UICMirel1::builder::SLook pale{"PALE", kPaleCyan, UICMirel1::embroidery::ebyPicture};
  UIF::CUIFPanel* a = nullptr;
  UIF::CUIFPanel* b = nullptr;
  onWindow([&] {
    a = new UIF::CUIFPanel(10, 10, 20, 20, 0, 0);
    // Panel a spans x 10 to 30 and panel b 40 to 60, so they do not overlap and the points read
    // below, x 20 and x 50, are their centres.
    b = new UIF::CUIFPanel(40, 10, 20, 20, 0, 0);
    UICMirel1::builder::applyLook(a, cyan, nullptr);
    UICMirel1::builder::applyLook(b, pale, nullptr);
  });
  drawAlone(a);
  drawAlone(b);
  // Both fills must come out as this one colour. If the replacement were skipped, the points would
  // show 0x00FFFF and 0x80FFFF instead.
  EXPECT_EQ(shownAt(20, 20), 0xA0F0F5u);
  EXPECT_EQ(shownAt(50, 20), 0xA0F0F5u);
}

// The unnamed entry leaves the descriptor to the model's picture.
TEST_F(EbyLookDrawing, TheEntryWithoutANameShowsTheModelsPicture) {
  // Overrides only the picture, so the model has a bitmap of its own to offer when the widget's
  // descriptor has none.
  class CPictured final : public UIF::CUIFDefaultPresentationModel {
   public:
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return UICMirel1::embroidery::ebyPicture("MACHINE"); }
  };
  const UICMirel1::embroidery::SPicture* unnamed = nullptr;
  // Searching for the null name avoids relying on the entry's place in the table. With several
  // such entries the last one would be used.
  for (const auto& entry : ebyPictures()) {
    if (entry.name == nullptr) unnamed = &entry;
  }
  ASSERT_NE(unnamed, nullptr);
  UIF::CUIFPanel* shown = nullptr;
  onWindow([&] {
    shown = new UIF::CUIFPanel(100, 100, 60, 45, new CPictured(), 0, 0);
    // The provider handed over is the null one of the unnamed entry. The descriptor therefore
    // exists but carries no picture, which is the case where the model's picture has to step in.
    shown->getVisualAspect(0)->foregroundBitmap()->setBitmap(ebyPictureOf(*unnamed), UIF::CUIFAlignment(0, 0, 0, 0, false));
  });
  drawAlone(shown);
  // The point is the panel's centre, 100 + 60 / 2 = 130 across and 100 + 45 / 2 = 122 down in
  // whole numbers. It is compared with the middle pixel of the picture, so the two agree only
  // while the picture is drawn centred in the panel or its colour is the same at both points.
  EXPECT_EQ(shownAt(130, 122), colourOf("MACHINE"));
}

}  // namespace
}  // namespace eby_looks_test
