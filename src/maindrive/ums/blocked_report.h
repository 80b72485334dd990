// How every part of the main drive reports a blocked drive: one exception
// `CVYX_MainDriveBlocked` with the reason, condition item 37
// ("MainDriveUnblocked") not fulfilled, and the level-2 line
// "Main Motor Blocked: " with the reason on the reporting part's source.
// Only the user's cancellation of item 37 sets it fulfilled again.
#pragma once

#include <cstdint>

#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "system/tcsi/trace_source.h"

namespace UMS {

inline constexpr std::int32_t kMainDriveUnblockedItem = 37;

void reportMainDriveBlocked(
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender& itemSender,
    const TCSI::CTraceSource& source, const char* reason);

}  // namespace UMS
