/*
 * Runs the sewing component under two run modes, with a shared base for the offset keys, the
 * preview settings and the key switch-off during setup. Each derived class makes its window after
 * the component's create, builds the widgets at activation and takes them down after the
 * component's deactivate. The Sewing variant also changes two things outside itself, the lists'
 * global option and the advice window's factory, and undoes both when it is deactivated. Showing a
 * mode selects a stitch category before the component handles the mode.
 */
#include "ui/main/uicmirel1/win_sew_threadwise.h"
#include "ui/main/uicmirel1/sub_app_sewing.h"


#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/main/uicmirel1/sub_app_support.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"
#include "ui/util/uicutil/small_actions.h"

namespace UICMirel1 {
namespace {

// The stitch categories of keys 23 to 27 in Sewing, 20 and 40.
constexpr std::int32_t kFirstCategoryKey = 23;
constexpr std::int32_t kCategoryKeys = 5;
constexpr std::int32_t kPersonalCategory = 6;
constexpr std::int32_t kCategoryEight = 8;
constexpr std::int32_t kPracticalCategory = 1;
constexpr std::int32_t kAdviceFunction = 38;

// Opens the stitch editor's page over the sewing window.
class CActionOpenEditor final : public UICI::IUIAction {
 public:
  // The page is held by reference and not owned; it is a member of the sub-application that makes
  // this action, so the action must not run after that object is gone.
  explicit CActionOpenEditor(CUIWinSewingEditorPage& page) : page_(page) {}
  using UICI::IUIAction::execute;
  void execute(float /*value*/) override { page_.open(); }

 private:
  CUIWinSewingEditorPage& page_;
};

}  // namespace

// ---- shared ----

CUISubAppSewComponent::~CUISubAppSewComponent() = default;

bool CUISubAppSewComponent::create() {
  if (!CUICSewApp::create()) return false;
  // The component's things are created already; these two join them.
  increment_ = new UICUtil::CUIActionIncrementParameter(PARI::SEW_OFFSET_X, kOffsetStep);
  // Both actions change the same parameter, with steps of +0.2 and -0.2.
  decrement_ = new UICUtil::CUIActionIncrementParameter(PARI::SEW_OFFSET_X, -kOffsetStep);
  for (UICUtil::CUIActionIncrementParameter* action : {increment_, decrement_}) getContainer().addThing(action);
  // As they join after the component's create, they have to be created here by hand. Both are in
  // the container before either create runs, so a failure of one still leaves both to be
  // terminated with the children.
  return increment_->create() && decrement_->create();
}

void CUISubAppSewComponent::onEnterSetup() {
  // The component's hook comes first and the bindings change after it, here and in onExitSetup.
  // The bindings are switched off rather than removed, so leaving the setup needs no new binding.
  CUICSewApp::onEnterSetup();
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) delegator->enableDelegators(false);
}

void CUISubAppSewComponent::onExitSetup() {
  CUICSewApp::onExitSetup();
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) delegator->enableDelegators(true);
}

void CUISubAppSewComponent::bindOffset() {
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) {
    delegator->enableDelegators(true);
    // The first code starts the repeat and the second, the key's release, ends it. While key 6 is
    // held, the offset goes down by 0.2 per 200 ms; key 7 with release 9 raises it likewise.
    if (decrement_ != nullptr) delegator->delegateRepeatedFunction(6, 8, kRepeatMs, decrement_);
    if (increment_ != nullptr) delegator->delegateRepeatedFunction(7, 9, kRepeatMs, increment_);
  }
}

void CUISubAppSewComponent::bind(std::int32_t code, UICI::IUIAction* action) {
  bindKey(getVFMActionDelegator(), code, action);
}

void CUISubAppSewComponent::setPresentation() {
  // These settings belong to the component as a whole and not to one sub-application, so both
  // sub-applications set them anew at their own activation.
  UICSew::setScreenLayoutFlag(true);
  UICSew::combinationThumbnailSize() = {kCombinationPreviewWidth, kCombinationPreviewHeight};
  UICSew::patternThumbnailSize() = {kPatternPreviewWidth, kPatternPreviewHeight};
  UICSew::CUICSewStitchSnapshot::s_forbiddenRangeColor = UIF::CUIFColor(255, 0, 0);
  UICSew::CUICSewStitchSnapshot::s_stitchColor = UIF::CUIFColor(250, 250, 250);
}

// ---- Sewing ----

CUISubAppSewing::~CUISubAppSewing() = default;

bool CUISubAppSewing::create() {
  if (!CUISubAppSewComponent::create()) return false;
  window_ = std::make_unique<CUIWinSewing>(this);
  // The action is kept in a counted pointer of this object, so it stays available for binding at
  // later activations.
  openEditor_ = new CActionOpenEditor(editorPage_);
  return true;
}

void CUISubAppSewing::terminateChildren() {
  // Hiding first lets the editor page leave its window's tree while that tree and the window still
  // exist.
  hideWindow();
  window_.reset();
  CUISubAppSewComponent::terminateChildren();
}

void CUISubAppSewing::showWindow() {
  if (window_ == nullptr) return;
  window_->createWidgets(screenRootWindow());
  // Over the window's root panel, once per tree.
  if (window_->getRootWidget() != nullptr && editorPage_.getPage() == nullptr) {
    // The page is laid over the window's root panel and works with the window's stitch editor, so
    // the window's widgets must exist first. A page that is already there is not built again when
    // the window is shown once more.
    editorPage_.build(*window_->getRootWidget(), window_->getStitchEditor());
  }
}

void CUISubAppSewing::hideWindow() {
  if (window_ == nullptr) return;
  // An open page goes with the window's tree.
  editorPage_.onHidden();
  // The page has to be told before this call, because its widgets are deleted together with the
  // tree.
  window_->destroyWidgets();
}

void CUISubAppSewing::activate(UICI::CUIConfirmationTokenPtr token) {
  // Declared outside the if so that it outlives the use of the value pointer. Without a published
  // length the history keeps the limit it has.
  PARI::TParameterConstPtr held;
  if (const PARI::CVariant* length = PARI::getLastPublishedValue(PARI::SEW_MAX_HISTORY_STITCHES, held)) {
    if (UICSew::CUICSewControl* control = getSewControl()) control->setHistoryMaxItems(length->getLong());
  }
  // The component's activate initializes the children with the token.
  CUICSewApp::activate(std::move(token));
  setPresentation();
  // The window's lists show their scroll controls disabled rather than
  // hiding them; the other run modes' windows get the option back as they
  // had it.
  listsKeptControls_ = (UIF::CUIFList::getGlobalOptions() & UIF::CUIFList::kOptionKeepControls) != 0;
  // The old setting is read just before this line; reading it afterwards would yield true and make
  // deactivate leave the option on.
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, true);
  showWindow();
  bindOffset();
  // The advice window opens only while Sewing is active.
  UICSew::IUICSewWinThreadwise::setFactory(new CUICSewWinThreadwise::CFactory);
  UICUtil::CUIActionInvokeSYMModeFactory* modes = getActionInvokeSYMModeFactory();
  UICSew::CUICSewControl* control = getSewControl();
  // Without the factory or the control the method stops here, with the window shown and the offset
  // keys bound but none of the bindings below.
  if (modes == nullptr || control == nullptr) return;
  bind(46, modes->createChangeSystemMode(SYMI::eSetup, SYMI::eSubModeHome));
  bind(18, modes->createChangeSystemMode(SYMI::eSetup, SYMI::eSubModeIdle));
  bind(22, modes->createChangeSystemMode(SYMI::eEmbroidery, SYMI::eSubModeDefault));
  bind(16, getActionSewRewindToStart());
  if (getSubMode() == SYMI::eSubModeUserSewing) {  // key 17 leaves instead
    bind(17, modes->createChangeToPreviousSystemMode());
  } else {
    bind(17, getActionSewClearStitchSettings());
  }
  bind(19, new UICUtil::CUIActionSelectValue(control->getModelTutorialIsActive(), 1.0f));
  for (std::int32_t k = 0; k < kCategoryKeys; ++k) {
    // Key 23 (k = 0) selects category 1 and key 27 (k = 4) category 5. Categories 6 and 8 lie
    // outside this run and have keys 20 and 40.
    bind(kFirstCategoryKey + k, control->createActionSelectStitchCategory(k + 1));
  }
  bind(20, control->createActionSelectStitchCategory(kPersonalCategory));
  bind(40, control->createActionSelectStitchCategory(kCategoryEight));
  bind(kAdviceFunction, getActionSewShowThreadwise());
  bind(kEditorFunction, openEditor_.get());
}

void CUISubAppSewing::showMode(std::int32_t runMode, std::int32_t subMode) {
  // The category is selected before the component handles the mode.
  if (UICSew::CUICSewControl* control = getSewControl()) control->showSelection(kPracticalCategory, false);
  CUICSewApp::showMode(runMode, subMode);
}

void CUISubAppSewing::deactivate(UICI::CUIConfirmationTokenPtr token) {
  // The component's deactivate shows the busy card first.
  CUISubAppSewComponent::deactivate(std::move(token));
  // Once the component has finished, the window goes, then the list option returns to the value
  // saved at activation and the factory is removed. A new change to global state in activate needs
  // its counterpart here.
  hideWindow();
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, listsKeptControls_);
  UICSew::IUICSewWinThreadwise::destroyFactory();
}

// ---- StitchRegulator ----

CUISubAppKLV::~CUISubAppKLV() = default;

bool CUISubAppKLV::create() {
  if (!CUISubAppSewComponent::create()) return false;
  // The window is made after the component's create, so it stays null when that fails; the methods
  // below check for this.
  window_ = std::make_unique<CUIWinKLV>(this);
  return true;
}

void CUISubAppKLV::terminateChildren() {
  // The widgets are deleted at once, while the window and the component's objects still exist.
  if (window_ != nullptr) window_->deleteWidgetsNow();
  window_.reset();
  CUISubAppSewComponent::terminateChildren();
}

void CUISubAppKLV::activate(UICI::CUIConfirmationTokenPtr token) {
  CUICSewApp::activate(std::move(token));
  // Unlike in Sewing, the window is built before the presentation is set, and the lists' global
  // option and the advice factory are left alone.
  if (window_ != nullptr) window_->createWidgets(screenRootWindow());
  bindOffset();
  setPresentation();
  UICUtil::CUIActionInvokeSYMModeFactory* modes = getActionInvokeSYMModeFactory();
  UICSew::CUICSewControl* control = getSewControl();
  if (modes == nullptr || control == nullptr) return;
  bind(46, modes->createChangeSystemMode(SYMI::eSetup, SYMI::eSubModeHome));
  bind(18, modes->createChangeSystemMode(SYMI::eSetup, SYMI::eSubModeIdle));
  bind(16, getActionSewRewindToStart());
  // The choice goes by run mode, whereas Sewing goes by sub mode: in StitchRegulator key 17 clears
  // the stitch settings, and in another run mode that uses this class it returns to the previous
  // system mode.
  if (getRunMode() == SYMI::eStitchRegulator) {
    bind(17, getActionSewClearStitchSettings());
  } else {
    bind(17, modes->createChangeToPreviousSystemMode());
  }
  bind(19, new UICUtil::CUIActionSelectValue(control->getModelTutorialIsActive(), 1.0f));
  for (std::int32_t k = 0; k < kCategoryKeys; ++k) {
    // The index changes only the key: 23 to 27 select the same category 9, so no category key
    // leads out of the stitch-regulator patterns.
    bind(kFirstCategoryKey + k, control->createActionSelectStitchCategory(kCategoryKLV));
  }
}

void CUISubAppKLV::deactivate(UICI::CUIConfirmationTokenPtr token) {
  CUISubAppSewComponent::deactivate(std::move(token));
  // The tree is taken down, but the window object stays for the next activation and goes in
  // terminateChildren.
  if (window_ != nullptr) window_->destroyWidgets();
}

void CUISubAppKLV::showMode(std::int32_t runMode, std::int32_t subMode) {
  if (UICSew::CUICSewControl* control = getSewControl()) control->showSelection(kCategoryKLV, false);
  CUICSewApp::showMode(runMode, subMode);
}

}  // namespace UICMirel1
