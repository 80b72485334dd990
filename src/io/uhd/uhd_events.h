// The events through which the stepper command runner and the composite
// command talk to themselves. Each carries no data; every object that sends
// one keeps one instance of each kind it uses and sends it again and again,
// so the runtime never deletes them (their delete-after-consume flag is
// clear) and a step of a command's life allocates nothing.
#pragma once

#include "platform/oxf/om_event.h"

namespace UHD {

inline constexpr oxf::OMEventId evStepperCmdPrepared_id = 27213;
inline constexpr oxf::OMEventId evStepperCmdTriggered_id = 27214;
inline constexpr oxf::OMEventId evStepperCmdDone_id = 27215;
inline constexpr oxf::OMEventId evStepperCmdCheckPendingCmd_id = 27216;
inline constexpr oxf::OMEventId evStepperCmdAbort_id = 27217;
inline constexpr oxf::OMEventId evStepperCmdFailed_id = 27218;

// A kept event of the given id.
template <oxf::OMEventId Id>
class TStepperCmdEvent final : public oxf::OMEvent {
 public:
  TStepperCmdEvent() noexcept : OMEvent(Id) { setDeleteAfterConsume(false); }
};

using evStepperCmdPrepared = TStepperCmdEvent<evStepperCmdPrepared_id>;
using evStepperCmdTriggered = TStepperCmdEvent<evStepperCmdTriggered_id>;
using evStepperCmdDone = TStepperCmdEvent<evStepperCmdDone_id>;
using evStepperCmdCheckPendingCmd = TStepperCmdEvent<evStepperCmdCheckPendingCmd_id>;
using evStepperCmdAbort = TStepperCmdEvent<evStepperCmdAbort_id>;
using evStepperCmdFailed = TStepperCmdEvent<evStepperCmdFailed_id>;

}  // namespace UHD
