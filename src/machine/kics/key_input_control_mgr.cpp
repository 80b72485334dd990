/*
 * Drives one key input statechart through the subsystem phases: it is created first, started on
 * initialisation, then told by two posted events to leave the bus and to end. The two events must
 * come in that order, since the statechart ignores the second while it still listens.
 */
#include "machine/kics/key_input_control_mgr.h"

#include "core/msbi/msg_bus_mgr.h"
#include "machine/kics/key_input_control.h"
#include "system/tcsi/assertion.h"

namespace KICS {
namespace {
constexpr const char* kSource = "kics/defaultconfig/ckeyinputcontrolmgr";
}  // namespace

CKeyInputControlMGR::CKeyInputControlMGR() : TPassiveSubSystemMGR({"KIC", 11}) {}

CKeyInputControlMGR::~CKeyInputControlMGR() = default;

void CKeyInputControlMGR::doCreateSubSystem() { control_ = std::make_unique<CKeyInputControl>(getThread()); }

bool CKeyInputControlMGR::doResolveRelations() {
  MSBI::IMsgBusMGR* const bus = MSBI::IMsgBusMGR::instance();
  return bus != nullptr && bus->getBus() != nullptr;
}

void CKeyInputControlMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (control_ == nullptr || !control_->startBehavior()) token->confirmFatalError();
}

void CKeyInputControlMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr) {
  if (control_ != nullptr) post(new evKICSPrepareTerminate());
}

void CKeyInputControlMGR::doTerminate() {
  if (control_ != nullptr) post(new evKICSTerminate());
}

KICI::IKeyInputControl* CKeyInputControlMGR::getKeyInputControl() { return control_.get(); }

void CKeyInputControlMGR::post(oxf::OMEvent* event) {
  // An accepted event passes to the statechart; a refused one is still owned here and is deleted.
  // The callers check control_ for null first.
  if (static_cast<oxf::OMReactive&>(*control_).send(event)) return;
  delete event;
  TCSI::assertThat(false, kSource);
}

}  // namespace KICS
