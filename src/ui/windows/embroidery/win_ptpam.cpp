/*
 * Hands the sub-application to the service window base and keeps the calibration action;
 * createWidgets leaves panel_ null, so close passes builder::takeDown a null panel.
 */
#include "ui/windows/embroidery/win_ptpam.h"

#include "system/tcsi/assertion.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1 {

CUIWinPTPAM::CUIWinPTPAM(UICSrc::CUICSrcApp* subApp, UICI::IUIAction* calibrate)
    : CUICSrcWinService(subApp), calibrate_(calibrate) {
  if (subApp == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinPTPAM::~CUIWinPTPAM() = default;

void CUIWinPTPAM::createWidgets(peg::PegThing* /*root*/) {}

void CUIWinPTPAM::close() { builder::takeDown(panel_); }

}  // namespace UICMirel1
