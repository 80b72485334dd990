// The message box as it is drawn, on the test data set (every picture a
// plain field of its name's colour): each message card and each page of the
// Latin keyboard against its reviewed picture, and the window's whole tree
// (every card, shown or not) against its reviewed dump.
#include <gtest/gtest.h>

#include <string>

#include "app/reference_screen.h"
#include "msg_box_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "support/factory_dir.h"
#include "support/widget_tree_dump.h"
#include "ui/windows/messagebox/latin_keyboard.h"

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

TEST_F(MessageBoxScreens, TheWindowsTreeIsWhatItsTablesSay) {
  open(5, "");
  std::string dump;
  window_->run([&] { dump = vyxtest::dumpWidgetTree(*shownRoot()); });
  EXPECT_TRUE(vyxtest::matchesTreeFile(dump, vyxtest::factoryDir() + "/../tests/" + kFolder + "/tree.txt"));
  closeShownBox();
}

}  // namespace
