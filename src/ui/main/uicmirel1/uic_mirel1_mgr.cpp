#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

#include "platform/peg/peg_font.h"
#include "platform/peg/peg_presentation_manager.h"
#include "system/sym/manager_slot.h"
#include "ui/util/uicutil/msg_box_factory.h"

namespace UICMirel1 {
namespace {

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

CUICMirel1MainApp::~CUICMirel1MainApp() = default;

void CUICMirel1MainApp::activate(UICI::CUIConfirmationTokenPtr token) {
  if (msgBox_ == nullptr) {
    if (UICUtil::IUIWinMsgBox::getFactory() == nullptr) UICUtil::IUIWinMsgBox::setFactory(new UICUtil::CUIMsgBoxFactory);
    // Made here, on the window thread, so that its channel messages arrive
    // there.
    auto service = std::make_unique<UICUtil::CUIMsgBusMsgBox>();
    if (service->resolveRelations() && service->startBehavior(oxf::OMThread::getCurrentThread())) {
      msgBox_ = std::move(service);
      getContainer().addThing(msgBox_.get());
    }
  }
  getContainer().initialize(token);
}

void CUICMirel1MainApp::deactivate(UICI::CUIConfirmationTokenPtr token) {
  // A box left on screen would keep its modal run on the window thread
  // while the UI is taken down.
  if (msgBox_ != nullptr) msgBox_->closeAll();
  getContainer().deinitialize(token);
  IUIMainApp::deactivate(token);
}

void CUICMirel1MainApp::startRunMode() {
  if (msgBox_ != nullptr) msgBox_->start();
  IUIMainApp::startRunMode();
}

UICI::IUISubApp* CUICMirel1MainApp::getSubApp(std::int32_t, std::int32_t) { return nullptr; }

CUICMirel1MGR::~CUICMirel1MGR() {
  endEmbroideryControl();
  mainApp_.reset();
  SYM::TManagerSlot<UICI::IUICMGR>::clear(this);
}

void CUICMirel1MGR::doCreateSubSystem() {
  if (mainApp_ == nullptr) mainApp_ = std::make_unique<CUICMirel1MainApp>();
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
