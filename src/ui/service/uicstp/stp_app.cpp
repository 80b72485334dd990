#include "ui/service/uicstp/stp_app.h"

namespace UICStp {

CUICStpApp::CUICStpApp() = default;

CUICStpApp::~CUICStpApp() {
  // A sub-application destroyed before its terminate was handled: its
  // things go first, the delegator among them, then the delegator.
  getContainer().terminate();
  delete delegator_;
}

bool CUICStpApp::create() {
  delegator_ = new UICUtil::CUIVFMActionDelegator();
  getContainer().addThing(delegator_);
  modeFactory_ = new UICUtil::CUIActionInvokeSYMModeFactory();
  getContainer().addThing(modeFactory_);
  return true;
}

}  // namespace UICStp
