// The machine information pages of the setup window: leafed through with
// the bar's buttons, the page shown last shown again; the languages four
// rows at a time, the scroll buttons enabled only where the list can go, a
// row making its language current and saving; the machine's parameters
// beside their labels; a dealer line edited when touched; the log listed
// only in the hidden mode, its snapshot taken at each showing and written
// to the stick by LOG in any case; each page against its reviewed picture.
#include "ui/windows/setup/setup_info_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/data_root.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/recorded_trace_control.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "ui/windows/setup/setup_window_bed.h"

namespace setup_info_pages_test {
namespace {

using setupwindowtest::EInfoPage;
using setupwindowtest::SetupWindow;
using setupwindowtest::eDealerPage;
using setupwindowtest::eInfoDeck;
using setupwindowtest::eLanguagesPage;
using setupwindowtest::eLogPage;
using setupwindowtest::eMachinePage;
using setupwindowtest::eSetupDeck;
using setupwindowtest::kLanguageRows;

constexpr int kInfoTileX = 345 + 35;
constexpr int kInfoTileY = 177 + 35;
// The bar's buttons, the back button, the scroll buttons of the languages
// and of the log, the LOG button.
constexpr int kPreviousX = 309 + 30;
constexpr int kNextX = 368 + 30;
constexpr int kBarY = 212 + 25;
constexpr int kBackX = 4 + 25;
constexpr int kBackY = 90 + 57;
constexpr int kLanguagesX = 416 + 25;
constexpr int kLanguagesBackY = 51 + 25;
constexpr int kLanguagesForwardY = 119 + 25;
constexpr int kLogBackX = 169 + 25;
constexpr int kLogForwardX = 227 + 25;
constexpr int kLogButtonX = 32 + 62;

// A control at a point: whether the kit finds it there (with its help
// page), whether it is a button and whether its model has it enabled.
struct SControl {
  bool found = false;
  bool button = false;
  bool enabled = false;
};

// The keyboard's box as the sewer types a name and confirms: the edited
// parameter gets the text, and which parameter it was is kept.
class CTypist final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  std::int32_t create(std::int32_t /*type*/, const char* /*text*/, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox** /*box*/) override {
    edited.push_back(parameter->getId());
    parameter->setTemp(new PARI::CVariant(std::string("Anna")));
    return UICUtil::IUIWinMsgBox::kConfirmed;
  }
  std::vector<std::int32_t> edited;
};

class InfoPages : public SetupWindow {
 protected:
  void beforeComponent() override {
    // Six installed languages: the two of the data set and four more.
    for (const char* more : {"ui_language_fourth.zip", "ui_language_fifth.zip", "ui_language_sixth.zip",
                             "ui_language_third.zip"}) {
      std::filesystem::copy_file(root_->file("ui_language_english.zip"), root_->file(more));
    }
    std::filesystem::create_directories(root_->file("PC_CARD"));
    previous_ = TCSI::ITraceControlMgr::peekInstance();
    TCSI::ITraceControlMgr::setInstance(&trace_);
  }
  void afterComponent() override { TCSI::ITraceControlMgr::setInstance(previous_); }

  void openInfoCard() {
    showMode(1);
    (void)sent();
    touch(kInfoTileX, kInfoTileY);
    ASSERT_EQ(shownCard(eSetupDeck), 5);
  }
  SControl controlAt(int x, int y, const char* help) {
    SControl control;
    onUi([&] {
      auto* widget = dynamic_cast<UIF::CUIFWidget*>(
          kit_->root().thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
      if (widget == nullptr || widget->getHelpPage() == nullptr || std::string(widget->getHelpPage()) != help) return;
      control.found = true;
      control.button = dynamic_cast<UIF::CUIFActionButton*>(widget) != nullptr;
      control.enabled = widget->getModel() != nullptr && widget->getModel()->isEnabled();
    });
    return control;
  }
  // The language a row of the list shows ("" for none).
  std::string languageOfRow(int row) {
    std::string name;
    onUi([&] {
      peg::PegThing* at = kit_->root().thingAt(
          peg::PegPoint{static_cast<std::int16_t>(68 + 100), static_cast<std::int16_t>(14 + 48 * row + 20)});
      auto* widget = dynamic_cast<UIF::CUIFActionButton*>(at);
      if (widget == nullptr) return;
      auto* language =
          dynamic_cast<UICUtil::CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel*>(
              widget->getModel());
      if (language != nullptr) name = language->getLanguageName();
    });
    return name;
  }
  std::vector<std::string> languagesShown() {
    std::vector<std::string> names;
    for (int row = 0; row < kLanguageRows; ++row) names.push_back(languageOfRow(row));
    return names;
  }
  // The text of the log list's first row, "-" while no row shows there.
  std::string firstLogRow() {
    std::string shown = "-";
    onUi([&] {
      auto* row = dynamic_cast<UIF::CUIFActionButton*>(kit_->root().thingAt(peg::PegPoint{67 + 200, 12 + 15}));
      if (row == nullptr || dynamic_cast<UIF::CUIFList*>(row->parent()) == nullptr) return;
      UIF::IUIFTextProvider* text = row->getModel() != nullptr ? row->getModel()->getTextProvider() : nullptr;
      shown = text != nullptr && text->getText() != nullptr ? text->getText() : "";
    });
    return shown;
  }
  std::string currentLanguage() {
    std::string name;
    onUi([&] { name = bitmaps_->getLanguage(); });
    return name;
  }

  uicutiltest::CRecordedLogMgr trace_;

 private:
  TCSI::ITraceControlMgr* previous_ = nullptr;
};

TEST_F(InfoPages, TheBarsButtonsLeafThroughTheFourPagesAndTheCardKeepsTheLastOne) {
  openInfoCard();
  EXPECT_EQ(shownCard(eInfoDeck), eLanguagesPage);
  EXPECT_EQ(sent(), std::vector<std::string>{}) << "the card asks for no sub mode";
  EXPECT_TRUE(controlAt(kPreviousX, kBarY, "w4939").found);
  EXPECT_FALSE(controlAt(kPreviousX, kBarY, "w4939").button) << "the first page's previous is a picture";
  for (const EInfoPage page : {eMachinePage, eDealerPage, eLogPage}) {
    EXPECT_TRUE(controlAt(kNextX, kBarY, "w4938").button);
    touch(kNextX, kBarY);
    EXPECT_EQ(shownCard(eInfoDeck), page);
  }
  EXPECT_TRUE(controlAt(kNextX, kBarY, "w4938").found);
  EXPECT_FALSE(controlAt(kNextX, kBarY, "w4938").button) << "the last page's next is a picture";
  touch(kNextX, kBarY);
  EXPECT_EQ(shownCard(eInfoDeck), eLogPage);
  for (const EInfoPage page : {eDealerPage, eMachinePage}) {
    touch(kPreviousX, kBarY);
    EXPECT_EQ(shownCard(eInfoDeck), page);
  }
  // Each page's back button saves and returns to the menu; the card opens
  // again on the page it was left on.
  EXPECT_EQ(helpAt(kBackX, kBackY), "w4861");
  touch(kBackX, kBackY);
  EXPECT_EQ(shownCard(eSetupDeck), 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"save", "mode 3/1"}));
  touch(kInfoTileX, kInfoTileY);
  EXPECT_EQ(shownCard(eInfoDeck), eMachinePage);
}

TEST_F(InfoPages, TheLanguagesScrollByFourWithTheirButtonsEnabledWhereTheListCanGo) {
  openInfoCard();
  const std::vector<std::string> first = languagesShown();
  for (const std::string& name : first) EXPECT_FALSE(name.empty()) << "four languages fill the rows";
  EXPECT_EQ(helpAt(68 + 100, 14 + 20), "") << "rows have no help page of their own";
  EXPECT_TRUE(controlAt(kLanguagesX, kLanguagesBackY, "w0326").found);
  EXPECT_FALSE(controlAt(kLanguagesX, kLanguagesBackY, "w0326").enabled) << "at the first row";
  EXPECT_TRUE(controlAt(kLanguagesX, kLanguagesForwardY, "w0219").enabled);
  touch(kLanguagesX, kLanguagesForwardY);
  const std::vector<std::string> second = languagesShown();
  EXPECT_FALSE(second[0].empty());
  EXPECT_FALSE(second[1].empty());
  EXPECT_EQ(second[2], "") << "six languages: two on the second page";
  EXPECT_EQ(second[3], "");
  EXPECT_NE(second[0], first[0]);
  EXPECT_FALSE(controlAt(kLanguagesX, kLanguagesForwardY, "w0219").enabled) << "at the end";
  EXPECT_TRUE(controlAt(kLanguagesX, kLanguagesBackY, "w0326").enabled);
  touch(kLanguagesX, kLanguagesBackY);
  EXPECT_EQ(languagesShown(), first);

  // A row makes its language the current one and saves.
  (void)sent();
  touch(68 + 100, 14 + 48 * 2 + 20);
  EXPECT_EQ(currentLanguage(), first[2]);
  EXPECT_EQ(sent(), std::vector<std::string>{"save"});
  touch(68 + 100, 14 + 20);
  EXPECT_EQ(currentLanguage(), first[0]);
}

TEST_F(InfoPages, TheMachinePageShowsEachParameterBesideItsLabel) {
  for (const std::int32_t text : {PARI::VYX_SW_VERSION_TEXT, PARI::VYX_BOOTLOADER_VERSION, PARI::KLV_APPLICATIONVERSION,
                                  PARI::EBY_MODULE_APPLICATIONVERSION, PARI::VYX_DATA_VERSION_TEXT}) {
    windowstest::WindowBed::publish(text, std::to_string(text) + ".1");
  }
  for (const std::int32_t number : {PARI::VYX_RAM_SIZE_KB, PARI::VYX_FLASH_SIZE_KB, PARI::VYX_STITCHES_TOTAL,
                                    PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE}) {
    windowstest::WindowBed::publish(number, number * 10);
  }
  openInfoCard();
  touch(kNextX, kBarY);
  ASSERT_EQ(shownCard(eInfoDeck), eMachinePage);
  EXPECT_TRUE(screenMatches("setup_info_machine.png"));
}

TEST_F(InfoPages, ADealerLineIsEditedOnTheKeyboardWhenTouched) {
  auto* typist = new CTypist;
  UICUtil::IUIWinMsgBox::setFactory(typist);
  orders_->follow({PARI::VYX_DEALER_DATA_1, PARI::VYX_DEALER_DATA_1 + 1, PARI::VYX_DEALER_DATA_1 + 2,
                   PARI::VYX_DEALER_DATA_1 + 3});
  for (std::int32_t line = 0; line < 4; ++line) {
    windowstest::WindowBed::publish(PARI::VYX_DEALER_DATA_1 + line, "line " + std::to_string(line + 1));
  }
  openInfoCard();
  touch(kNextX, kBarY);
  touch(kNextX, kBarY);
  ASSERT_EQ(shownCard(eInfoDeck), eDealerPage);
  EXPECT_TRUE(screenMatches("setup_info_dealer.png"));
  std::int32_t line = 0;
  for (const auto& [y, help] : {std::pair{0, "w4705"}, std::pair{44, "w4706"}, std::pair{88, "w4707"},
                                std::pair{132, "w4708"}}) {
    SCOPED_TRACE(help);
    EXPECT_EQ(helpAt(74 + 200, 16 + y + 20), help);
    touch(74 + 200, 16 + y + 20);
    const std::int32_t id = PARI::VYX_DEALER_DATA_1 + line++;
    EXPECT_EQ(typist->edited.back(), id);
    EXPECT_EQ(sent(), std::vector<std::string>{"change " + std::to_string(id) + "=\"Anna\""}) << "and nothing saved";
  }
  UICUtil::IUIWinMsgBox::deleteFactory();
}

TEST_F(InfoPages, TheLogListShowsOnlyInTheHiddenModeAndLogWritesTheSnapshotAlways) {
  trace_.log.records.push_back({"SRC", 4, "hello", "WinThread", 0});
  openInfoCard();
  EXPECT_EQ(trace_.log.snapshots, 0);
  touch(kNextX, kBarY);
  touch(kNextX, kBarY);
  touch(kNextX, kBarY);
  ASSERT_EQ(shownCard(eInfoDeck), eLogPage);
  EXPECT_EQ(trace_.log.snapshots, 1) << "a snapshot as the page shows";
  EXPECT_TRUE(screenMatches("setup_info_log_hidden.png"));
  EXPECT_EQ(firstLogRow(), "-") << "no list without the hidden-mode word";
  EXPECT_EQ(helpAt(kLogButtonX, kBarY), "w4724");
  touch(kLogButtonX, kBarY);
  EXPECT_NE(root_->read("PC_CARD/log.txt").find("SRC/WinThread>hello"), std::string::npos)
      << "written without the list";

  // The hidden-mode word shows the list with the snapshot.
  windowstest::WindowBed::publish(PARI::VYX_WELCOME_TEXT, std::string("FLINT"));
  EXPECT_EQ(firstLogRow(), "SRC/WinThread>hello");
  EXPECT_TRUE(screenMatches("setup_info_log.png"));
  EXPECT_EQ(helpAt(kLogBackX, kBarY), "") << "one entry: the scroll buttons hide";
  EXPECT_EQ(helpAt(kLogForwardX, kBarY), "");
  windowstest::WindowBed::publish(PARI::VYX_WELCOME_TEXT, std::string("Hello"));
  EXPECT_EQ(firstLogRow(), "-");
}

TEST_F(InfoPages, TheLanguagesPageShowsAsReviewed) {
  openInfoCard();
  EXPECT_TRUE(screenMatches("setup_info_languages.png"));
}

}  // namespace
}  // namespace setup_info_pages_test
