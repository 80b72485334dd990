// The sewing window's tutorial page: the hourglass for a tick, then
// "sewing.htm" at its top, scrolled by both knobs while it shows, its
// history controls, and its close back to the page left under it; over a
// data root whose language archives are missing, the not-found page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sewing_window_fixture.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"

namespace tutorial_test {
namespace {

using sewingtest::CUIFCardDeck;
using sewingtest::CUIFWidget;
using sewingtest::SewingWindow;
using sewingtest::cardOf;
using sewingtest::childrenOf;
using sewingtest::deckIn;
using sewingtest::dressedWith;
using sewingtest::shownCard;

class SewingTutorial : public SewingWindow {
 protected:
  void setTutorial(float value) {
    control()->getModelTutorialIsActive()->setValue(value);
    settleKit();
  }
  CUIFCardDeck* contentDeck() { return deckIn(cardOf(tutorialDeck(), 1)); }
  CUIFWidget* textCard() { return cardOf(contentDeck(), 1); }
  UIF::CUIFHTMLPanel* html() {
    return dynamic_cast<UIF::CUIFHTMLPanel*>(childrenOf(childrenOf(textCard()).at(0)).at(0));
  }
  UIF::CUIFClickable* textControl(std::size_t i) {
    return dynamic_cast<UIF::CUIFClickable*>(childrenOf(textCard()).at(i));
  }
};

TEST_F(SewingTutorial, OpensOverThePageAfterATickOfTheHourglassAndClosesBackToIt) {
  build();
  ui_->run([&] {
    pageDeck()->getValueModel()->setValue(5.0f);
    settleKit();
    for (int opening = 0; opening < 2; ++opening) {
      SCOPED_TRACE(opening);
      setTutorial(1.0f);
      ASSERT_EQ(shownCard(tutorialDeck()), 1);
      ASSERT_NE(contentDeck(), nullptr);
      EXPECT_EQ(shownCard(contentDeck()), 0) << "the hourglass first";
      EXPECT_TRUE(dressedWith(cardOf(contentDeck(), 0), UICMirel1::sewing::ELook::HOURGLASS_SMALL_FG));
      tick(1);
      EXPECT_EQ(shownCard(contentDeck()), 1);
      tick(3);
      EXPECT_EQ(shownCard(contentDeck()), 1) << "once only";
      ASSERT_NE(html(), nullptr);
      EXPECT_EQ(html()->getHistory().front(), "sewing.htm");
      EXPECT_EQ(html()->getScrollModel()->getValue(), 0.0f) << "at its top";
      // While it shows, knob 1 scrolls it 20 px a step and knob 2 40 px,
      // 32 steps a turn.
      ASSERT_FALSE(knobs_.stacks[1].empty());
      ASSERT_FALSE(knobs_.stacks[2].empty());
      EXPECT_EQ(knobs_.stacks[1].back(), (mirel1test::SKnobBinding{html()->getScrollModel(), 0.0f, 20.0f}));
      EXPECT_EQ(knobs_.stacks[2].back(), (mirel1test::SKnobBinding{html()->getScrollModel(), 0.0f, 40.0f}));
      EXPECT_STREQ(dynamic_cast<CUIFWidget*>(textControl(1))->getHelpPage(), "w0266");
      if (opening == 0) {
        // The close control: the page left shows again, its knobs back.
        clickOn(textControl(1));
      } else {
        // The tutorial key again: setting the model toggles it.
        setTutorial(1.0f);
      }
      EXPECT_EQ(shownCard(tutorialDeck()), 0);
      EXPECT_EQ(shownCard(pageDeck()), 5) << "the page deck kept its page";
      EXPECT_EQ(control()->getModelTutorialIsActive()->getValue(), 0.0f);
      for (const auto knob : {1, 2}) {
        EXPECT_TRUE(knobs_.stacks[knob].empty() ||
                    knobs_.stacks[knob].back().model != html()->getScrollModel())
            << knob;
      }
    }
  });
}

TEST_F(SewingTutorial, TheHistoryControlsAreHiddenWithOnePageAndEachEnabledWhileItsWayLeadsSomewhere) {
  build();
  ui_->run([&] {
    setTutorial(1.0f);
    tick(1);
    UIF::CUIFClickable* forward = textControl(2);
    UIF::CUIFClickable* back = textControl(3);
    ASSERT_NE(forward, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(dressedWith(dynamic_cast<CUIFWidget*>(forward), UICMirel1::sewing::ELook::NEXT_PAGE));
    EXPECT_TRUE(dressedWith(dynamic_cast<CUIFWidget*>(back), UICMirel1::sewing::ELook::PREVIOUS_PAGE));
    EXPECT_FALSE(forward->isVisible());
    EXPECT_FALSE(back->isVisible());
    html()->loadPage("w0266", true);
    settleKit();
    EXPECT_TRUE(forward->isVisible());
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(forward->isEnabled()) << "on the last page";
    EXPECT_TRUE(back->isEnabled());
    clickOn(back);
    EXPECT_EQ(html()->getHistoryIndex(), 0);
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_FALSE(back->isEnabled()) << "on the first page";
    clickOn(forward);
    EXPECT_EQ(html()->getHistoryIndex(), 1);
  });
}

// The tutorial over a data root with the factory's fonts and pictures but
// no language archive: "sewing.htm" is found nowhere.
class SewingTutorialWithoutItsPage : public SewingTutorial {
 protected:
  void beforeCreate() override {
    root_ = std::make_unique<vyxtest::CDataRoot>();
    vyxtest::installFactoryUiFiles(root_->path());
    for (const auto& entry : std::filesystem::directory_iterator(root_->path())) {
      if (entry.path().filename().string().rfind("ui_language_", 0) == 0) std::filesystem::remove(entry.path());
    }
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    ui_->run([&] {
      UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
      bitmaps_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
      fonts_ = std::make_unique<UICMirel1::CNG2Fonts>();
    });
  }
  void TearDown() override {
    SewingTutorial::TearDown();
    // (the window is gone: nothing draws with them any more)
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    fonts_.reset();
    bitmaps_.reset();
    zip_.reset();
    root_.reset();
  }
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
};

TEST_F(SewingTutorialWithoutItsPage, ShowsTheNotFoundPageInItsPlace) {
  build();
  ui_->run([&] {
    kit_->screen().drawn.clear();
    setTutorial(1.0f);
    tick(1);
    ASSERT_EQ(shownCard(contentDeck()), 1);
    ASSERT_NE(html(), nullptr);
    EXPECT_EQ(html()->getPageName(), "sewing.htm");
    EXPECT_EQ(html()->getHistory().size(), 1u);
    UIF::CUIFWidget::flushRedraw();
    // Each word of the page drawn in red.
    std::string red;
    for (const uiftest::SDrawn& drawn : kit_->screen().drawn) {
      if (drawn.kind == uiftest::SDrawn::eText && (drawn.color.foreground & 0xFFFFFFu) == 0xFF0000u) {
        red += drawn.text + " ";
      }
    }
    EXPECT_NE(red.find("sewing.htm"), std::string::npos) << red;
    EXPECT_NE(red.find("not"), std::string::npos) << red;
    EXPECT_NE(red.find("found!"), std::string::npos) << red;
    setTutorial(0.0f);
  });
}

}  // namespace
}  // namespace tutorial_test
