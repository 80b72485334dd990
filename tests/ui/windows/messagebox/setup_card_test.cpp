// The initial user setup on the screen: it opens on the language page; a
// touch on a language row selects that language and shows the theme page,
// as the next-page button does without a choice; leaving the language page
// and closing the box each ask once to save the settings; the close button
// answers 1; the scroll buttons move the lists by their steps and show
// disabled, or go, when they cannot move.
#include "ui/windows/messagebox/setup_card.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "msg_box_screen.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/list.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"

namespace setup_card_test {
namespace {

using msgboxtest::SPoint;
using namespace UICMirel1::msgbox;

constexpr SPoint kScrollBack{445, 71};
constexpr SPoint kScrollForward{445, 148};
constexpr SPoint kNextPage{445, 237};
constexpr SPoint kClose{445, 237};

SPoint languageRow(int row) { return {kLanguageListLeft + 192, kLanguageListTop + kLanguageRowStep * row + 21}; }

// Counts the requests to save the settings.
class CSaves final : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { ++count; }
  int count = 0;
};

class InitialSetup : public msgboxtest::MsgBoxScreen {
 protected:
  static void SetUpTestSuite() { PARI::CMsgPARSaveParameterSettings::registerCreator(); }
  void SetUp() override {
    MsgBoxScreen::SetUp();
    window_->run([&] { saves_ = std::make_unique<CSaves>(); });
  }
  void TearDown() override {
    window_->run([&] { saves_.reset(); });
    MsgBoxScreen::TearDown();
  }
  int saves() {
    int count = 0;
    window_->run([&] { count = saves_->count; });
    return count;
  }
  // The page the setup shows: 0 languages, 1 themes, -1 none.
  int pageShown() {
    int page = -1;
    window_->run([&] {
      UIF::CUIFWidget* root = shownRoot();
      auto* outer = root != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(root->first()) : nullptr;
      UIF::CUIFWidget* card = outer != nullptr ? outer->getCurrentWidget() : nullptr;
      auto* pages = card != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(card->first()) : nullptr;
      if (pages == nullptr) return;
      for (std::size_t i = 0; i < pages->getCardCount(); ++i) {
        if (pages->getCard(i)->getWidget() == pages->getCurrentWidget()) page = static_cast<int>(i);
      }
    });
    return page;
  }
  std::string language() {
    std::string name;
    window_->run([&] {
      name = dynamic_cast<UICUtil::CUIBitmapStreamFactory&>(*UIF::IUIFBitmapStreamFactory::getInstance()).getLanguage();
    });
    return name;
  }
  // The names the language rows show, "" for an empty row.
  std::vector<std::string> rowsShown() {
    std::vector<std::string> names;
    for (int row = 0; row < kLanguageRows; ++row) {
      UIF::CUIFWidget* widget = widgetAt(languageRow(row).x, languageRow(row).y);
      window_->run([&] {
        UIF::CUIFPresentationModel* model = widget != nullptr ? widget->getModel() : nullptr;
        UIF::IUIFTextProvider* text = model != nullptr ? model->getTextProvider() : nullptr;
        names.emplace_back(text != nullptr && text->getText() != nullptr ? text->getText() : "");
      });
    }
    return names;
  }
  // A scroll button's state: shown (on the screen, its model visible) and
  // enabled.
  struct SControl {
    bool visible;
    bool enabled;
    bool operator==(const SControl&) const = default;
  };
  SControl control(SPoint at) {
    SControl state{false, false};
    window_->run([&] {
      UIF::CUIFWidget* root = shownRoot();
      UIF::CUIFWidget* button = root != nullptr ? findButton(root, at) : nullptr;
      if (button == nullptr) return;
      UIF::CUIFPresentationModel* model = button->getModel();
      state = {model->isVisible(), model->isEnabled()};
    });
    return state;
  }
  // The button on the screen whose rectangle holds the point.
  static UIF::CUIFWidget* findButton(peg::PegThing* thing, SPoint at) {
    for (peg::PegThing* child = thing->first(); child != nullptr; child = child->next()) {
      auto* widget = dynamic_cast<UIF::CUIFActionButton*>(child);
      const peg::PegRect r = child->real();
      if (widget != nullptr && r.contains(peg::PegPoint{static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y)})) {
        return widget;
      }
      if (UIF::CUIFWidget* found = findButton(child, at)) return found;
    }
    return nullptr;
  }
  void chooseLanguage(const char* name) {
    window_->run([&] { UIF::IUIFBitmapStreamFactory::getInstance()->setLanguage(name); });
    settle();
  }
  // More language archives in the data root, copies of the English one.
  void addLanguages(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      std::filesystem::copy_file(dataRoot() + "/ui_language_english.zip", dataRoot() + "/ui_language_" + name + ".zip");
    }
  }

  std::unique_ptr<CSaves> saves_;
};

TEST_F(InitialSetup, ALanguageRowSelectsItsLanguageAndShowsTheThemePageWhichSavesOnceAndOnceMoreAtClose) {
  chooseLanguage("Deutsch");
  open(kSetupKind, "Initial User Setup");
  ASSERT_TRUE(boxShown());
  EXPECT_EQ(pageShown(), 0);
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Deutsch", "English", "", ""}));
  ASSERT_EQ(language(), "Deutsch");
  EXPECT_EQ(saves(), 0);
  // The second row.
  touch(languageRow(1).x, languageRow(1).y);
  EXPECT_EQ(language(), "English");
  EXPECT_EQ(pageShown(), 1);
  EXPECT_EQ(saves(), 1);
  // Nothing leads back: the theme page stays.
  touch(kScrollBack.x, kScrollBack.y);
  EXPECT_EQ(pageShown(), 1);
  EXPECT_EQ(saves(), 1);
  touch(kClose.x, kClose.y);
  EXPECT_EQ(result(), 1);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(saves(), 2);
}

TEST_F(InitialSetup, TheNextPageButtonShowsTheThemePageAndKeepsTheLanguage) {
  open(kSetupKind, "Initial User Setup");
  touch(languageRow(0).x, languageRow(0).y);
  ASSERT_EQ(language(), "Deutsch");
  touch(kClose.x, kClose.y);
  ASSERT_EQ(result(), 1);
  const int before = saves();
  open(kSetupKind, "Initial User Setup");
  EXPECT_EQ(pageShown(), 0) << "every box starts on the language page";
  // An empty row does nothing.
  touch(languageRow(3).x, languageRow(3).y);
  EXPECT_EQ(pageShown(), 0);
  EXPECT_EQ(language(), "Deutsch");
  touch(kNextPage.x, kNextPage.y);
  EXPECT_EQ(pageShown(), 1);
  EXPECT_EQ(language(), "Deutsch");
  EXPECT_EQ(saves(), before + 1);
  touch(kClose.x, kClose.y);
  EXPECT_EQ(result(), 1);
  EXPECT_EQ(saves(), before + 2);
}

TEST_F(InitialSetup, WithSixLanguagesTheScrollButtonsStepByFourAndShowWhetherTheyCanMove) {
  // With two languages neither button can move the list: both are hidden.
  open(kSetupKind, "Initial User Setup");
  EXPECT_EQ(control(kScrollBack), (SControl{false, false}));
  EXPECT_EQ(control(kScrollForward), (SControl{false, false}));
  touch(kNextPage.x, kNextPage.y);
  touch(kClose.x, kClose.y);
  ASSERT_EQ(result(), 1);
  addLanguages({"espanol", "francais", "italiano", "nederlands"});
  open(kSetupKind, "Initial User Setup");
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Deutsch", "English", "Espanol", "Francais"}));
  EXPECT_EQ(control(kScrollBack), (SControl{true, false}));
  EXPECT_EQ(control(kScrollForward), (SControl{true, true}));
  touch(kScrollForward.x, kScrollForward.y);
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Italiano", "Nederlands", "", ""}));
  EXPECT_EQ(control(kScrollBack), (SControl{true, true}));
  EXPECT_EQ(control(kScrollForward), (SControl{true, false}));
  EXPECT_EQ(pageShown(), 0) << "scrolling keeps the page";
  // A disabled button does nothing; the other one goes back by four.
  touch(kScrollForward.x, kScrollForward.y);
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Italiano", "Nederlands", "", ""}));
  touch(kScrollBack.x, kScrollBack.y);
  EXPECT_EQ(rowsShown(), (std::vector<std::string>{"Deutsch", "English", "Espanol", "Francais"}));
  EXPECT_EQ(control(kScrollBack), (SControl{true, false}));
  touch(kNextPage.x, kNextPage.y);
  touch(kClose.x, kClose.y);
  EXPECT_EQ(result(), 1);
}

}  // namespace
}  // namespace setup_card_test
