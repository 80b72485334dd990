// The looks of the service window's test and adjustment pages: a disabled
// key tile of "4b Buttons" derived from its normal state with "OFF" in its
// top left corner, the light cyans of every look stored as the UI's own
// (160, 240, 245) with their alpha bytes kept, and looks that leave a text or
// a picture to the widget's model showing the model's on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/windows/service/svc_gallery_rows.h"
#include "ui/windows/service/svc_look_screen.h"
#include "ui/windows/service/svc_looks.h"

namespace svc_page_looks_test {
namespace {

using UICMirel1::builder::applyLook;
using UICMirel1::builder::EWidget;
using UICMirel1::builder::SLook;
using UICMirel1::builder::SWidget;
using UICMirel1::service::ESignalLook;
using UICMirel1::service::signalLook;

using svclooktest::shownPictureName;

class SvcPageLooks : public uiftest::CWidgetTest {};

// Set right after the normal state, the disabled state is the framework's
// copy of it (the ellipse kept, its fill dropped) with only the background
// replaced by "OFF" in the top left corner, drawn as it is.
TEST_F(SvcPageLooks, ADisabledKeyTileShowsOffAtItsTopLeft) {
  const std::vector<std::pair<ESignalLook, const char*>> keys{
      {ESignalLook::KEY_3C1, "SRC_3C1"},
      {ESignalLook::KEY_3C2, "SRC_3C2"},
      {ESignalLook::KEY_3C3, "SRC_3C3"},
      {ESignalLook::KEY_START_STOP, "STARTSTOPBUTTON"},
      {ESignalLook::KEY_3C7, "SRC_3C7"},
      {ESignalLook::KEY_THREAD_CUTTER, "THREADCUTTERBUTTON"},
      {ESignalLook::KEY_QUICK_REVERSE, "QUICKREVERSEREQUESTED1"}};
  for (const auto& [look, key] : keys) {
    SCOPED_TRACE(key);
    UIF::CUIFPanel tile(0, 0, 53, 53, 0, 0);
    applyLook(&tile, signalLook(look), nullptr);
    UIF::CUIFVisualAspect* normal = tile.findVisualAspect(0);
    UIF::CUIFVisualAspect* disabled = tile.findVisualAspect(1);
    UIF::CUIFVisualAspect* selected = tile.findVisualAspect(2);
    ASSERT_NE(disabled, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(shownPictureName(normal->getBackgroundBitmap()), key);
    EXPECT_EQ(normal->drawMode(), 8);
    EXPECT_EQ(normal->fillColor().getValue() & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(shownPictureName(disabled->getBackgroundBitmap()), "OFF");
    const UIF::CUIFAlignment& at = disabled->getBackgroundBitmap()->getAlignment();
    EXPECT_EQ(at.getHorizontalMode(), 0);
    EXPECT_EQ(at.getHorizontalOffset(), 0);
    EXPECT_EQ(at.getVerticalMode(), 0);
    EXPECT_EQ(at.getVerticalOffset(), 0);
    EXPECT_EQ(disabled->drawMode(), 8) << "the ellipse of the normal state";
    EXPECT_FALSE(disabled->fillColor().isValid()) << "derived: no fill";
    EXPECT_EQ(disabled->getBackgroundBitmap()->getDrawMode(), UIF::IUIFBitmapProvider::eDrawPlain)
        << "set anew: not greyed";
    EXPECT_EQ(shownPictureName(selected->getBackgroundBitmap()), key);
    EXPECT_EQ(selected->fillColor().getValue() & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(selected->frameColor().getValue() & 0xFFFFFFu, 0x000000u);
    EXPECT_TRUE(selected->frameColor().isValid());
    EXPECT_EQ(selected->valueTextDescriptor()->getProvider(), nullptr) << "the model's text";
  }
}

// Every disabled state a look sets is the framework's derivation of the
// finished state before it with only the pictures the look names replaced:
// the key tiles, the page buttons and every scroll button alike.
TEST_F(SvcPageLooks, ADerivedDisabledStateDiffersFromItsBaseOnlyInItsPicture) {
  std::vector<std::string> derivedLooks;
  for (const auto& table : UICMirel1::service::svcLookTables()) {
    for (const SLook& look : table) {
      std::vector<UICMirel1::builder::SAspect> baseRows;
      for (const auto& row : look.aspects) {
        if (row.drawMode != UICMirel1::builder::kKeep) baseRows.push_back(row);
      }
      if (baseRows.size() == look.aspects.size()) continue;
      derivedLooks.emplace_back(look.name);
      UIF::CUIFPanel dressed(0, 0, 60, 41, 0, 0);
      UIF::CUIFPanel baseOnly(0, 0, 60, 41, 0, 0);
      applyLook(&dressed, look, nullptr);
      applyLook(&baseOnly, {look.name, baseRows, look.picture}, nullptr);
      for (const auto& row : look.aspects) {
        if (row.drawMode != UICMirel1::builder::kKeep) continue;
        SCOPED_TRACE(std::string(look.name) + " state " + std::to_string(row.state));
        EXPECT_EQ(row.state % 2, 1) << "only a disabled state is derived";
        UIF::CUIFVisualAspect* shown = dressed.findVisualAspect(row.state);
        UIF::CUIFVisualAspect* derived = baseOnly.getVisualAspect(row.state);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->drawMode(), derived->drawMode());
        EXPECT_EQ(shown->fillColor().isValid(), derived->fillColor().isValid());
        EXPECT_EQ(shown->fillColor().getValue(), derived->fillColor().getValue());
        EXPECT_EQ(shown->frameColor().getValue(), derived->frameColor().getValue());
        const auto expectPicture = [](UIF::CUIFBitmapDescriptor* got, UIF::CUIFBitmapDescriptor* base, const char* named) {
          EXPECT_EQ(shownPictureName(got), named != nullptr ? std::string(named) : shownPictureName(base));
        };
        expectPicture(shown->getBackgroundBitmap(), derived->getBackgroundBitmap(), row.background);
        expectPicture(shown->getForegroundBitmap(), derived->getForegroundBitmap(), row.foreground);
      }
    }
  }
  for (const char* expected : {"KEY_3C1", "PREVIOUS_PAGE", "TRACE_SCROLL_UP", "SCRIPT_SCROLL_UP", "SCRIPT_SCROLL_DOWN"}) {
    EXPECT_NE(std::find(derivedLooks.begin(), derivedLooks.end(), expected), derivedLooks.end()) << expected;
  }
}

// Every fill and frame written as (0, 255, 255) or (128, 255, 255) is the
// UI's own light cyan on the widget, with the alpha byte the look gives it.
TEST_F(SvcPageLooks, TheLightCyansAreTheUisOwnWithTheirAlphaKept) {
  std::vector<std::string> checked;
  for (const auto& table : UICMirel1::service::svcLookTables()) {
    for (const SLook& look : table) {
      UIF::CUIFPanel widget(0, 0, 90, 58, 0, 0);
      applyLook(&widget, look, nullptr);
      for (const auto& row : look.aspects) {
        UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(row.state);
        ASSERT_NE(aspect, nullptr) << look.name;
        for (const auto& [written, shown] : {std::pair{row.fill, &aspect->fillColor()}, std::pair{row.frame, &aspect->frameColor()}}) {
          const bool lightCyan = written.set && !written.hidden && (written.red == 0 || written.red == 128) &&
                                 written.green == 255 && written.blue == 255;
          if (!lightCyan) continue;
          EXPECT_EQ(shown->getValue(), (static_cast<std::uint32_t>(written.alpha) << 24) | 0xA0F0F5u)
              << look.name << " state " << row.state;
          checked.push_back(std::string(look.name) + "/" + std::to_string(row.state) + "/" +
                            std::to_string(written.alpha));
        }
      }
    }
  }
  // Among them the selected icons at alpha 2 and a selected bar's frame.
  for (const char* expected : {"THREAD_TENSION_ICON/2/2", "STEPPER_F/2/2", "FIRMWARE_ICON/2/2", "BRIGHTNESS_BAR/2/0",
                               "KNOB_BAR/2/0", "SCRIPT_ROW/2/0", "OK/2/0"}) {
    EXPECT_NE(std::find(checked.begin(), checked.end(), expected), checked.end()) << expected;
  }
}

class SvcModelShown : public svclooktest::SvcLookScreen {
 protected:
  // The leftmost and the rightmost column of the rectangle where the
  // colour is shown, -1 for none.
  std::pair<int, int> columnsOf(std::uint32_t rgb, int x, int y, int w, int h) {
    std::pair<int, int> found{-1, -1};
    for (int cx = x; cx < x + w; ++cx) {
      for (int cy = y; cy < y + h; ++cy) {
        if (shownAt(cx, cy) != rgb) continue;
        if (found.first < 0) found.first = cx;
        found.second = cx;
        break;
      }
    }
    return found;
  }
};

// "Position:" is the look's own text, black at the left; the value is the
// model's, blue, right-aligned 6 pixels from the right edge.
TEST_F(SvcModelShown, TheReadoutPositionShowsTheModelsValueBlueAtTheRight) {
  std::vector<SWidget> rows = svcgallery::svcFrameRows();
  rows.push_back(svcgallery::svcRow(3, EWidget::ePanel, 0, 0, 480, 272, UICMirel1::service::EFrameLook::PLAIN));
  SWidget position = svcgallery::svcRow(4, EWidget::ePanel, 266, 64, 182, 36, ESignalLook::POSITION);
  position.model = svclooktest::kShowsText;
  rows.push_back(position);
  show(rows);
  const auto [blueFrom, blueTo] = columnsOf(0x0000FFu, 266, 64, 182, 36);
  ASSERT_GE(blueFrom, 0) << "the model's text drawn blue";
  EXPECT_LE(blueTo, 266 + 182 - 6 - 1);
  EXPECT_GE(blueTo, 266 + 182 - 6 - 3) << "right-aligned 6 pixels from the edge";
  EXPECT_GT(blueFrom, 266 + 182 / 2) << "in the right half";
  const auto [blackFrom, blackTo] = columnsOf(0x000000u, 268, 66, 120, 32);
  ASSERT_GE(blackFrom, 0) << "the look's own label";
  EXPECT_LE(blackFrom, 266 + 3 + 2);
  EXPECT_LT(blackTo, blueFrom);
}

// A script row with no picture of its own shows its model's picture 4
// pixels from its left edge and the model's text after it.
TEST_F(SvcModelShown, AScriptRowShowsItsModelsPictureAndText) {
  std::vector<SWidget> rows = svcgallery::svcFrameRows();
  rows.push_back(svcgallery::svcRow(3, EWidget::ePanel, 0, 0, 480, 272, UICMirel1::service::EScriptLook::SCRIPT_PAGE));
  SWidget row = svcgallery::svcRow(4, EWidget::eButton, 5, 4, 468, 51, UICMirel1::service::EScriptLook::SCRIPT_ROW);
  row.model = svclooktest::kPictured;
  rows.push_back(row);
  show(rows);
  const std::uint32_t picture = vyxtest::uiTestColour(svclooktest::kGalleryPicture);
  const auto [from, to] = columnsOf(picture, 5, 4, 468, 51);
  ASSERT_GE(from, 0) << "the model's picture";
  EXPECT_EQ(from, 5 + 4);
  const auto [textFrom, textTo] = columnsOf(0x000000u, to + 1, 6, 200, 47);
  EXPECT_GT(textFrom, to) << "the model's text after the picture";
  EXPECT_LE(textFrom, to + 7 + 3);
}

}  // namespace
}  // namespace svc_page_looks_test
