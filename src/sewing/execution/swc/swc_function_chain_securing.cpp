#include "sewing/execution/swc/swc_function_chain_securing.h"

#include <string_view>

#include "sewing/execution/swc/swc_execution_journal.h"

namespace SWC {
namespace {

constexpr std::string_view kOwner = "CSwcFunctionChainSecuring";

}  // namespace

CSwcFunctionChainSecuring::CSwcFunctionChainSecuring(ISewingController* controller)
    : itsISewingController(controller) {}

bool CSwcFunctionChainSecuring::startBehavior() {
  return journalNoteAndAnswer(true, kOwner, "startBehavior");
}
bool CSwcFunctionChainSecuring::isIdle() { return journalNoteAndAnswer(true, kOwner, "isIdle"); }
void CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain(std::int32_t ledId) {
  journalNote(kOwner, "receiveEvSWCPrimeFunctionChain", ledId);
}
void CSwcFunctionChainSecuring::receiveEvSwcStartFunctionChainSecuring(std::int32_t patternIndex) {
  journalNote(kOwner, "receiveEvSwcStartFunctionChainSecuring", patternIndex);
}
void CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring() {
  journalNote(kOwner, "receiveEvSwcCancelFunctionChainSecuring");
}
void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainSecuringSWCPartFinished() {
  journalNote(kOwner, "receiveEvSwcFunctionChainSecuringSWCPartFinished");
}
void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached() {
  journalNote(kOwner, "receiveEvSwcFunctionChainStopPositionReached");
}
void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainMachineStopped() {
  journalNote(kOwner, "receiveEvSwcFunctionChainMachineStopped");
}
void CSwcFunctionChainSecuring::stopSewingWorkerAndChains() {
  journalNote(kOwner, "stopSewingWorkerAndChains");
}

}  // namespace SWC
