/*
 * Builds the sewing sub-application's objects, hands each to its thing container and drives the
 * screen-hidden model from the life-cycle hooks. `create` makes the pattern control first, because
 * many of the later actions and models take it in their constructors. `activate` sizes the
 * combination thumbnail from the root window and then passes the confirmation token to the
 * container, and `deactivate` passes its token on the same way. The screen counts as hidden from
 * activation until `showMode` or `onExitSetup` shows it.
 */
#include "ui/sewing/uicsew/sew_app.h"

#include "platform/peg/peg_thing.h"
#include "ui/framework/uuii/uui_mgr.h"

namespace UICSew {

namespace {

// Unguarded: only the UI window thread runs the set-up.
bool thumbnailSizeSet = false;

// Window edges are inclusive, hence the + 1: a root window from 0 to 799 and 0 to 479 is 800 by
// 480, which gives a thumbnail of 600 by 53. The divisions are integer divisions and round down.
void setUpThumbnailSize() {
  if (thumbnailSizeSet) return;
  thumbnailSizeSet = true;
  UUII::IUUIMGR* manager = UUII::IUUIMGR::instance();
  if (manager == nullptr) return;
  const peg::PegThing* root = manager->getWindowManager()->getRootWindow();
  if (root == nullptr) return;
  const std::int32_t width = root->real().right - root->real().left + 1;
  const std::int32_t height = root->real().bottom - root->real().top + 1;
  combinationThumbnailSize().width = width * 3 / 4;
  combinationThumbnailSize().height = height / 9;
}

}  // namespace

CUICSewApp::CUICSewApp() = default;

CUICSewApp::~CUICSewApp() {
  // A sub-application destroyed without its terminate ends its members
  // here, while the control and the delegator still exist: the base would
  // end them only after they were deleted.
  getContainer().terminate();
  delete delegator_;
  delete sewControl_;
}

bool CUICSewApp::create() {
  // The control first: whatever needs it gets this instance.
  sewControl_ = new CUICSewControl();
  getContainer().addThing(sewControl_);
  // Stores the new object in its typed member and adds it to the container in one step. The order
  // of these calls is therefore the order in which the container holds the children.
  const auto add = [this](auto*& member, auto* thing) {
    member = thing;
    getContainer().addThing(thing);
  };
  add(addToPersonal_, new CUIActionSewAddPatternToPersonalProgram(sewControl_));
  add(removeFromPersonal_, new CUIActionSewRemovePatternFromPersonalProgram(sewControl_));
  add(modeOverwrite_, new CUIActionSewModeOverwriteCombination(sewControl_));
  add(modeLoadNew_, new CUIActionSewModeLoadNewCombination(sewControl_));
  add(modeDelete_, new CUIActionSewModeDeleteCombination(sewControl_));
  add(escape_, new CUIActionSewEscape(sewControl_));
  add(removePattern_, new CUIActionSewRemovePattern(sewControl_));
  add(removeAll_, new CUIActionSewRemoveAllPatterns(sewControl_));
  add(applyAndSave_, new UICUtil::CUIActionParamApplyAndSave());
  add(revertAndSave_, new UICUtil::CUIActionParamRevertAndSave());
  add(footWarning_, new CUICSewModelPresserFootWarning(&getParameters()));
  add(delegator_, new UICUtil::CUIVFMActionDelegator());
  add(subMode_, new UICUtil::CUIModelSYMSubMode());
  add(runMode_, new UICUtil::CUIModelSYMRunMode());
  add(modeFactory_, new UICUtil::CUIActionInvokeSYMModeFactory());
  add(stitchWidth_, new CUICSewModelStitchWidth(&getParameters()));
  add(stitchLength_, new CUICSewModelStitchLength(&getParameters()));
  add(saveRestore_, new UICUtil::CUIActionSaveRestoreParams(&getParameters()));
  add(lengthControl_, new CUICSewModelHasLengthControlFeature(&getParameters()));
  add(manualSegment_, new CUICSewModelIsManualSegmentFeatureActive(&getParameters()));
  add(rewind_, new CUIActionSewRewindToStart());
  add(saveSettings_, new CUIActionSewSaveStitchSettings());
  add(resetSettings_, new CUIActionSewResetStitchSettings());
  add(clearSettings_, new CUIActionSewClearStitchSettings(sewControl_));
  add(threadwise_, new CUICSewThreadwise(sewControl_));
  // The action asserts on a null model, so the advice model has to be made on the line before.
  add(showThreadwise_, new CUIActionSewShowThreadwise(threadwise_));
  screenHidden_ = new UICUtil::CUIModelValue();
  screenHidden_->setMin(0.0F);
  screenHidden_->setMax(1.0F);
  screenHidden_->setValue(0.0F);
  getContainer().addThing(screenHidden_);
  (void)getContainer().create();
  return true;
}

void CUICSewApp::setScreenHidden(bool hidden) {
  // The model does not exist before `create`, and a hook called that early changes nothing.
  if (screenHidden_ != nullptr) screenHidden_->setValue(hidden ? 1.0F : 0.0F);
}

void CUICSewApp::deactivate(UICI::CUIConfirmationTokenPtr token) {
  setScreenHidden(true);
  getContainer().deinitialize(std::move(token));
}

void CUICSewApp::activate(UICI::CUIConfirmationTokenPtr token) {
  setUpThumbnailSize();
  setScreenHidden(true);
  // The members take part in the phase; it is done when they are.
  getContainer().initialize(std::move(token));
}

void CUICSewApp::onEnterSetup() { setScreenHidden(true); }
void CUICSewApp::onExitSetup() { setScreenHidden(false); }

// Nothing has to be prepared, so the token is let go at once, which confirms the change without
// waiting.
void CUICSewApp::prepareModeChange(UICI::CUIConfirmationTokenPtr token) { token = {}; }

void CUICSewApp::showMode(std::int32_t runMode, std::int32_t subMode) {
  // Both models take their modes before the screen is shown, so a window that reacts to the hidden
  // flag already reads the new modes.
  if (runMode_ != nullptr) runMode_->setRunMode(runMode);
  if (subMode_ != nullptr) subMode_->setSubMode(subMode);
  setScreenHidden(false);
}

namespace detail {
void forgetThumbnailSizeSetUp() noexcept { thumbnailSizeSet = false; }
}  // namespace detail

}  // namespace UICSew
