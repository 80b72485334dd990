// The events of the command script interpreter's two statecharts: what the
// host link's ports 2 (commands) and 22 (session variables) report, and the
// manager's request to stop serving.
//
// The port callbacks run on the protocol's threads and only post these
// events. Each kind has at most one event on its way per statechart (a
// notification that finds one queued is taken along by it), so a host that
// floods a port never runs a pool dry; the handlers then take every stream
// the port holds.
#pragma once

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"

namespace CSI {

inline constexpr oxf::OMEventId evCSIOnStreamError_id = 30601;
inline constexpr oxf::OMEventId evCSIOnStreamReceived_id = 30602;
inline constexpr oxf::OMEventId evCSIOnStreamSent_id = 30603;
inline constexpr oxf::OMEventId evCSIdoPrepareTerminate_id = 30604;
inline constexpr oxf::OMEventId evCSIOnAbortStreamReceived_id = 30605;
inline constexpr oxf::OMEventId evCSIOnAbortStreamSent_id = 30606;
inline constexpr oxf::OMEventId evCSIOnAbortStreamError_id = 30607;

// Declares a pooled event without fields.
#define VYX_CSI_EVENT(name)                                                       \
  class name final : public oxf::OMEvent, public MMU::CPooled<name, #name> {      \
   public:                                                                        \
    name() noexcept : OMEvent(name##_id) {}                                        \
  }

// Port 2: a stream was not sent, or the connection was lost.
VYX_CSI_EVENT(evCSIOnStreamError);
// Port 2: streams wait to be taken.
VYX_CSI_EVENT(evCSIOnStreamReceived);
// Port 2: a stream was sent.
VYX_CSI_EVENT(evCSIOnStreamSent);
// The manager prepares the end: commands are no longer served.
VYX_CSI_EVENT(evCSIdoPrepareTerminate);
// Port 22: streams wait to be taken.
VYX_CSI_EVENT(evCSIOnAbortStreamReceived);
// Port 22: a stream was sent.
VYX_CSI_EVENT(evCSIOnAbortStreamSent);
// Port 22: a stream was not sent.
VYX_CSI_EVENT(evCSIOnAbortStreamError);

#undef VYX_CSI_EVENT

}  // namespace CSI
