// The service window's bitmap table and the looks of its frame, main menu
// and shared buttons: one shared provider per name for both entries of it,
// the second "STORE" drawn without its red and the memory stick without
// white, the entry without a name giving none; the page buttons' disabled
// states derived from the state before them with only their picture
// replaced; one text provider per look shared by its states; and the main
// menu drawn on the headless screen with the test data set.
#include "ui/windows/service/svc_pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/windows/picture_table_checks.h"
#include "ui/windows/service/svc_frame_looks.h"
#include "ui/windows/service/svc_gallery_rows.h"
#include "ui/windows/service/svc_info_looks.h"
#include "ui/windows/service/svc_menu_looks.h"
#include "ui/windows/service/svc_readout_looks.h"
#include "ui/windows/service/svc_look_screen.h"
#include "ui/windows/service/svc_looks.h"

namespace svc_looks_test {
namespace {

using UICMirel1::builder::applyLook;
using UICMirel1::service::EFrameLook;
using UICMirel1::service::frameLook;
using UICMirel1::service::svcPictureOf;
using UICMirel1::service::svcPictures;

using svclooktest::shownPictureName;

std::uint32_t seeThroughOf(const char* name) {
  auto* provider = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(UIF::CUIFLoadableBitmapProvider::getProvider(name));
  return provider != nullptr && provider->hasTransparentColor() ? provider->getTransparentColor() & 0xFFFFFFu : 0u;
}

class SvcPictureTable : public uiftest::CWidgetTest {};

TEST_F(SvcPictureTable, EveryEntryOfANameGivesItsOneSharedProvider) {
  ASSERT_EQ(svcPictures().size(), 121u);
  windowstest::expectOneSharedProviderPerName(svcPictures(), svcPictureOf, 115,
                                              {"STORE", "LIGHT", "AS6-B", "AS4-N", "OK"});
}

TEST_F(SvcPictureTable, TheSecondStoreDropsItsRedTheOthersAndTheMemoryStickTheirWhite) {
  std::set<std::string> red;
  for (const auto& entry : svcPictures()) {
    if (entry.name == nullptr) continue;
    (void)svcPictureOf(entry);
    if (seeThroughOf(entry.name) == 0xFF0000u) red.insert(entry.name);
  }
  // Applied in table order: the red "STORE" entry comes after the white one.
  EXPECT_EQ(red, (std::set<std::string>{"STORE"}));
  // The stick's picture is the setup's and the embroidery's as well, drawn
  // on white.
  EXPECT_EQ(seeThroughOf("MEMORYSTICK"), 0xFFFFFFu);
  // The last entry applied decides for the shared provider.
  (void)UICMirel1::service::svcPicture("STORE");
  EXPECT_EQ(seeThroughOf("STORE"), 0xFFFFFFu);
  (void)UICMirel1::service::svcLastPicture("STORE");
  EXPECT_EQ(seeThroughOf("STORE"), 0xFF0000u);
  (void)UICMirel1::service::svcLastPicture("OK");
  EXPECT_EQ(seeThroughOf("OK"), 0xFFFFFFu);
}

TEST_F(SvcPictureTable, EveryPictureALookNamesIsInTheTable) {
  for (const auto& table : UICMirel1::service::svcLookTables()) {
    for (const auto& look : table) {
      EXPECT_FALSE(look.aspects.empty()) << look.name;
      for (const auto& aspect : look.aspects) {
        for (const char* name : {aspect.background, aspect.foreground}) {
          if (name != nullptr && *name != '\0') {
            EXPECT_NE(UICMirel1::service::findSvcPicture(name), nullptr) << look.name << ": " << name;
          }
        }
      }
    }
  }
}

// The looks applied in the order of the window's pages leave "STORE" keyed
// red, as the last of them that names it shows the red-keyed entry.
TEST_F(SvcPictureTable, AfterAllLooksTheStoreIsKeyedRed) {
  // The widgets hold the providers while they live.
  std::vector<std::unique_ptr<UIF::CUIFPanel>> dressed;
  for (const auto& table : UICMirel1::service::svcLookTables()) {
    for (const auto& look : table) {
      dressed.push_back(std::make_unique<UIF::CUIFPanel>(0, 0, 83, 58, 0, 0));
      applyLook(dressed.back().get(), look, nullptr);
    }
  }
  EXPECT_EQ(seeThroughOf("STORE"), 0xFF0000u);
  EXPECT_EQ(seeThroughOf("MEMORYSTICK"), 0xFFFFFFu);
  EXPECT_EQ(seeThroughOf("AS1-I"), 0xFFFFFFu);
}

// The page buttons: a disabled state is the framework's derivation of the
// finished state before it, with only the foreground replaced.
TEST_F(SvcPictureTable, ADisabledPageButtonShowsTheDisabledPictureOfItsWay) {
  struct SCase {
    EFrameLook look;
    const char* enabled;
    const char* disabled;
  };
  for (const SCase& c : {SCase{EFrameLook::PREVIOUS_PAGE, "PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED"},
                         SCase{EFrameLook::NEXT_PAGE, "NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED"}}) {
    SCOPED_TRACE(c.disabled);
    UIF::CUIFPanel button(0, 0, 60, 41, 0, 0);
    applyLook(&button, frameLook(c.look), nullptr);
    // What the framework derives from the enabled states alone.
    const auto& rows = frameLook(c.look).aspects;
    const std::array<UICMirel1::builder::SAspect, 2> enabledRows{rows[0], rows[2]};
    UIF::CUIFPanel plain(0, 0, 60, 41, 0, 0);
    applyLook(&plain, {"ENABLED", enabledRows, UICMirel1::service::svcPicture}, nullptr);
    for (const auto& [base, derived] : {std::pair{0, 1}, std::pair{2, 3}}) {
      SCOPED_TRACE(derived);
      UIF::CUIFVisualAspect* from = button.findVisualAspect(base);
      UIF::CUIFVisualAspect* to = button.findVisualAspect(derived);
      UIF::CUIFVisualAspect* expected = plain.getVisualAspect(derived);
      ASSERT_NE(to, nullptr);
      EXPECT_EQ(shownPictureName(from->getForegroundBitmap()), c.enabled);
      EXPECT_EQ(shownPictureName(to->getForegroundBitmap()), c.disabled);
      EXPECT_EQ(shownPictureName(expected->getForegroundBitmap()), c.enabled) << "derived alone: the enabled picture";
      EXPECT_EQ(to->drawMode(), expected->drawMode());
      EXPECT_EQ(to->fillColor().isValid(), expected->fillColor().isValid());
      EXPECT_EQ(to->fillColor().getValue(), expected->fillColor().getValue());
      EXPECT_EQ(to->getForegroundBitmap()->getAlignment().getHorizontalMode(), 1);
    }
    EXPECT_EQ(button.findVisualAspect(0)->drawMode(), 4);
    EXPECT_EQ(button.findVisualAspect(2)->drawMode(), 6);
  }
}

TEST_F(SvcPictureTable, TheStatesOfALookShareOneProviderOfItsLiteralText) {
  UIF::CUIFPanel button(0, 0, 144, 53, 0, 0);
  applyLook(&button, frameLook(EFrameLook::CHAPTER_4), nullptr);
  UIF::IUIFTextProvider* normal = button.findVisualAspect(0)->getLabelText()->getProvider();
  ASSERT_NE(normal, nullptr);
  EXPECT_STREQ(normal->getText(), "4");
  EXPECT_EQ(button.findVisualAspect(2)->getLabelText()->getProvider(), normal);
  UIF::CUIFPanel other(0, 0, 144, 53, 0, 0);
  applyLook(&other, frameLook(EFrameLook::CHAPTER_4), nullptr);
  EXPECT_NE(other.findVisualAspect(0)->getLabelText()->getProvider(), normal) << "one per widget dressed";
}

// The escape buttons selected: cyan, without and with their picture.
TEST_F(SvcPictureTable, TheSelectedEscapeButtonsAreCyanOneWithItsPicture) {
  UIF::CUIFPanel a(0, 0, 60, 41, 0, 0);
  UIF::CUIFPanel b(0, 0, 60, 41, 0, 0);
  applyLook(&a, frameLook(EFrameLook::ESCAPE), nullptr);
  applyLook(&b, frameLook(EFrameLook::ESCAPE_KEEPING_PICTURE), nullptr);
  EXPECT_EQ(shownPictureName(a.findVisualAspect(0)->getBackgroundBitmap()), "ESC");
  EXPECT_EQ(shownPictureName(a.findVisualAspect(2)->getBackgroundBitmap()), "");
  EXPECT_EQ(shownPictureName(b.findVisualAspect(2)->getBackgroundBitmap()), "ESC");
}

// The tiles of the menus vary per instance: picture or none, the frame of
// the selected state, the pressed state, the letter's distance from the left.
TEST_F(SvcPictureTable, TheMenuTilesVaryPerInstance) {
  using UICMirel1::service::EMenuLook;
  struct SCase {
    EMenuLook look;
    const char* picture;  // "" for none
    std::uint32_t selectedFrame;  // 0 for none set
    bool pressed;
    int letterOffset;
  };
  constexpr std::uint32_t kGreyFrame = 0x808080u;
  constexpr std::uint32_t kReplacedCyan = 0xA0F0F5u;
  for (const SCase& c : {SCase{EMenuLook::EMBROIDERY_A, "AS6-A", kGreyFrame, false, 7},
                         SCase{EMenuLook::EMBROIDERY_J, "USEREMBROIDERY", 0, true, 7},
                         SCase{EMenuLook::EMBROIDERY_K, "", 0, true, 7},
                         SCase{EMenuLook::DISPLAY_A, "AS2-A", kGreyFrame, false, 3},
                         SCase{EMenuLook::DISPLAY_C, "AS2-C", kReplacedCyan, false, 7},
                         SCase{EMenuLook::DISPLAY_E, "", kGreyFrame, false, 7},
                         SCase{EMenuLook::SIGNALS_H, "AS3-E", kGreyFrame, false, 3},
                         SCase{EMenuLook::ADJUSTMENTS_D, "AS4-N", kGreyFrame, false, 7},
                         SCase{EMenuLook::ADJUSTMENTS_J, "THREADTENSIONOFFSET", 0, true, 7},
                         SCase{EMenuLook::SERVICE_INFO_A, "AS1-A", 0, false, 7}}) {
    const UICMirel1::builder::SLook& look = UICMirel1::service::menuLook(c.look);
    SCOPED_TRACE(look.name);
    UIF::CUIFPanel tile(0, 0, 83, 58, 0, 0);
    applyLook(&tile, look, nullptr);
    UIF::CUIFVisualAspect* normal = tile.findVisualAspect(0);
    UIF::CUIFVisualAspect* selected = tile.findVisualAspect(2);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(shownPictureName(normal->getBackgroundBitmap()), c.picture);
    EXPECT_EQ(normal->fillColor().getValue() & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(selected->frameColor().isValid() ? selected->frameColor().getValue() & 0xFFFFFFu : 0u, c.selectedFrame);
    EXPECT_EQ(tile.findVisualAspect(4) != nullptr, c.pressed);
    EXPECT_EQ(normal->getLabelText()->getAlignment().getHorizontalOffset(), c.letterOffset);
    EXPECT_EQ(normal->getLabelText()->getAlignment().getVerticalMode(), 0) << "the letter at the top";
    EXPECT_EQ(selected->getLabelText()->getAlignment().getHorizontalMode(), 1) << "centred when selected";
  }
}

// A numbered entry's value follows its label at 7 pixels, at 15 when
// selected (pale cyan); a value row has no fill, only its grey frame.
TEST_F(SvcPictureTable, ANumberedEntrysValueMovesWhenSelectedAndAValueRowHasNoFill) {
  using UICMirel1::service::EReadoutLook;
  UIF::CUIFPanel entry(0, 0, 233, 39, 0, 0);
  applyLook(&entry, UICMirel1::service::readoutLook(EReadoutLook::TECH_INFO_10), nullptr);
  UIF::CUIFVisualAspect* normal = entry.findVisualAspect(0);
  UIF::CUIFVisualAspect* selected = entry.findVisualAspect(2);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(normal->valueTextDescriptor()->getAlignment().getHorizontalOffset(), 7);
  EXPECT_EQ(selected->valueTextDescriptor()->getAlignment().getHorizontalOffset(), 15);
  EXPECT_EQ(selected->getLabelText()->getAlignment().getHorizontalOffset(), 7);
  EXPECT_STREQ(selected->getLabelText()->getProvider()->getText(), "10:");
  EXPECT_EQ(selected->valueTextDescriptor()->getProvider(), nullptr) << "the model's text";
  EXPECT_EQ(selected->fillColor().getValue() & 0xFFFFFFu, 0xA0F0F5u);
  UIF::CUIFPanel row(0, 0, 467, 28, 0, 0);
  applyLook(&row, UICMirel1::service::readoutLook(EReadoutLook::STITCHES_SINCE_LUBRICATION), nullptr);
  EXPECT_FALSE(row.findVisualAspect(0)->fillColor().isValid());
  EXPECT_EQ(row.findVisualAspect(0)->drawMode(), 7);
  EXPECT_EQ(row.findVisualAspect(0)->frameColor().getValue() & 0xFFFFFFu, 0x808080u);
}

using UICMirel1::builder::EWidget;
using UICMirel1::builder::SWidget;

using UICMirel1::builder::SLook;
using svcgallery::mainMenuRows;
using svcgallery::svcFrameRows;
using svcgallery::svcRow;
using UICMirel1::service::EMenuLook;
using UICMirel1::service::menuLook;

using UICMirel1::service::EReadoutLook;
using UICMirel1::service::EInfoLook;
using UICMirel1::service::infoLook;

const SLook* const kEmpty = &frameLook(EFrameLook::EMPTY_TILE);

// A menu's grid of 83 x 58 tiles in reading order, one character a cell: a
// letter takes the next look from `first` on, '_' is the empty tile and '.'
// a cell left out (its tile is another page's or added by the caller).
void addGrid(std::vector<SWidget>& rows, std::uint8_t depth, std::span<const int> xs, std::span<const int> ys,
             EMenuLook first, std::string_view cells) {
  int next = static_cast<int>(first);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == '.') continue;
    const SLook& look = cells[i] == '_' ? *kEmpty : menuLook(static_cast<EMenuLook>(next++));
    rows.push_back(svcRow(depth, EWidget::eButton, xs[i % xs.size()], ys[i / xs.size()], 83, 58, look));
  }
}

// "7 Embroidery": its page, its deck and the menu on the deck's first card.
std::vector<SWidget> embroideryMenuRows() {
  std::vector<SWidget> rows = svcFrameRows();
  rows.push_back(svcRow(3, EWidget::ePanel, 0, 0, 480, 272, EMenuLook::EMBROIDERY_PAGE));
  rows.push_back(svcRow(4, EWidget::eCardDeck, 0, 0, 480, 272, EFrameLook::CHAPTER_DECK));
  rows.push_back(svcRow(5, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::CHAPTER_MENU));
  constexpr std::array<int, 5> kXs{18, 110, 198, 288, 378};
  constexpr std::array<int, 3> kYs{37, 99, 160};
  addGrid(rows, 6, kXs, kYs, EMenuLook::EMBROIDERY_A, "abcdefghijklmno");
  rows.push_back(svcRow(6, EWidget::ePanel, 15, 3, 450, 28, EMenuLook::EMBROIDERY_TITLE));
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE));
  return rows;
}

// "2 Display": page, deck and menu plain; the tile "e" with its three bars.
std::vector<SWidget> displayMenuRows() {
  std::vector<SWidget> rows = svcFrameRows();
  rows.push_back(svcRow(3, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(4, EWidget::eCardDeck, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(5, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(6, EWidget::ePanel, 15, 3, 450, 28, EMenuLook::DISPLAY_TITLE));
  constexpr std::array<int, 5> kXs{18, 108, 198, 288, 378};
  constexpr std::array<int, 2> kYs{37, 104};
  addGrid(rows, 6, kXs, kYs, EMenuLook::DISPLAY_A, "abcde");
  rows.push_back(svcRow(7, EWidget::ePanel, 22, 18, 40, 9, EMenuLook::RED_BAR));
  rows.push_back(svcRow(7, EWidget::ePanel, 22, 29, 40, 9, EMenuLook::GREEN_BAR));
  rows.push_back(svcRow(7, EWidget::ePanel, 22, 41, 40, 9, EMenuLook::BLUE_BAR));
  addGrid(rows, 6, kXs, kYs, EMenuLook::DISPLAY_F, ".....fg");
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE));
  return rows;
}

// The escape button and the page buttons below a chapter's tiles.
void addPageControls(std::vector<SWidget>& rows, std::uint8_t depth, EFrameLook escape) {
  rows.push_back(svcRow(depth, EWidget::eButton, 410, 193, 60, 41, escape));
  rows.push_back(svcRow(depth, EWidget::eButton, 161, 193, 60, 41, EFrameLook::PREVIOUS_PAGE));
  rows.push_back(svcRow(depth, EWidget::eButton, 252, 193, 60, 41, EFrameLook::NEXT_PAGE));
}

// "4 Signals": the title on the page above its deck, the tiles on the inner
// deck's card.
std::vector<SWidget> signalsMenuRows() {
  std::vector<SWidget> rows = svcFrameRows();
  rows.push_back(svcRow(3, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(4, EWidget::ePanel, 14, 3, 450, 28, EMenuLook::SIGNALS_TITLE));
  rows.push_back(svcRow(4, EWidget::eCardDeck, 0, 35, 480, 237, EFrameLook::PLAIN));
  rows.push_back(svcRow(5, EWidget::ePanel, 0, 0, 480, 237, EFrameLook::PLAIN));
  rows.push_back(svcRow(6, EWidget::eCardDeck, 0, 0, 480, 190, EFrameLook::PLAIN));
  rows.push_back(svcRow(7, EWidget::ePanel, 0, 0, 480, 190, EFrameLook::PLAIN));
  constexpr std::array<int, 5> kXs{18, 108, 198, 287, 377};
  constexpr std::array<int, 3> kYs{2, 64, 126};
  addGrid(rows, 8, kXs, kYs, EMenuLook::SIGNALS_A, "abcde_ghij_lm__");
  addPageControls(rows, 6, EFrameLook::ESCAPE_KEEPING_PICTURE);
  return rows;
}

// "6 Adjustments": a silver page, the deck and its card red while pressed.
std::vector<SWidget> adjustmentsMenuRows() {
  std::vector<SWidget> rows = svcFrameRows();
  rows.push_back(svcRow(3, EWidget::ePanel, 0, 0, 480, 272, EMenuLook::ADJUSTMENTS_PAGE));
  rows.push_back(svcRow(4, EWidget::ePanel, 15, 3, 450, 28, EMenuLook::ADJUSTMENTS_TITLE));
  rows.push_back(svcRow(4, EWidget::eCardDeck, 0, 35, 480, 237, EFrameLook::CHAPTER_DECK));
  rows.push_back(svcRow(5, EWidget::ePanel, 0, 0, 480, 237, EFrameLook::CHAPTER_DECK));
  constexpr std::array<int, 5> kXs{18, 108, 198, 288, 378};
  constexpr std::array<int, 3> kYs{2, 64, 126};
  addGrid(rows, 6, kXs, kYs, EMenuLook::ADJUSTMENTS_A, "abcdefg__j_lmn_");
  addPageControls(rows, 6, EFrameLook::ESCAPE);
  return rows;
}

// "1 Service Info": deck and menu 482 wide; the tiles "e", "g" and "i" and
// the title are the service information pages' looks.
std::vector<SWidget> serviceInfoMenuRows() {
  std::vector<SWidget> rows = svcFrameRows();
  rows.push_back(svcRow(3, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(4, EWidget::eCardDeck, 0, 0, 482, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(5, EWidget::ePanel, 0, 0, 482, 272, EFrameLook::CHAPTER_MENU));
  constexpr std::array<int, 5> kXs{18, 108, 198, 288, 378};
  constexpr std::array<int, 3> kYs{37, 99, 160};
  addGrid(rows, 6, kXs, kYs, EMenuLook::SERVICE_INFO_A, "abcd.f.h..");
  addGrid(rows, 6, kXs, kYs, EMenuLook::LOG_TILE, ".........j");
  rows.push_back(svcRow(7, EWidget::ePanel, 15, 16, 57, 29, EMenuLook::LOG_LABEL));
  addGrid(rows, 6, kXs, kYs, EMenuLook::BLANK_TILE, "..........____o");
  rows.push_back(svcRow(6, EWidget::eButton, 378, 37, 83, 58, EInfoLook::SERVICE_INFO_E));
  rows.push_back(svcRow(6, EWidget::eButton, 108, 99, 83, 58, EInfoLook::SERVICE_INFO_G));
  rows.push_back(svcRow(6, EWidget::eButton, 290, 100, 83, 58, EInfoLook::SERVICE_INFO_I));
  rows.push_back(svcRow(6, EWidget::ePanel, 15, 3, 450, 28, EInfoLook::SERVICE_INFO_TITLE));
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE));
  return rows;
}

// A page of chapter 1 on its card of the chapter's deck.
std::vector<SWidget> serviceInfoPageRows() {
  std::vector<SWidget> rows = svcFrameRows();
  rows.push_back(svcRow(3, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(4, EWidget::eCardDeck, 0, 0, 482, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(5, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  return rows;
}

// "1i) Dealer Information" and "1h) Customer Information": the title, the
// four fields on a panel of their own, the chapter's icon, and the page's own
// button (the dealer's data from the stick, the language reset).
std::vector<SWidget> personPageRows(EInfoLook title, const SWidget& own) {
  std::vector<SWidget> rows = serviceInfoPageRows();
  rows.push_back(svcRow(6, EWidget::ePanel, 15, 2, 450, 21, title));
  rows.push_back(svcRow(6, EWidget::ePanel, 6, 26, 467, 199, EFrameLook::PLAIN));
  int y = 0;
  for (const EInfoLook field : {EInfoLook::FIRST_NAME, EInfoLook::LAST_NAME, EInfoLook::TELEPHONE, EInfoLook::MOBILE}) {
    rows.push_back(svcRow(7, EWidget::eButton, 0, y, 467, 46, field));
    y += field == EInfoLook::TELEPHONE ? 51 : 50;
  }
  rows.push_back(svcRow(6, EWidget::ePanel, 5, 223, 62, 46, EInfoLook::PERSON_ICON));
  rows.push_back(own);
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE));
  return rows;
}
std::vector<SWidget> dealerPageRows() {
  return personPageRows(EInfoLook::DEALER_TITLE, svcRow(6, EWidget::eButton, 78, 228, 141, 41, EInfoLook::DEALER_FROM_STICK));
}
std::vector<SWidget> customerPageRows() {
  return personPageRows(EInfoLook::CUSTOMER_TITLE, svcRow(6, EWidget::eButton, 77, 228, 279, 41, EInfoLook::RESET_LANGUAGE));
}

// A readout page: its title, its rows of 467 x 28 (at `x`, each at its y)
// and the escape button.
std::vector<SWidget> readoutPageRows(int titleY, EReadoutLook title, int x,
                                     std::initializer_list<std::pair<int, const SLook*>> values) {
  std::vector<SWidget> rows = serviceInfoPageRows();
  rows.push_back(svcRow(6, EWidget::ePanel, 15, titleY, 450, 21, title));
  for (const auto& [y, look] : values) rows.push_back(svcRow(6, EWidget::ePanel, x, y, 467, 28, *look));
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE));
  return rows;
}
const SLook* svcReadout(EReadoutLook look) { return &UICMirel1::service::readoutLook(look); }

// "1b) Versions": the rows on a panel of their own, the embroidery
// module's version the last; the page buttons of the two "1b)" cards.
std::vector<SWidget> versionsPageRows() {
  std::vector<SWidget> rows = serviceInfoPageRows();
  rows.push_back(svcRow(6, EWidget::ePanel, 15, 5, 450, 21, EReadoutLook::VERSIONS_TITLE));
  rows.push_back(svcRow(6, EWidget::ePanel, 8, 35, 467, 185, EFrameLook::PLAIN));
  int next = 0;
  for (const int y : {1, 31, 62, 92, 122}) {
    const auto look = static_cast<EReadoutLook>(static_cast<int>(EReadoutLook::VERSION_SOFTWARE) + next++);
    rows.push_back(svcRow(7, EWidget::ePanel, 0, y, 467, 28, look));
  }
  rows.push_back(svcRow(7, EWidget::ePanel, 0, 152, 467, 28, EMenuLook::EMB_VERSION_ROW));
  rows.push_back(svcRow(6, EWidget::eButton, 162, 228, 60, 41, EFrameLook::PREVIOUS_PAGE));
  rows.push_back(svcRow(6, EWidget::eButton, 252, 228, 60, 41, EFrameLook::NEXT_PAGE));
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE));
  return rows;
}

// "1b) TechInfo": two columns of five numbered entries.
std::vector<SWidget> techInfoPageRows() {
  std::vector<SWidget> rows = serviceInfoPageRows();
  rows.push_back(svcRow(6, EWidget::ePanel, 15, 5, 450, 21, EReadoutLook::TECH_INFO_TITLE));
  constexpr std::array<int, 5> kYs{29, 69, 108, 148, 187};
  for (int i = 0; i < 10; ++i) {
    const auto look = static_cast<EReadoutLook>(static_cast<int>(EReadoutLook::TECH_INFO_1) + i);
    rows.push_back(svcRow(6, EWidget::eButton, i < 5 ? 5 : 243, kYs[i % 5], 233, 39, look));
  }
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE));
  return rows;
}

std::vector<SWidget> operationTimesPageRows() {
  using UICMirel1::service::menuLook;
  using enum EReadoutLook;
  return readoutPageRows(8, OPERATION_TIMES_TITLE, 6,
                         {{35, &menuLook(EMenuLook::POWER_ON_ROW)}, {66, &menuLook(EMenuLook::STANDBY_ROW)},
                          {97, &menuLook(EMenuLook::WORKING_ROW)}, {129, svcReadout(TIME_SEWING)},
                          {160, svcReadout(TIME_KLV)}, {192, svcReadout(TIME_EMBROIDERY)}});
}

std::vector<SWidget> stitchCounterPageRows() {
  using enum EReadoutLook;
  return readoutPageRows(8, STITCH_COUNTER_TITLE, 6,
                         {{35, svcReadout(STITCHES_TOTAL)}, {66, svcReadout(STITCHES_SEWING)},
                          {97, svcReadout(STITCHES_KLV)}, {129, svcReadout(STITCHES_EMBROIDERY)},
                          {160, svcReadout(STITCHES_SINCE_LUBRICATION)}, {192, svcReadout(STITCHES_SINCE_SERVICE)}});
}

// "1e) KLV (Attach KLV Foot)": the two resolutions narrower, beside the
// escape button.
std::vector<SWidget> klvPageRows() {
  using enum EReadoutLook;
  std::vector<SWidget> rows = readoutPageRows(
      5, KLV_TITLE, 6,
      {{29, svcReadout(SERIAL_NUMBER)}, {60, svcReadout(CHASSIS_NUMBER)}, {90, svcReadout(PRODUCTION_DATE)},
       {120, svcReadout(HARDWARE_REVISION)}, {150, svcReadout(BOOTLOADER_VERSION)},
       {180, svcReadout(APPLICATION_VERSION)}});
  rows.push_back(svcRow(6, EWidget::ePanel, 6, 210, 384, 28, SENSOR_RESOLUTION_X));
  rows.push_back(svcRow(6, EWidget::ePanel, 6, 241, 384, 28, SENSOR_RESOLUTION_Y));
  return rows;
}

// "1g Save- Load Settings" on its inner deck.
std::vector<SWidget> saveLoadPageRows() {
  std::vector<SWidget> rows = serviceInfoPageRows();
  rows.push_back(svcRow(6, EWidget::eCardDeck, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(7, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(8, EWidget::ePanel, 15, 9, 450, 35, EInfoLook::SAVE_LOAD_TITLE));
  rows.push_back(svcRow(8, EWidget::eButton, 18, 71, 441, 46, EInfoLook::SAVE_SETTINGS));
  rows.push_back(svcRow(8, EWidget::eButton, 18, 130, 441, 46, EInfoLook::LOAD_SETTINGS));
  rows.push_back(svcRow(8, EWidget::ePanel, 198, 213, 83, 53, EInfoLook::SAVE_LOAD_TILE));
  rows.push_back(svcRow(8, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE_KEEPING_PICTURE));
  return rows;
}

// The trace log: its six rows in their places (on a plain panel where the
// window has its list; without a log, so without text), the scroll buttons
// and the button that stores it.
std::vector<SWidget> traceLogPageRows() {
  std::vector<SWidget> rows = serviceInfoPageRows();
  rows.push_back(svcRow(6, EWidget::ePanel, 5, 3, 471, 218, EFrameLook::PLAIN));
  for (int i = 0; i < 6; ++i) rows.push_back(svcRow(7, EWidget::eButton, 0, 36 * i, 471, 37, EInfoLook::TRACE_ROW));
  rows.push_back(svcRow(6, EWidget::eButton, 264, 228, 60, 41, EInfoLook::TRACE_SCROLL_UP));
  rows.push_back(svcRow(6, EWidget::eButton, 333, 228, 60, 41, EInfoLook::TRACE_SCROLL_DOWN));
  rows.push_back(svcRow(6, EWidget::eButton, 6, 228, 141, 41, EInfoLook::TRACE_TO_STICK));
  rows.push_back(svcRow(6, EWidget::eButton, 410, 228, 60, 41, EFrameLook::ESCAPE_KEEPING_PICTURE));
  return rows;
}

class SvcGallery : public svclooktest::SvcLookScreen {};

TEST_F(SvcGallery, TheMainMenu) {
  const std::vector<SWidget> rows = mainMenuRows();
  show(rows);
  EXPECT_TRUE(screenMatches("svc_main.png"));
  // The frame silver, the title bar blue, the empty tile yellow, the
  // chapter pictures in their buttons (chapter 7 in front of its empty
  // tile).
  EXPECT_EQ(shownAt(5, 250), 0xC0C0C0u);
  EXPECT_EQ(shownAt(20, 5), 0x6699FFu);
  EXPECT_EQ(shownAt(440, 250), 0xFFFF00u);
  EXPECT_EQ(shownAt(90, 68), vyxtest::uiTestColour("AS0-1"));
  EXPECT_EQ(shownAt(240, 123), vyxtest::uiTestColour("AS0-4"));
  EXPECT_EQ(shownAt(90, 180), vyxtest::uiTestColour("EMBROIDERYMODULE"));
}

// Each chapter menu as a user sees it when the chapter opens, and the pages
// behind it.
TEST_F(SvcGallery, TheChapterMenusAndPages) {
  struct SMenu {
    const char* picture;
    std::vector<SWidget> (*rows)();
  };
  for (const SMenu& menu : {SMenu{"svc_ch7.png", embroideryMenuRows}, SMenu{"svc_ch2.png", displayMenuRows},
                            SMenu{"svc_ch4.png", signalsMenuRows}, SMenu{"svc_ch6.png", adjustmentsMenuRows},
                            SMenu{"svc_ch1.png", serviceInfoMenuRows}, SMenu{"svc_1i.png", dealerPageRows},
                            SMenu{"svc_1h.png", customerPageRows}, SMenu{"svc_1g.png", saveLoadPageRows},
                            SMenu{"svc_1_log.png", traceLogPageRows}, SMenu{"svc_1b_versions.png", versionsPageRows},
                            SMenu{"svc_1b_techinfo.png", techInfoPageRows},
                            SMenu{"svc_1c.png", operationTimesPageRows}, SMenu{"svc_1d.png", stitchCounterPageRows},
                            SMenu{"svc_1e.png", klvPageRows}}) {
    SCOPED_TRACE(menu.picture);
    const std::vector<SWidget> rows = menu.rows();
    show(rows);
    EXPECT_TRUE(screenMatches(menu.picture));
    takeDownShown();
  }
}

}  // namespace
}  // namespace svc_looks_test
