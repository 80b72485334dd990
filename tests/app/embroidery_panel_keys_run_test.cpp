// The embroidery screen's tutorial key in the running program, pressed as the
// operator presses it on the panel: key 800 opens the tutorial over the
// design selection and, pressed again, closes it, as it does on the sewing
// screen.
#include <gtest/gtest.h>

#include "embroidery_screen_run.h"
#include "ui/framework/uici/uic_mgr.h"
#include "ui/main/uicmirel1/sub_app_embroidery.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

namespace embroidery_panel_keys_run_test {
namespace {

class EmbroideryPanelKeys : public apptest::CEmbroideryScreenRun {
 protected:
  void SetUp() override {
    registerScriptCommands();
    CEmbroideryScreenRun::SetUp();
  }
  // The embroidery tutorial's flag, read on the window thread; -1 without
  // the embroidery sub-application.
  float tutorial() {
    float value = -1.0f;
    onWindowThread([&] {
      auto* mainApp = dynamic_cast<UICMirel1::CUIMainApp*>(UICI::IUICMGR::instance()->getMainApp());
      UICMirel1::CUISubAppEmbroidery* eby = mainApp != nullptr ? mainApp->getSubAppEmbroidery() : nullptr;
      if (eby != nullptr) value = eby->getModelTutorialIsActive()->getValue();
    });
    return value;
  }
};

TEST_F(EmbroideryPanelKeys, KeyEightHundredOpensTheTutorialOverThePageAndClosesItAgain) {
  startAtTheDesignSelection();
  EXPECT_EQ(tutorial(), 0.0f);
  pressKey(800);
  EXPECT_EQ(tutorial(), 1.0f) << "the tutorial opens";
  pressKey(800);
  EXPECT_EQ(tutorial(), 0.0f) << "the second press closes it";
  pressKey(800);
  EXPECT_EQ(tutorial(), 1.0f) << "and the third opens it again";
  expectAnOrderlyEnd();
}

}  // namespace
}  // namespace embroidery_panel_keys_run_test
