#include "ui/service/uicsrc/src_app.h"

namespace UICSrc {

CUICSrcApp::CUICSrcApp() = default;
CUICSrcApp::~CUICSrcApp() = default;

bool CUICSrcApp::create() {
  subMode_ = new UICUtil::CUIModelSYMSubMode();
  getContainer().addThing(subMode_);
  return true;
}

}  // namespace UICSrc
