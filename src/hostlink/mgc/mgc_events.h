// The events of the message controller's two statecharts: what the host
// link's ports 5 (registrations, forwarded messages) and 6 (injections)
// report.
//
// The port callbacks run on the protocol's threads and only post these
// events. Each kind has at most one event on its way per statechart: a
// notification that finds one queued is taken along by it, and the handler
// clears the flag before it drains the port, so a host that floods a port
// never runs a pool dry and no message is left behind.
#pragma once

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"

namespace MGC {

inline constexpr oxf::OMEventId evMGCReceiverSerialProtokollConnectionFailed_id = 29001;
inline constexpr oxf::OMEventId evMGCReceiverSerialProtokollReceived_id = 29002;
inline constexpr oxf::OMEventId evMGCReceiverSerialProtokollSent_id = 29003;
inline constexpr oxf::OMEventId evMGCSenderSerialProtokollConnectionFailed_id = 29004;
inline constexpr oxf::OMEventId evMGCSenderSerialProtokollReceived_id = 29005;
inline constexpr oxf::OMEventId evMGCSenderSerialProtokollSent_id = 29006;

#define VYX_MGC_EVENT(name)                                                  \
  class name final : public oxf::OMEvent, public MMU::CPooled<name, #name> { \
   public:                                                                   \
    name() noexcept : OMEvent(name##_id) {}                                  \
  }

// Port 5: a message was not sent, or the link was lost.
VYX_MGC_EVENT(evMGCReceiverSerialProtokollConnectionFailed);
// Port 5: registrations wait to be taken.
VYX_MGC_EVENT(evMGCReceiverSerialProtokollReceived);
// Port 5: a forwarded message was sent.
VYX_MGC_EVENT(evMGCReceiverSerialProtokollSent);
// Port 6: an answer was not sent, or the link was lost.
VYX_MGC_EVENT(evMGCSenderSerialProtokollConnectionFailed);
// Port 6: injections wait to be taken.
VYX_MGC_EVENT(evMGCSenderSerialProtokollReceived);
// Port 6: an answer was sent.
VYX_MGC_EVENT(evMGCSenderSerialProtokollSent);

#undef VYX_MGC_EVENT

}  // namespace MGC
