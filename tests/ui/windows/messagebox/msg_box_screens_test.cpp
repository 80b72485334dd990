// The message box as it is drawn, on the test data set (every picture a
// plain field of its name's colour): each message card, each page of the
// Latin and of the Cyrillic keyboard, the keypad, each frame of the delete
// and overwrite animations and both pages of the initial setup against its
// reviewed picture, and the window's whole tree
// (every card, shown or not) against its reviewed dump.
#include <gtest/gtest.h>

#include <string>

#include "app/reference_screen.h"
#include "msg_box_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "support/factory_dir.h"
#include "support/widget_tree_dump.h"
#include "ui/windows/messagebox/confirmation_cards.h"
#include "ui/windows/messagebox/cyrillic_keyboard.h"
#include "ui/windows/messagebox/keypad_card.h"
#include "ui/windows/messagebox/latin_keyboard.h"
#include "ui/windows/messagebox/setup_card.h"

namespace msg_box_screens_test {
namespace {

constexpr const char* kFolder = "ui/windows/messagebox/screens";

class MessageBoxScreens : public msgboxtest::MsgBoxScreen {
 protected:
  peg::PegImage screen() {
    peg::PegImage image;
    image.width = 480;
    image.height = 272;
    image.pixels = shownScreen();
    return image;
  }
  void closeShownBox() {
    window_->run([&] { boxOnScreen()->close(); });
    settle();
  }
};

TEST_F(MessageBoxScreens, EachMessageCardLooksAsReviewed) {
  for (const int kind : {0, 1, 2, 3, 4, 8, 9}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    open(kind, "Thread the needle, then touch OK");
    apptest::expectScreenEquals(screen(), "message_" + std::to_string(kind) + ".png", kFolder);
    closeShownBox();
  }
}

TEST_F(MessageBoxScreens, EachKeyboardPageLooksAsReviewed) {
  // Opened on a text with the euro sign, which the field shows as such.
  PARI::TParameterPtr name(new PARI::CParameter(PARI::VYX_NEEDLE_NAME));
  name->setTemp(new PARI::CVariant(std::string("Jeans &#8364; 90")));
  open(5, "", name);
  for (int page = 0; page < UICMirel1::msgbox::kLatinPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    touch(UICMirel1::msgbox::kPageListLeft + UICMirel1::msgbox::kPageButtonStep * page + 25,
          UICMirel1::msgbox::kPageListTop + 25);
    apptest::expectScreenEquals(screen(), "keyboard_" + std::to_string(page) + ".png", kFolder);
  }
  closeShownBox();
}

TEST_F(MessageBoxScreens, TheKeypadLooksAsReviewed) {
  // Opened on a number, with the message the embroidery component passes.
  PARI::TParameterPtr stitch(new PARI::CParameter(PARI::VYX_BOBBIN_WINDER_SPEED));
  stitch->setTemp(new PARI::CVariant(std::int32_t{4711}));
  open(UICMirel1::msgbox::kKeypadKind, "#", stitch);
  apptest::expectScreenEquals(screen(), "keypad.png", kFolder);
  closeShownBox();
}

TEST_F(MessageBoxScreens, EachAnimationFrameLooksAsReviewed) {
  struct Case {
    std::int32_t kind;
    const char* name;
    std::uint32_t periodMs;
    int frames;
  };
  for (const Case& c : {Case{UICMirel1::msgbox::kDeleteKind, "delete", 1000, 2},
                        Case{UICMirel1::msgbox::kOverwriteKind, "overwrite", 400, 6}}) {
    PARI::TParameterPtr picture(new PARI::CParameter(PARI::VYX_THUMBNAIL));
    picture->setTemp(new PARI::CVariant(std::string("BUTTONLISTSINGLENORMAL")));
    // Each frame as it is first shown, its parts at their places.
    openAtOnce(c.kind, "", picture);
    for (int frame = 0; frame < c.frames; ++frame) {
      SCOPED_TRACE(std::string(c.name) + " frame " + std::to_string(frame));
      apptest::expectScreenEquals(screen(), std::string(c.name) + "_" + std::to_string(frame) + ".png", kFolder);
      oxf::VirtualClock::advance(c.periodMs);
    }
    closeShownBox();
  }
}

TEST_F(MessageBoxScreens, BothSetupPagesLookAsReviewed) {
  open(UICMirel1::msgbox::kSetupKind, "Initial User Setup");
  apptest::expectScreenEquals(screen(), "setup_languages.png", kFolder);
  // The next-page button.
  touch(445, 237);
  apptest::expectScreenEquals(screen(), "setup_themes.png", kFolder);
  closeShownBox();
}

TEST_F(MessageBoxScreens, EachCyrillicPageLooksAsReviewed) {
  using UICMirel1::msgbox::kCyrillicPageOf;
  // Opened on a text of Cyrillic letters, which the field shows as such.
  PARI::TParameterPtr name(new PARI::CParameter(PARI::VYX_NEEDLE_NAME));
  name->setTemp(new PARI::CVariant(std::string("&#1040;&#1073;&#1074; 12")));
  open(UICMirel1::msgbox::kCyrillicKind, "", name);
  for (std::size_t page = 0; page < kCyrillicPageOf.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const int card = kCyrillicPageOf[page].card;
    touch(UICMirel1::msgbox::kPageListLeft + UICMirel1::msgbox::kPageButtonStep * card + 25,
          UICMirel1::msgbox::kPageListTop + 25);
    // The second page of a letter card: its first page's next-page key.
    if (kCyrillicPageOf[page].page == 1) {
      touch(UICMirel1::msgbox::kNextPageX + 23, UICMirel1::msgbox::kPageDeckTop + UICMirel1::msgbox::kPagingKeyY + 19);
    }
    apptest::expectScreenEquals(screen(), "cyrillic_" + std::to_string(page) + ".png", kFolder);
  }
  closeShownBox();
}

TEST_F(MessageBoxScreens, TheWindowsTreeIsWhatItsTablesSay) {
  open(5, "");
  std::string dump;
  window_->run([&] { dump = vyxtest::dumpWidgetTree(*shownRoot()); });
  EXPECT_TRUE(vyxtest::matchesTreeFile(dump, vyxtest::factoryDir() + "/../tests/" + kFolder + "/tree.txt"));
  closeShownBox();
}

}  // namespace
}  // namespace msg_box_screens_test
