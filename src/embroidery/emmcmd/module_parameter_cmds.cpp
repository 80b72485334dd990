/*
 * Waits for the module to confirm a parameter access or to report its hoop type. The EEPROM
 * commands share one base: it resolves the name, lets the subclass ask the parameter list, then
 * waits for a change message of that parameter, with awaitedParamId_ marking the wait. The hoop
 * command instead follows the raw module replies through a request object made in onInitialize.
 * Each way out of a wait first undoes the listening and then notifies.
 */
#include "embroidery/emmcmd/module_parameter_cmds.h"

#include "embroidery/ebyi/eby_hoop.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {

// ---------------------------------------------------------------- EEPROM parameters

class CModuleEepromCmd::CReceiver final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  explicit CReceiver(CModuleEepromCmd& command) : command_(command) {}
  void onMessage(PARI::CMsgPARParameterChanged& message) override { command_.onChanged(message); }

 private:
  // The command owns this receiver through receiver_, so the reference stays valid for the
  // receiver's life.
  CModuleEepromCmd& command_;
};

CModuleEepromCmd::CModuleEepromCmd() = default;
// Defined below CReceiver because destroying receiver_ needs the complete type.
CModuleEepromCmd::~CModuleEepromCmd() = default;

void CModuleEepromCmd::doExecute() {
  const std::int32_t id = PARI::CParamInfo::getIdByName(ParamName);
  // -1 stands for an unknown name and is also the "not waiting" mark of awaitedParamId_, so it
  // must never go further than this.
  if (id == -1) {
    traceMessage(kInvalidParamName + ParamName, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  IModuleEepromParameters* const list = IModuleEepromParameters::getInstance();
  if (list == nullptr) {
    traceMessage(kNoList, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (!ask(*list)) {
    traceMessage(ParamName + kNotInList, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // Set only after the list accepted the request, so the failures above have nothing to undo. From
  // here on every end must pass through stopWaiting, which clears the flag and the filter.
  list->setRequestPending(true);
  if (receiver_ == nullptr) receiver_ = std::make_unique<CReceiver>(*this);
  awaitedParamId_ = id;
  receiver_->setParamFilter(id, true);
  startTimeout(kTimeoutMs);
}

void CModuleEepromCmd::onChanged(const PARI::CMsgPARParameterChanged& message) {
  if (!isExecuting() || awaitedParamId_ == -1) return;
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || PARI::getParameterId(parameter) != awaitedParamId_) return;
  // A change message without a TEMP value does not confirm anything; the command keeps waiting
  // until a later message or the time-out.
  if (parameter->getValue(PARI::TEMP, true) == nullptr) return;
  stopWaiting();
  notifySuccessful();
}

void CModuleEepromCmd::stopWaiting() {
  // Makes the call repeatable: an abort after the wait has ended returns here and does not clear a
  // pending flag that another command may have set since.
  if (awaitedParamId_ == -1) return;
  if (IModuleEepromParameters* const list = IModuleEepromParameters::getInstance()) list->setRequestPending(false);
  if (receiver_ != nullptr) receiver_->setParamFilter(awaitedParamId_, false);
  awaitedParamId_ = -1;
}

void CModuleEepromCmd::onAbort() { stopWaiting(); }

void CModuleEepromCmd::onTimeout() {
  stopWaiting();
  notifyFailed();
}

void CCmdEMMGetEepromParameter::describe(SERI::ISerContext& context) {
  describeValue(context, "ParamName", ParamName);
}

bool CCmdEMMGetEepromParameter::ask(IModuleEepromParameters& list) { return list.readParameter(ParamName); }

void CCmdEMMSetEepromParameter::describe(SERI::ISerContext& context) {
  describeValue(context, "ParamName", ParamName);
  describeValue(context, "ParamValue", ParamValue);
}

// Confirmed in the same way as a read: the arriving value is not compared with ParamValue.
bool CCmdEMMSetEepromParameter::ask(IModuleEepromParameters& list) {
  return list.writeParameter(ParamName, ParamValue);
}

// ---------------------------------------------------------------- hoop type

CCmdEMMGetAndSetHoopType::CCmdEMMGetAndSetHoopType() = default;
CCmdEMMGetAndSetHoopType::~CCmdEMMGetAndSetHoopType() = default;

void CCmdEMMGetAndSetHoopType::describe(SERI::ISerContext& context) {
  describeValue(context, "HoopType", HoopType);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdEMMGetAndSetHoopType::onInitialize() {
  detach();
  request_.reset();
  if (IModuleCmdCreator* const found = creator()) request_ = found->createGetEbyHoopType();
}

void CCmdEMMGetAndSetHoopType::detach() { CModuleReplyReceiver::detach(receiver_); }

void CCmdEMMGetAndSetHoopType::doExecute() {
  if (request_ == nullptr) {
    notifyFailed();
    return;
  }
  // Listening starts before the request goes out, so that an early reply is not missed.
  CModuleReplyReceiver::attach(receiver_, [this](const std::string& reply) { onReply(reply); });
  request_->requestHoopType();
  startScriptTimeout(TimeoutMs);
}

void CCmdEMMGetAndSetHoopType::onReply(const std::string& reply) {
  if (!isExecuting()) return;
  if (request_ == nullptr) {
    detach();
    notifyFailed();
    return;
  }
  switch (request_->onResponse(reply)) {
    case eDone:
      detach();
      // The type is read from the hoop object, not from the reply bytes. Without a hoop object the
      // variable stays unchanged and the command still succeeds.
      if (EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance()) {
        getVariableContext(true)->setValue(HoopType, static_cast<double>(hoop->getHoopType()));
      }
      notifySuccessful();
      return;
    case eFailed:
      detach();
      notifyFailed();
      return;
    // The answer is not complete yet, so the receiver stays attached and the time-out keeps
    // running.
    default:
      return;
  }
}

void CCmdEMMGetAndSetHoopType::onAbort() {
  detach();
  request_.reset();
}

void CCmdEMMGetAndSetHoopType::onTimeout() {
  // The request object is kept here; the next onInitialize replaces it.
  detach();
  notifyFailed();
}

}  // namespace EMMCmd
