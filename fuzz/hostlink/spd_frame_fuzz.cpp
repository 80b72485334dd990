// Takes arbitrary bytes as what a host sends on the link: a Main context
// with its control port (0), a port of a user (2) and the carrier of the
// nested Monitor channel (89) open reads them as frames, joins messages,
// answers control commands and hands carrier messages to the Monitor side.
// Whatever the bytes, nothing may crash, assert or leak, and memory stays
// within the link's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_target.h"
#include "hostlink/spds/serial_protokoll_mgr.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "support/scripted_channel.h"

namespace spd_frame_fuzz {

namespace {

// Takes every message of port 2 as it comes.
class CTakingUser final : public SPDI::IProtokollCB {
 public:
  void onConnectionFailed() override {}
  void onReceived() override {
    SPDI::TReaderPtr message = port->takeMessage();
    if (message.isNull()) std::abort();
  }
  void onSent() override {}
  SPDI::IProtokollPort* port = nullptr;
};

struct CLink {
  CLink() {
    oxf::VirtualClock::enable();
    if (!oxf::OXF::initialize() || !thread.start()) std::abort();
    manager.createContexts(&host, &thread);
    user.port = manager.openPort(2, &user);
    if (user.port == nullptr) std::abort();
    oxf::VirtualClock::drain();
  }
  vyxtest::CScriptedChannel host;
  oxf::OMThread thread{"SPD"};
  SPDS::CSerialProtokollMGR manager;
  CTakingUser user;
};

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CLink* const link = new CLink();
  link->host.connect();
  oxf::VirtualClock::drain();
  link->host.feed(std::string_view(reinterpret_cast<const char*>(data), size));
  oxf::VirtualClock::drain();
  link->host.hangUp();
  oxf::VirtualClock::drain();
  // Messages not taken stay within their bound.
  for (std::size_t i = 0; i < 2; ++i) {
    if (link->manager.getContext(i)->getUntakenBytes() > SPDS::kMaxUntakenBytes) std::abort();
  }
  link->host.clearSent();
  return 0;
}

VYX_FUZZ_TARGET(spd_frame_fuzz, fuzzOneInput, nullptr);

}  // namespace spd_frame_fuzz
