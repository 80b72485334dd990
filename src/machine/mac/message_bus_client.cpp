/*
 * Connects the message bus with the mode controller and looks after two parameter sets. After
 * initialize has subscribed and enabled the message types, each run-mode message is handed to the
 * matching call of the controller, which decides what becomes of it. The parameter sets report
 * changes through callbacks: the history set to this object, the other to serviceRecords_, and
 * both answer with a save.
 */
#include "machine/mac/message_bus_client.h"

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "machine/mac/startup_mode_investigator.h"
#include "machine/maci/machine_controller.h"
#include "parameters/pari/param_info.h"
#include "system/tcsi/assertion.h"

namespace MAC {
namespace {
constexpr const char* kSource = "mac/defaultconfig/cmessagebusclient";
}  // namespace

// serviceRecords_ keeps a reference to the set behind macSet_, so macSet_ has to stay declared
// before it in the class: members are built in the order of their declaration.
CMessageBusClient::CMessageBusClient(const std::string& name, MACI::IMachineController* modeController,
                                     oxf::OMThread* thread)
    : CMsgBusClient(thread),
      name_(name),
      historySet_(std::make_unique<PARI::CPublicParamSetPacker>("MACHistory")),
      macSet_(std::make_unique<PARI::CPublicParamSetPacker>("MAC")),
      serviceRecords_(*macSet_),
      modeController_(modeController) {
  // The message handlers use the controller without a null test; this assertion is their
  // precondition.
  TCSI::assertThat(modeController_ != nullptr, kSource);
  historySet_->addCallback(this);
  macSet_->addCallback(&serviceRecords_);
}

CMessageBusClient::~CMessageBusClient() {
  // The sets are members and are destroyed only after this body, so both callbacks are withdrawn
  // while caller and callee still exist.
  macSet_->removeCallback(&serviceRecords_);
  historySet_->removeCallback(this);
  if (isSubscribed()) unsubscribe();
}

bool CMessageBusClient::loadParameterSets() { return historySet_->load() && macSet_->load(); }

bool CMessageBusClient::resolveRelations() { return MSBI::IMsgBusMGR::instance() != nullptr; }

void CMessageBusClient::initialize(const SYMI::TConfirmationTokenPtr& token) {
  subscribe(kBusPriority);
  for (const std::int32_t type : kMessageTypes) enableMsgType(type, true);
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CMessageBusClient::unsubscribeFromBus() {
  // The test lets this be called ahead of the destructor, which in turn unsubscribes only when
  // that is still to be done.
  if (isSubscribed()) unsubscribe();
}

void CMessageBusClient::onMsgAllowChangeRunMode(MSBI::CMsgAllowChangeRunMode& msg) {
  modeController_->allowChangeRunMode(msg.isAllowed());
}

void CMessageBusClient::onMsgEnterEmbroideryMode(MSBI::CMsgEnterEmbroideryMode&) {
  modeController_->enterEmbroideryMode();
}

void CMessageBusClient::onMsgEnterInitialMode(MSBI::CMsgEnterInitialMode&) {
  // Until setInvestigator has given an investigator, the message passes without effect.
  if (investigator_ != nullptr) investigator_->onEnterInitialMode();
}

void CMessageBusClient::onMsgEnterPreviousRunMode(MSBI::CMsgEnterPreviousRunMode&) {
  modeController_->enterPreviousRunMode();
}

void CMessageBusClient::onMsgEnterProductionTestMode(MSBI::CMsgEnterProductionTestMode& msg) {
  modeController_->enterProductionTestMode(msg.getSubMode());
}

void CMessageBusClient::onMsgEnterServiceMode(MSBI::CMsgEnterServiceMode& msg) {
  modeController_->enterServiceMode(msg.getSubMode());
}

void CMessageBusClient::onMsgEnterSetupMode(MSBI::CMsgEnterSetupMode& msg) {
  modeController_->enterSetupMode(msg.getSubMode());
}

void CMessageBusClient::onMsgEnterSewingMode(MSBI::CMsgEnterSewingMode&) { modeController_->enterSewingMode(); }

void CMessageBusClient::onMsgEnterStitchRegulatorMode(MSBI::CMsgEnterStitchRegulatorMode& msg) {
  modeController_->enterStitchRegulatorMode(msg.getSubMode());
}

void CMessageBusClient::onMsgTerminateSystem(MSBI::CMsgTerminateSystem&) { modeController_->terminateSystem(); }

// The changed parameter itself is not looked at; saveIfModified is left to find out whether there
// is something to write.
void CMessageBusClient::onParameterChanged(const PARI::TParameterConstPtr&) { (void)historySet_->saveIfModified(); }

// The flags are a bit mask: the service bit is tested alone, whatever other bits the parameter
// carries.
void CMessageBusClient::CServiceRecordSaver::onParameterChanged(const PARI::TParameterConstPtr& parameter) {
  // Only a service record saves at once; the save takes the set's other
  // changes with it, as every settings save does.
  if (parameter.isNull() || (PARI::CParamInfo::getFlags(parameter->getId()) & PARI::eParamScopeService) == 0) return;
  (void)set_.saveIfModified();
}

}  // namespace MAC
