#include "ui/framework/uici/uic_mgr.h"

#include "platform/peg/peg_presentation_manager.h"
#include "system/sym/manager_slot.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/framework/uuii/uui_win_thread.h"

namespace UICI {

namespace {
using TSlot = SYM::TManagerSlot<IUICMGR>;

// A UI token that holds the phase's system token and reports to nobody.
CUIConfirmationTokenPtr uiToken(SYMI::TConfirmationTokenPtr token) {
  return CUIConfirmationTokenPtr(new CUIConfirmationToken(std::move(token), nullptr));
}
}  // namespace

void IUICMGR::registerInstance(IUICMGR* manager) {
  TSlot::install(manager, "uicmirel1/defaultconfig/iuicmgr");
}
IUICMGR* IUICMGR::instance() { return TSlot::get(); }

void IUICMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  IUIMainApp* app = getMainApp();
  UUII::IUUIMGR* windows = app == nullptr ? nullptr : UUII::IUUIMGR::instance();
  oxf::OMThread* thread = windows == nullptr ? nullptr : windows->getWinThread();
  if (thread == nullptr || !app->startBehavior(thread)) {
    token->confirmFatalError();
    return;
  }
  app->initialize(uiToken(std::move(token)));
}

void IUICMGR::doPrepareModeChange(SYMI::TConfirmationTokenPtr token) {
  if (IUIMainApp* app = getMainApp()) {
    app->prepareModeChange(uiToken(std::move(token)));
  } else {
    token->confirmFatalError();
  }
}

void IUICMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  // The windows go now, and the screen with them: the user's picture of the
  // screen keeps what the machine showed while it ran.
  if (UUII::CUUIWinThread* windows = UUII::CUUIWinThread::peekInstance()) windows->keepLastScreen();
  // A modal dialog open now runs inside the handling of what opened it (a
  // key, a touch): its run returns, and that handling with it, before the
  // UI that owns them is taken down. The closes are queued ahead of
  // everything the deinitialization and the termination post.
  if (peg::PegPresentationManager* screen = peg::PegThing::presentation()) screen->closeModalWindows();
  if (IUIMainApp* app = getMainApp()) {
    app->deinitialize(uiToken(std::move(token)));
  } else {
    token->confirmFatalError();
  }
}

bool IUICMGR::doReadConfiguration() {
  IUIMainApp* app = getMainApp();
  return app != nullptr && app->readConfiguration();
}

bool IUICMGR::doResolveRelations() {
  IUIMainApp* app = getMainApp();
  if (app == nullptr) return false;
  if (UUII::IUUIMGR::instance() == nullptr) return false;
  return app->resolveRelations();
}

void IUICMGR::doStart() {
  if (IUIMainApp* app = getMainApp()) app->start();
}

void IUICMGR::doTerminate() {
  if (IUIMainApp* app = getMainApp()) app->terminate();
}

void IUICMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                SYMI::TConfirmationTokenPtr token) {
  if (IUIMainApp* app = getMainApp()) {
    app->enterRunMode(runMode, subMode, uiToken(std::move(token)));
  } else {
    token->confirmFatalError();
  }
}

}  // namespace UICI
