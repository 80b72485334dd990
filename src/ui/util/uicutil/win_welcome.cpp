#include "ui/util/uicutil/win_welcome.h"

#include <cstring>

#include "system/tcsi/assertion.h"

namespace UICUtil {

IUIWinWelcome::CModelAppStatus::CModelAppStatus(IUIWinWelcome* window) : window_(window) {
  TCSI::assertThat(window != nullptr, "uicutil/defaultconfig/iuiwinwelcome");
}

float IUIWinWelcome::CModelAppStatus::getValue() { return static_cast<float>(window_->getAppStatus()); }

IUIWinWelcome::IUIWinWelcome()
    : appStatusModel_(new CModelAppStatus(this)),
      enterInitialModeAction_(new CUIActionEnterInitialMode),
      welcomeTextModel_(new UIF::CUIFSimpleTextPresentationModel(welcomeText_, false)) {
  appStatusModel_->addRef();
  enterInitialModeAction_->addRef();
  welcomeTextModel_->addRef();
}

IUIWinWelcome::~IUIWinWelcome() {
  welcomeTextModel_->release();
  enterInitialModeAction_->release();
  appStatusModel_->release();
}

void IUIWinWelcome::setAppStatus(std::int32_t status) {
  if (status == appStatus_) return;
  if (appStatus_ == 4 && (status == 0 || status == 1)) return;
  appStatus_ = status;
  appStatusModel_->notifyChanged();
}

void IUIWinWelcome::setWelcomeText(const char* text) {
  if (text != nullptr) {
    std::strncpy(welcomeText_, text, kTextSize - 1);
    welcomeText_[kTextSize - 1] = '\0';
    if (std::strcmp(welcomeText_, kDebugWord) == 0) setAppStatus(4);
  }
  welcomeTextModel_->notifyChanged();
}

}  // namespace UICUtil
