// The events of the serial protocol's statecharts.
//
// 801 carries a message to a channel sender; 802 to 806 carry a channel's
// news to its context (posted on the channel's threads); the 31000 series is
// what a context hands its sender and receiver at once, on its own thread
// (triggered, never queued).
#pragma once

#include <cstdint>
#include <memory>

#include "hostlink/spds/spd_frame.h"
#include "platform/oxf/om_event.h"

namespace SPDS {

inline constexpr oxf::OMEventId evSPDSend_id = 801;
inline constexpr oxf::OMEventId evSPDCommunicationChannelConnected_id = 802;
inline constexpr oxf::OMEventId evSPDCommunicationChannelDisconnected_id = 803;
inline constexpr oxf::OMEventId evSPDCommunicationChannelReceived_id = 804;
inline constexpr oxf::OMEventId evSPDCommunicationChannelSent_id = 805;
inline constexpr oxf::OMEventId evSPDCommunicationChannelTransmissionError_id = 806;
// A user took a message while the receiver held: it may read on.
inline constexpr oxf::OMEventId evSPDRoom_id = 807;
inline constexpr oxf::OMEventId kChannelConnected_id = 31000;
inline constexpr oxf::OMEventId kChannelDisconnected_id = 31001;
inline constexpr oxf::OMEventId kChannelTransferred_id = 31002;
// The context starts its sender on its own thread, whoever built it.
inline constexpr oxf::OMEventId kStartSender_id = 31003;

// A message for the sender. `refused`: the sender holds too much already;
// the message's user only hears that it failed.
struct evSPDSend final : oxf::OMEvent {
  evSPDSend(std::unique_ptr<CSpdOutgoingMessage> m, bool isRefused)
      : OMEvent(evSPDSend_id), message(std::move(m)), refused(isRefused) {}
  std::unique_ptr<CSpdOutgoingMessage> message;
  bool refused;
};

// A channel's news without an argument (802, 803, 806, 807, and 31000, 31001).
struct evSPDChannelNews final : oxf::OMEvent {
  explicit evSPDChannelNews(oxf::OMEventId id) : OMEvent(id) {}
};

// A channel's news with the count transferred (804, 805, and 31002).
struct evSPDChannelCount final : oxf::OMEvent {
  evSPDChannelCount(oxf::OMEventId id, std::int32_t n) : OMEvent(id), count(n) {}
  std::int32_t count;
};

}  // namespace SPDS
