// The sewing screen's two panel keys in the running program, pressed as the
// operator presses them on the panel (the network's key items, which the key
// input announces and the factory's key map turns into functions): key 509
// opens the stitch editor's page over the main view of the sewing window and
// its back button returns to the main view; key 520 opens the sewing advice
// over the window until its cancel button closes it; key 800, the tutorial
// key, opens the tutorial over the page and, pressed again, closes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/oxf/virtual_clock.h"
#include "sewing_screen_run.h"
#include "ui/framework/uif/clickable.h"
#include "ui/main/uicmirel1/sub_app_sewing.h"
#include "ui/main/uicmirel1/win_sewing_editor.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/win_threadwise.h"

namespace sewing_panel_keys_run_test {
namespace {

class SewingPanelKeys : public apptest::CSewingScreenRun {
 protected:
  UICMirel1::CUIWinSewingEditorPage& editor() { return sewingApp()->getEditorPage(); }
};

TEST_F(SewingPanelKeys, ThePanelKeysOpenTheEditorOverTheMainViewAndTheAdvice) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  letPeriodsPass(2);
  onWindowThread([&] {
    ASSERT_NE(sewingWindow()->getRootWidget(), nullptr);
    EXPECT_FALSE(editor().isOpen());
  });
  pressKey(509);
  onWindowThread([&] {
    ASSERT_TRUE(editor().isOpen());
    EXPECT_EQ(sewingWindow()->getRootWidget()->first(), editor().getPage()) << "over the window's widgets";
    auto* back = dynamic_cast<UIF::CUIFClickable*>(editor().getButton(UICMirel1::CUIWinSewingEditorPage::eButtonBack));
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_FALSE(editor().isOpen());
    EXPECT_EQ(editor().getPage()->parent(), nullptr) << "the main view is shown again";
    EXPECT_FALSE(UICSew::IUICSewWinThreadwise::isShown());
  });
  pressKey(520);
  onWindowThread([&] { EXPECT_TRUE(UICSew::IUICSewWinThreadwise::isShown()); });
  // Its cancel button closes it.
  touch({448, 243});
  onWindowThread([&] { EXPECT_FALSE(UICSew::IUICSewWinThreadwise::isShown()); });
}

TEST_F(SewingPanelKeys, KeyEightHundredOpensTheTutorialOverThePageAndClosesItAgain) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  letPeriodsPass(2);
  UICSew::CUICSewControl* sew = control();
  ASSERT_NE(sew, nullptr);
  onWindowThread([&] { EXPECT_EQ(sew->getModelTutorialIsActive()->getValue(), 0.0f); });
  pressKey(800);
  onWindowThread([&] { EXPECT_EQ(sew->getModelTutorialIsActive()->getValue(), 1.0f); });
  pressKey(800);
  onWindowThread([&] { EXPECT_EQ(sew->getModelTutorialIsActive()->getValue(), 0.0f); });
}

// The machine ends (as the operator's stop request ends it) while the advice
// that key 520 opened is still shown: its modal run returns, and the key's
// handling with it, before the UI that owns them goes; the run ends in order.
TEST_F(SewingPanelKeys, TheRunEndsInOrderWhileTheAdviceIsShown) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  letPeriodsPass(2);
  pressKey(520);
  onWindowThread([&] { ASSERT_TRUE(UICSew::IUICSewWinThreadwise::isShown()); });
  window_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
  EXPECT_FALSE(UICSew::IUICSewWinThreadwise::isShown());
}

}  // namespace
}  // namespace sewing_panel_keys_run_test
