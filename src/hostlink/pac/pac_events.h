// The events of the parameter controller's statechart: what the host link's
// port 1 reports.
//
// The port callbacks run on the protocol's threads and only post these
// events. Each kind has at most one event on its way: a notification that
// finds one queued is taken along by it, and the handler clears the flag
// before it acts, so a flood of requests never runs the pool dry and no
// request is left behind.
#pragma once

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"

namespace PAC {

inline constexpr oxf::OMEventId evPACSerialProtokollConnectionFailed_id = 1001;
inline constexpr oxf::OMEventId evPACSerialProtokollReceived_id = 1002;
inline constexpr oxf::OMEventId evPACSerialProtokollSent_id = 1003;
inline constexpr oxf::OMEventId evPACAnswerLook_id = 1004;

#define VYX_PAC_EVENT(name)                                                  \
  class name final : public oxf::OMEvent, public MMU::CPooled<name, #name> { \
   public:                                                                   \
    name() noexcept : OMEvent(name##_id) {}                                  \
  }

// A parameter message of port 1 was not sent.
VYX_PAC_EVENT(evPACSerialProtokollConnectionFailed);
// Requests wait to be taken.
VYX_PAC_EVENT(evPACSerialProtokollReceived);
// A parameter message was sent.
VYX_PAC_EVENT(evPACSerialProtokollSent);
// The delivery of the owner's answer to a change is done: the controller
// looks whether the other receivers have let go of it.
VYX_PAC_EVENT(evPACAnswerLook);

#undef VYX_PAC_EVENT

}  // namespace PAC
