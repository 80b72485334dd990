#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"

#include <string_view>

#include "sewing/execution/swc/swc_execution_journal.h"

namespace SWC {
namespace {

constexpr std::string_view kOwner = "CSwcFunctionChainFootControllerBackKick";

}  // namespace

CSwcFunctionChainFootControllerBackKick::CSwcFunctionChainFootControllerBackKick(
    ISewingController* controller)
    : itsISewingController(controller) {}

bool CSwcFunctionChainFootControllerBackKick::startBehavior() {
  return journalNoteAndAnswer(true, kOwner, "startBehavior");
}
void CSwcFunctionChainFootControllerBackKick::receiveEvSwcStartFunctionChainFootControllerBackKick(
    std::int32_t patternIndex) {
  journalNote(kOwner, "receiveEvSwcStartFunctionChainFootControllerBackKick", patternIndex);
}
void CSwcFunctionChainFootControllerBackKick::
    receiveEvSwcCancelFunctionChainFootControllerBackKick() {
  journalNote(kOwner, "receiveEvSwcCancelFunctionChainFootControllerBackKick");
}
void CSwcFunctionChainFootControllerBackKick::
    receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished() {
  journalNote(kOwner, "receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished");
}
void CSwcFunctionChainFootControllerBackKick::
    receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached() {
  journalNote(kOwner, "receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached");
}
void CSwcFunctionChainFootControllerBackKick::
    receiveEvSwcFunctionChainFootControllerBackKickMachineStopped() {
  journalNote(kOwner, "receiveEvSwcFunctionChainFootControllerBackKickMachineStopped");
}

}  // namespace SWC
