/*
 * Switches between sub-applications as run-mode events arrive and keeps track of the current one
 * and the one held under setup. The public requests are posted as events; `handleInReady` takes
 * them and calls the switch, the forwarding or the refresh. Each sub-application told to
 * initialize or deinitialize gets the phase's token, so the phase stays open while one of them
 * still holds it. A start runs the current sub-application first and shows its mode through a
 * further event.
 */
#include "ui/framework/uici/ui_main_app.h"

#include <atomic>
#include <string>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_parameters.h"

namespace UICI {

namespace {
constexpr const char* kMainAppSource = "uici/iuimainapp";
constexpr const char* kSubAppSource = "uici/iuisubapp";
constexpr std::int32_t kCurrentLanguageId = 138;  // VYX_CURRENT_LANGUAGE

std::atomic<IUIMainApp*> gMainApp{nullptr};

using oxf::OMEvent;
using oxf::TakeEventStatus;

// Matches these three spellings exactly; a text in another mix of cases counts as a defined
// language.
bool isUndefinedLanguage(const std::string& text) {
  return text == "UNDEFINED" || text == "Undefined" || text == "undefined";
}

// The run modes whose first start may ask for the initial user setup.
bool asksForLanguage(std::int32_t runMode) {
  return runMode == SYMI::eSewing || runMode == SYMI::eEmbroidery || runMode == SYMI::eStitchRegulator;
}
}  // namespace

// ---- IUISubApp ----

IUISubApp::IUISubApp() : IUISubApp("IUISubApp") {}
IUISubApp::IUISubApp(const char* className)
    : IUIReactiveAndMsgHandler(className), parameters_(std::make_unique<CUIParameters>()) {}
// Defaulted here because deleting the `unique_ptr` member needs the complete `CUIParameters` type,
// which the header only declares.
IUISubApp::~IUISubApp() = default;

void IUISubApp::enterSetup() { post(new evUICIEnterSetup, kSubAppSource); }
void IUISubApp::exitSetup() { post(new evUICIExitSetup, kSubAppSource); }

void IUISubApp::onEnterSetup() {}
void IUISubApp::onExitSetup() {}
void IUISubApp::prepareModeChange(CUIConfirmationTokenPtr) {}
void IUISubApp::showMode(std::int32_t, std::int32_t) {}

TakeEventStatus IUISubApp::handleInLife(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICIEnterSetupId:
      onEnterSetup();
      return oxf::eEventConsumed;
    case evUICIExitSetupId:
      onExitSetup();
      return oxf::eEventConsumed;
    default:
      return IUIReactiveAndMsgHandler::handleInLife(ev);
  }
}

// ---- IUIMainApp ----

IUIMainApp::IUIMainApp() : IUIReactiveAndMsgHandler("IUIMainApp") {
  IUIMainApp* none = nullptr;
  // The exchange succeeds only while the slot is empty, so an object already registered is not
  // replaced.
  TCSI::assertThat(gMainApp.compare_exchange_strong(none, this), kMainAppSource);
}

IUIMainApp::~IUIMainApp() {
  IUIMainApp* self = this;
  // Clears the slot only if it holds this object; destroying an unregistered one leaves the
  // registered one in place.
  gMainApp.compare_exchange_strong(self, nullptr);
}

IUIMainApp* IUIMainApp::getInstance() noexcept { return gMainApp.load(); }

void IUIMainApp::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, CUIConfirmationTokenPtr token) {
  post(new evUICIEnterRunMode(runMode, subMode, std::move(token)), kMainAppSource);
}

void IUIMainApp::prepareModeChange(CUIConfirmationTokenPtr token) {
  post(new evUICIPrepareModeChange(std::move(token)), kMainAppSource);
}

IMIEMapAction* IUIMainApp::getEncoderMapModel() { return nullptr; }
void IUIMainApp::initialUserSetup() {}

void IUIMainApp::deactivate(CUIConfirmationTokenPtr token) {
  // The one held under Setup too: left initialized it would never take its
  // terminate.
  if (suspended_ != nullptr && suspended_ != current_) suspended_->deinitialize(token);
  suspended_ = nullptr;
  if (current_ == nullptr) return;
  current_->deinitialize(token);
  current_ = nullptr;
}

void IUIMainApp::startRunMode() {
  if (current_ != nullptr) current_->start();
  // The mode is shown later, when this event reaches `refreshSubAppMode`, not within this call.
  post(new evUICIStartRunMode, kMainAppSource);
}

void IUIMainApp::forwardToSubApp(CUIConfirmationTokenPtr token) {
  if (current_ != nullptr) current_->prepareModeChange(token);
}

// With a separate sub-application per mode, sewing to setup sends sewing `enterSetup` and
// initializes setup; going back deinitializes setup and sends sewing `exitSetup`, with no second
// initialize. Going from setup to embroidery instead deinitializes both setup and the held sewing,
// then initializes embroidery.
void IUIMainApp::switchSubApp(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token) {
  IUISubApp* const old = current_;
  IUISubApp* const next = getSubApp(runMode, subMode);
  if (next != nullptr) {
    next->setRunMode(runMode);
    next->setSubMode(subMode);
  }
  // When one sub-application serves both modes, it only gets the new mode values stored above; it
  // is neither deinitialized nor initialized again.
  if (old == next) return;
  // Read before the old one's modes could change: it may be the next one.
  const bool leavingSetup = old != nullptr && old->getRunMode() == SYMI::eSetup;
  if (old != nullptr) {
    if (runMode == SYMI::eSetup) {
      old->enterSetup();
      // Remembered without a deinitialize, so that the way back from setup can resume it as it
      // was.
      suspended_ = old;
    } else {
      old->deinitialize(token);
    }
  }
  if (next != nullptr) {
    if (leavingSetup) {
      if (suspended_ == next) {
        // It was never deinitialized, so initializing it again would be wrong; it takes no token
        // because no phase work is handed to it.
        next->exitSetup();
      } else if (suspended_ != nullptr) {
        // A third mode follows setup, so the held sub-application will not be resumed and must be
        // shut down within this phase.
        suspended_->deinitialize(token);
        next->initialize(token);
      } else {
        next->initialize(token);
      }
      suspended_ = nullptr;
    } else {
      next->initialize(token);
    }
  }
  // Null when no sub-application serves the mode; the other methods check for that before they use
  // it.
  current_ = next;
}

void IUIMainApp::refreshSubAppMode() {
  if (current_ == nullptr) return;
  // Runs before `showMode`, so a needed user setup is requested before the mode is shown.
  checkLanguage();
  current_->showMode(current_->getRunMode(), current_->getSubMode());
}

void IUIMainApp::checkLanguage() {
  if (current_ == nullptr || languageChecked_) return;
  const PARI::TParameterConstPtr language = PARI::getLastParameterChanged(kCurrentLanguageId);
  // Without a language value yet, the check stays open and is tried again at the next refresh, as
  // it is for a run mode that does not ask.
  if (language.isNull() || language->isValueNull(PARI::TEMP, true)) return;
  if (!asksForLanguage(current_->getRunMode())) return;
  // Set whatever the language turns out to be: a defined language also ends the checking, so a
  // later change to undefined does not start the user setup.
  languageChecked_ = true;
  const PARI::CVariant* value = language->getValue(PARI::TEMP, true);
  if (value->isString() && isUndefinedLanguage(value->getString())) initialUserSetup();
}

TakeEventStatus IUIMainApp::handleInReady(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICIEnterRunModeId: {
      auto& enter = static_cast<evUICIEnterRunMode&>(ev);
      switchSubApp(enter.runMode, enter.subMode, enter.token);
      return oxf::eEventConsumed;
    }
    case evUICIPrepareModeChangeId:
      forwardToSubApp(static_cast<evUICIPrepareModeChange&>(ev).token);
      return oxf::eEventConsumed;
    case evUICIStartRunModeId:
      refreshSubAppMode();
      return oxf::eEventConsumed;
    case evUICIStartId:  // only `started` lets it through: a further start
      startRunMode();
      return oxf::eEventConsumed;
    default:
      return IUIReactiveAndMsgHandler::handleInReady(ev);
  }
}

}  // namespace UICI
