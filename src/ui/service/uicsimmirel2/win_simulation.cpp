#include "ui/service/uicsimmirel2/win_simulation.h"

#include <vector>

#include "platform/peg/peg_desktop.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/service/uicsim/sim_context_help.h"
#include "ui/service/uicsimmirel2/sim_panel_rows.h"
#include "ui/windows/builder/window_builder.h"

namespace UICSimMirel2 {

namespace {

// The picture panel follows its item: its top at its constructed y less the
// item's value times the travel.
void follows(UIF::CUIFWidget* picture, UIF::CUIFValueModel* item, float travel) {
  auto* panel = dynamic_cast<UIF::CUIFPanel*>(picture);
  if (panel == nullptr) return;
  panel->setScrollModel(new UIF::CUIFMultipliedValueModel(item, travel));
}

}  // namespace

CUIWinSimulation::CUIWinSimulation(UICSim::CUISimulation* application) : CUISimWin(application) {}

CUIWinSimulation::~CUIWinSimulation() {
  if (UUII::IUUIMGR* windows = UUII::IUUIMGR::peekInstance()) windows->forgetWindowManager(this);
  if (screen_ != nullptr && UIF::machineScreen() == screen_) UIF::setMachineScreen(nullptr);
  // The widgets are the kit's: they go with its presentation manager.
}

bool CUIWinSimulation::install() {
  UUII::IUUIMGR* windows = UUII::IUUIMGR::instance();
  if (windows == nullptr) return false;
  windows->setWindowManager(this);
  return true;
}

void CUIWinSimulation::getScreenSize(int& width, int& height) const {
  width = kPanelWidth;
  height = kPanelHeight;
}

peg::PegThing* CUIWinSimulation::getRootWindow() const {
  if (screen_ != nullptr) return screen_;
  return peg::PegThing::presentation();
}

peg::PegThing* CUIWinSimulation::getDesktop() const { return peg::PegDesktop::current(); }

UIF::CUIFWidget* CUIWinSimulation::findWidget(int key) const {
  return key > 0 && key < kKeyCount ? keyed_[key] : nullptr;
}

void CUIWinSimulation::update() {
  peg::PegPresentationManager* const kit = peg::PegThing::presentation();
  if (outer_ != nullptr || kit == nullptr) return;
  // What the machine's UI put on the screen before the panel was there goes
  // into the machine screen with the rest.
  std::vector<peg::PegThing*> early;
  for (peg::PegThing* thing = kit->first(); thing != nullptr; thing = thing->next()) early.push_back(thing);
  CPanelParts parts(*this);
  UICMirel1::builder::CWindowBuilder build(parts);
  const std::vector<UICMirel1::builder::SWidget> rows = panelRows();
  auto* outer = static_cast<UIF::CUIFPanel*>(build.build(rows));
  for (int key = 1; key < kKeyCount; ++key) keyed_[key] = build.find(key);
  screen_ = dynamic_cast<UIF::CUIFPanel*>(keyed_[eScreenKey]);
  follows(keyed_[eFootSideKey], parts.item("PresserfootSensor"), kPresserFootTravel);
  follows(keyed_[eNeedleBarKey], parts.item("NeedleBar"), kNeedleBarTravel);
  UICSim::CUISimModelContextHelp::setScreenOrigin(kScreenLeft, kScreenTop);
  UIF::setMachineScreen(screen_);
  outer_ = outer;
  kit->add(outer_, true);
  for (peg::PegThing* thing : early) {
    (void)kit->remove(thing, false);
    thing->shift(kScreenLeft, kScreenTop);
    screen_->add(thing, true);
  }
}

void CUIWinSimulation::onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated&) {}

}  // namespace UICSimMirel2
