#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

#include <string>
#include <utility>
#include <type_traits>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_font.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_screen.h"
#include "system/sym/manager_slot.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/trace_source.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/context_help_dialog.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "ui/windows/messagebox/win_msg_box.h"

namespace UICMirel1 {
namespace {

// The welcome text that switches on the debug features.
constexpr const char* kDebugWord = "FLINT";

// The fatal error's panel: the whole screen in black with the text centred.
class CFatalErrorPanel final : public peg::PegThing {
 public:
  explicit CFatalErrorPanel(const peg::PegRect& r) : PegThing(r) {}
  void draw() override {
    const peg::PegFont* font = peg::builtinFont16();
    const peg::PegRect r = real();
    const int w = peg::textWidth(CUICMirel1MGR::kFatalErrorText, font);
    const int h = peg::textHeight(font);
    const int left = r.left + (r.right - r.left + 1 - w) / 2;
    const int top = r.top + (r.bottom - r.top + 1 - h) / 2;
    beginDraw();
    rectangle(r, peg::PegColor(0, 0, peg::eColorFill), 1);
    drawText(peg::PegPoint{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top)},
             CUICMirel1MGR::kFatalErrorText, peg::PegColor(peg::pegRgb(255, 255, 255), 0, peg::eColorNoFill),
             font);
    endDraw();
  }
};

}  // namespace

CUIMainApp::CUIMainApp() = default;

CUIMainApp::~CUIMainApp() {
  deleteModelWindows();
  deleteSystemModeWindow();
  deleteClockAndHelp();
  // The windows let go of their models first.
  violatedConditionsWin_.reset();
  exceptionsWin_.reset();
  // Never terminated: the children go with their owners, not through the
  // container. The two models hold a reference to themselves that only
  // their terminate gives back (the end the bobbin-winder model queues is
  // dropped with it; the maintenance model deletes itself).
  getContainer().forgetAll();
  subAppContainer_.forgetAll();
  if (encoderMap_ != nullptr) {
    // The sub-applications' things delete themselves at their terminate.
    for (UICI::IUISubApp* subApp : subApps_) {
      if (subApp != nullptr) subApp->getContainer().terminate();
    }
    if (maintenance_ != nullptr) maintenance_->terminate();
    if (bobbinWinderSpeed_ != nullptr) bobbinWinderSpeed_->terminate();
    // Their terminate gives back the list face they hold from create.
    if (violatedConditions_ != nullptr) violatedConditions_->terminate();
    if (exceptions_ != nullptr) exceptions_->terminate();
  }
  for (UICI::IUIReactiveAndMsgHandler* model : {static_cast<UICI::IUIReactiveAndMsgHandler*>(violatedConditions_.get()),
                                                 static_cast<UICI::IUIReactiveAndMsgHandler*>(exceptions_.get())}) {
    if (model != nullptr && model->isSubscribed()) model->unsubscribe();
  }
  delete encoderMap_;
}

void CUIMainApp::startRunMode() {
  // The start screen goes with the first run mode, and with it the pictures
  // decoded for it.
  if (welcome_ != nullptr && welcome_->getAppStatus() != 3) {
    welcome_->setAppStatus(3);
    UIF::CUIFStreamedBitmapProvider::unloadAll();
  }
  // The message-box service among them.
  getContainer().start();
  IUIMainApp::startRunMode();
}

void CUIMainApp::deleteModelWindows() {
  maintenanceWindow_.reset();
  bobbinWinderSpeedWindow_.reset();
}

void CUIMainApp::deleteSystemModeWindow() {
  // No welcome text binds the key from here on.
  setParamFilter(PARI::VYX_WELCOME_TEXT, false);
  // The key would run the action of a window that is gone.
  if (delegator_ != nullptr && systemModeWindow_ != nullptr) delegator_->removeDelegator(kContextHelpFunction);
  systemModeWindow_.reset();
}

void CUIMainApp::deleteClockAndHelp() {
  // The key would run the help that is gone.
  if (delegator_ != nullptr && !contextHelp_.isNull()) delegator_->removeDelegator(kContextHelpFunction);
  contextHelp_.release();
  if (clockWindow_ != nullptr) std::exchange(clockWindow_, nullptr)->closeAndRelease();
}

void CUIMainApp::bindDebugKey(const PARI::TParameterConstPtr& text) {
  if (delegator_ == nullptr || systemModeWindow_ == nullptr) return;
  delegator_->removeDelegator(kContextHelpFunction);
  const PARI::CVariant* value =
      text.isNull() || text->isValueNull(PARI::TEMP, true) ? nullptr : text->getValue(PARI::TEMP, true);
  if (value != nullptr && value->isString() && value->getString() == kDebugWord) {
    delegator_->delegateFunction(kContextHelpFunction, systemModeWindow_->getShowMachineStateAction());
  } else if (!contextHelp_.isNull()) {
    delegator_->delegateFunction(kContextHelpFunction, contextHelp_.get());
  }
}

void CUIMainApp::terminateChildren() {
  // Before their models go.
  deleteModelWindows();
  subAppContainer_.terminate();
  // The screen handles no more messages: an open window's tree goes now,
  // before the models it shows.
  if (violatedConditionsWin_ != nullptr) violatedConditionsWin_->closeNow();
  if (exceptionsWin_ != nullptr) exceptionsWin_->closeNow();
  // The help's dialog and the clock's are the kit's, and both pop knob
  // bindings as they go: left open they would go with the kit's screen at the
  // window thread's end, long after the children's terminate deleted the
  // knob map.
  UIF::CUIFContextHelpDialog::closeCurrentNow();
  if (clockWindow_ != nullptr) clockWindow_->closeNow();
  violatedConditionsWin_.reset();
  exceptionsWin_.reset();
  IUIMainApp::terminateChildren();
  // After the children's ends are queued, so that the kit messages of the
  // hide and of the system-mode window's tree come behind them and the
  // sub-applications end before the manager deletes the UI.
  if (welcome_ != nullptr) welcome_->hide();
  welcome_.reset();
  deleteSystemModeWindow();
  deleteClockAndHelp();
  encoderMap_ = nullptr;
  maintenance_ = nullptr;
  bitmaps_.reset();
  styles_.reset();
  clock_.reset();
  fonts_.reset();
}

bool CUIMainApp::create() {
  if (encoderMap_ != nullptr) return true;
  // On the calling thread, the window thread, where the receivers of all
  // of them take their messages. The fonts and the clock come before any
  // window.
  fonts_ = std::make_unique<CNG2Fonts>();
  styles_ = std::make_unique<UICUtil::CUIVisualStyleFactory>();
  clock_ = std::make_unique<UICUtil::CUIClock>();
  const auto addSubApp = [this](auto& member, ESubApp kind) {
    member = std::make_unique<typename std::decay_t<decltype(member)>::element_type>();
    subAppContainer_.addThing(member.get());
    subApps_[kind] = member.get();
  };
  addSubApp(sewing_, eSubAppSewing);
  addSubApp(klv_, eSubAppKLV);
  addSubApp(setup_, eSubAppSetup);
  addSubApp(service_, eSubAppService);
  addSubApp(embroidery_, eSubAppEmbroidery);
  encoderMap_ = new UICUtil::CUIManualIncrementEncoder::CMIEMapAction;
  for (const std::uint16_t code : {1, 2}) encoders_.push_back(std::make_unique<UICUtil::CUIManualIncrementEncoder>(code));
  // The clock's window is the default action that its alarm runs.
  clockWindow_ = new CUIWinClock(encoderMap_);
  contextHelp_ = new CUIActionContextHelp;
  audio_ = std::make_unique<UICUtil::CUIAudioOutputDevice>();
  favorites_ = std::make_unique<UICUtil::CUIFavoriteFunction>();
  bitmaps_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
  delegator_ = std::make_unique<UICUtil::CUIVFMActionDelegator>();
  violatedConditions_ = std::make_unique<UICUtil::CUIModelViolatedConditions>();
  violatedConditionsWin_ = std::make_unique<CUIWinViolatedConditions>(violatedConditions_.get());
  exceptions_ = std::make_unique<UICUtil::CUIModelExceptions>();
  exceptionsWin_ = std::make_unique<CUIWinExceptions>(exceptions_.get());
  maintenance_ = new UICUtil::CUIModelMaintenance;
  bobbinWinderSpeed_ = std::make_unique<UICUtil::CUIModelBobbinWinderSpeed>();
  welcome_ = std::make_unique<CUIWinWelcome>();
  maintenanceWindow_ = std::make_unique<CUIWinMaintenance>(maintenance_);
  bobbinWinderSpeedWindow_ = std::make_unique<CUIWinBobbinWinderSpeed>(bobbinWinderSpeed_.get());
  // Its receivers take their messages on this thread.
  systemModeWindow_ = std::make_unique<CUIWinSystemMode>();
  for (const std::int32_t subMode : kSystemModeWindowSubModes) systemModeWindow_->setSubModeFlag(subMode, true);
  // Every phase visits the children in this order.
  UICI::CUIThingContainer& children = getContainer();
  children.addThing(audio_.get());
  children.addThing(favorites_.get());
  children.addThing(bitmaps_.get());
  children.addThing(delegator_.get());
  children.addThing(violatedConditions_.get());
  children.addThing(exceptions_.get());
  children.addThing(maintenance_);
  children.addThing(bobbinWinderSpeed_.get());
  children.addThing(encoderMap_);
  for (const auto& encoder : encoders_) children.addThing(encoder.get());
  // Made here, on the window thread, which takes its change requests.
  test_ = std::make_unique<CUISubAppTest>();
  children.addThing(test_.get());
  // The UI statechart's own create leaves the children alone.
  return subAppContainer_.create() && children.create() && IUIMainApp::create();
}

bool CUIMainApp::readConfiguration() {
  return IUIMainApp::readConfiguration() && subAppContainer_.readConfiguration();
}

bool CUIMainApp::resolveRelations() { return IUIMainApp::resolveRelations() && subAppContainer_.resolveRelations(); }

bool CUIMainApp::startBehavior(oxf::OMThread* thread) {
  return IUIMainApp::startBehavior(thread) && subAppContainer_.startBehavior(thread);
}

void CUIMainApp::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgSystemInitialized, true);
  if (welcome_ != nullptr) {
    welcome_->setAppStatus(1);
    welcome_->show(UICUtil::getDialogRootWindow());
  }
  if (msgBox_ == nullptr) {
    if (UICUtil::IUIWinMsgBox::getFactory() == nullptr) UICUtil::IUIWinMsgBox::setFactory(new CUIWinMsgBox::CFactory);
    // Made here, on the window thread, so that its channel messages arrive
    // there.
    auto service = std::make_unique<UICUtil::CUIMsgBusMsgBox>();
    if (service->resolveRelations() && service->startBehavior(oxf::OMThread::getCurrentThread())) {
      msgBox_ = std::move(service);
      getContainer().addThing(msgBox_.get());
    }
  }
  // Taken on the window thread, which made the main application.
  setParamFilter(PARI::VYX_DISPLAY_CONTRAST, true);
  if (encoderMap_ != nullptr) {
    for (const auto& encoder : encoders_) encoderMap_->registerEncoder(encoder.get());
  }
  getContainer().initialize(token);
  if (delegator_ != nullptr) {
    if (UICI::IUIAction* favorite = UICUtil::CUIFavoriteFunction::getInvokeAction()) {
      delegator_->delegateFunction(kFavoriteFunction, favorite);
    }
  }
  if (systemModeWindow_ != nullptr) {
    setParamFilter(PARI::VYX_WELCOME_TEXT, true);
    // A text published before the activation counts.
    bindDebugKey(PARI::getLastParameterChanged(PARI::VYX_WELCOME_TEXT));
  }
}

bool CUIMainApp::contrastPercent(std::int32_t current, std::int32_t byDefault, int& percent) noexcept {
  if (byDefault == 0) return false;
  percent = static_cast<int>(static_cast<std::int64_t>(current) * 100 / byDefault);
  return true;
}

void CUIMainApp::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return;
  switch (parameter->getId()) {
    case PARI::VYX_DISPLAY_CONTRAST: {
      const PARI::CVariant* current = parameter->getValue(PARI::TEMP, true);
      const PARI::CVariant* byDefault = parameter->getValue(PARI::DEFAULT, false);
      peg::PegScreen* screen = peg::PegThing::screen();
      if (!current->isLong() || byDefault == nullptr || !byDefault->isLong() || screen == nullptr) return;
      int percent = 0;
      if (!contrastPercent(current->getLong(), byDefault->getLong(), percent)) {
        traceLine(TCSI::eTraceWarning, "VYX_DISPLAY_CONTRAST has the default 0: the contrast stays");
        return;
      }
      screen->setContrast(percent);
      return;
    }
    case PARI::VYX_WELCOME_TEXT:
      bindDebugKey(parameter);
      return;
    default:
      return;
  }
}

void CUIMainApp::deactivate(UICI::CUIConfirmationTokenPtr token) {
  // A box left on screen would keep its modal run on the window thread
  // while the UI is taken down.
  if (msgBox_ != nullptr) msgBox_->closeAll();
  if (encoderMap_ != nullptr) {
    for (const auto& encoder : encoders_) encoderMap_->unregisterEncoder(encoder.get());
  }
  getContainer().deinitialize(token);
  IUIMainApp::deactivate(std::move(token));
}

void CUIMainApp::initialUserSetup() {
  // The first start's setup goes on over the modes its pages change to.
  const UICUtil::IUIWinMsgBox::CBoxOfNoMode firstStart;
  (void)UICUtil::IUIWinMsgBox::create(kInitialUserSetupBox, kInitialUserSetupText, PARI::TParameterPtr(), nullptr);
}

void CUIMainApp::onWelcomeTextEntered(MSBI::CMsgSystemInitialized& msg) {
  const std::string& text = msg.getText();
  if (!text.empty() && welcome_ != nullptr) {
    // The window's buttons and cards go on from here.
    welcome_->setWelcomeText(text.c_str());
    welcome_->setAppStatus(1);
    return;
  }
  if (welcome_ != nullptr) welcome_->setAppStatus(1);
  MSBI::sendOnBus(new MSBI::CMsgEnterInitialMode, traceSource());
}

CUIMainApp::ESubApp CUIMainApp::chooseSubApp(std::int32_t runMode, std::int32_t subMode,
                                                            ESubApp current) noexcept {
  // Sub modes that choose their sub-application whatever the run mode.
  switch (subMode) {
    case SYMI::eSubModeStitchRegulatorFreeHand:
    case SYMI::eSubModeStitchRegulatorKLVSewing:
      return eSubAppKLV;
    case SYMI::eSubModeUserSewing:
      return eSubAppSewing;
    case SYMI::eSubModeUserEbyTestPattern:
    case SYMI::eSubModeUserEmbroidery:
      return eSubAppEmbroidery;
    default:
      break;
  }
  switch (runMode) {
    case SYMI::eSewing:
      return eSubAppSewing;
    case SYMI::eEmbroidery:
      return eSubAppEmbroidery;
    case SYMI::eService: {
      // The service pages that open over the sewing or embroidery screen.
      const bool keep = (current == eSubAppEmbroidery || current == eSubAppSewing) &&
                        subMode != SYMI::eSubModeDefault && subMode != SYMI::eSubModeIdle;
      return keep ? current : eSubAppService;
    }
    case SYMI::eSetup:
    case SYMI::eUICalibration:
      return eSubAppSetup;
    case SYMI::eProductionTest:
      return eSubAppService;
    case SYMI::eStitchRegulator:
      return eSubAppKLV;
    default:
      return eSubAppNone;
  }
}

CUIMainApp::ESubApp CUIMainApp::kindOf(const UICI::IUISubApp* subApp) const noexcept {
  if (subApp == nullptr) return eSubAppNone;
  for (std::size_t kind = eSubAppSewing; kind < subApps_.size(); ++kind) {
    if (subApps_[kind] == subApp) return static_cast<ESubApp>(kind);
  }
  return eSubAppNone;
}

bool CUIMainApp::isBobbinWinderSpeedEnabled(std::int32_t runMode, std::int32_t subMode) noexcept {
  // The service pages that test the winder itself.
  constexpr std::int32_t kSensorBobbinWinderSwitch = 45;
  constexpr std::int32_t kSensorBobbinWinderFillLevel = 64;
  constexpr std::int32_t kTestBobbinWinderMotor = 84;
  switch (runMode) {
    case SYMI::eSewing:
    case SYMI::eEmbroidery:
    case SYMI::eSetup:
    case SYMI::eStitchRegulator:
      return true;
    case SYMI::eService:
      return subMode != kSensorBobbinWinderSwitch && subMode != kSensorBobbinWinderFillLevel &&
             subMode != kTestBobbinWinderMotor;
    default:
      return false;
  }
}

bool CUIMainApp::isMaintenanceEnabled(std::int32_t runMode) noexcept {
  return runMode == SYMI::eSewing || runMode == SYMI::eEmbroidery || runMode == SYMI::eSetup ||
         runMode == SYMI::eStitchRegulator;
}

void CUIMainApp::switchSubApp(std::int32_t runMode, std::int32_t subMode, UICI::CUIConfirmationTokenPtr token) {
  // The boxes of the mode left go with its page.
  UICUtil::IUIWinMsgBox::closeBoxesOfOtherModes(runMode, subMode);
  IUIMainApp::switchSubApp(runMode, subMode, std::move(token));
  if (bobbinWinderSpeed_ != nullptr) bobbinWinderSpeed_->enable(isBobbinWinderSpeedEnabled(runMode, subMode));
  if (maintenance_ != nullptr) maintenance_->enable(isMaintenanceEnabled(runMode));
}

UICI::IUISubApp* CUIMainApp::getSubApp(std::int32_t runMode, std::int32_t subMode) {
  return subApps_[chooseSubApp(runMode, subMode, kindOf(getCurrentSubApp()))];
}

CUICMirel1MGR::~CUICMirel1MGR() {
  endEmbroideryControl();
  mainApp_.reset();
  // With the windows gone, what their stitch drawings shared for the run
  // goes too.
  UICSew::releaseSharedDrawing();
  SYM::TManagerSlot<UICI::IUICMGR>::clear(this);
}

void CUICMirel1MGR::doCreateSubSystem() {
  if (mainApp_ != nullptr) return;
  mainApp_ = std::make_unique<CUIMainApp>();
  (void)mainApp_->create();
}

void CUICMirel1MGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  IUICMGR::doInitialize(std::move(token));
  if (embroideryControl_ != nullptr) return;
  embroideryThread_ = std::make_unique<oxf::OMThread>(kEmbroideryThreadName);
  embroideryControl_ = std::make_unique<UICEby::CUICEbyControl>(embroideryThread_.get());
  if (!embroideryThread_->start() || !embroideryControl_->start()) endEmbroideryControl();
}

void CUICMirel1MGR::doTerminate() {
  IUICMGR::doTerminate();
  endEmbroideryControl();
}

void CUICMirel1MGR::onFatalError() {
  // The exceptions model collects it for its window.
  MSBI::IMsgBusMGR* busManager = MSBI::IMsgBusMGR::instance();
  if (MSBI::IMsgBus* bus = busManager != nullptr ? busManager->getBus() : nullptr) {
    bus->send(new MSBI::CMsgException(kFatalErrorSeverity, kFatalErrorType, kFatalErrorText));
  }
  peg::PegPresentationManager* screen = peg::PegThing::presentation();
  if (fatalErrorShown_ || screen == nullptr) return;
  fatalErrorShown_ = true;
  screen->add(new CFatalErrorPanel(screen->real()), true);
}

void CUICMirel1MGR::endEmbroideryControl() {
  if (embroideryControl_ != nullptr) embroideryControl_->stop();
  // The thread handles what was queued before it ends, the control's last
  // events among them.
  if (embroideryThread_ != nullptr) embroideryThread_->end();
  embroideryControl_.reset();
  embroideryThread_.reset();
}

}  // namespace UICMirel1
