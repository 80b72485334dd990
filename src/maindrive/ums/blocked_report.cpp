/*
 * Raises the exception, sends the condition item and writes the trace line, in that order; the
 * caller lends its own sender and trace source.
 */
#include "maindrive/ums/blocked_report.h"

#include "maindrive/ums/ums_trace.h"
#include "system/exmi/exm_mgr.h"

namespace UMS {

void reportMainDriveBlocked(
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender& itemSender,
    const TCSI::CTraceSource& source, const char* reason) {
  EXMI::raise(new EXMI::CVYX_MainDriveBlocked(reason));
  itemSender.send(kMainDriveUnblockedItem, false, false);
  trace(source, TCSI::eTraceError, "Main Motor Blocked: ", reason);
}

}  // namespace UMS
