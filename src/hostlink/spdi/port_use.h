// One port of the host link as a user holds it: opened once, then read and
// written under its lock until either side closes it. The host link may
// close its ports from its own thread as it ends (`IProtokollCB::onPortClosed`,
// after which the user calls `forget`), so every use takes the lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "platform/oxf/om_reactive.h"

namespace SPDI {

// The longest text a port message's string carries: its length field has
// 16 bits.
inline constexpr std::size_t kMaxPortString = 0xFFFF;

class CPortUse {
 public:
  // Opens the port with the callback; false without host link or when the
  // number is taken. True at once when it is open already.
  bool open(std::uint8_t number, IProtokollCB* callback);
  // Gives the port back to the host link (when still open).
  void close();
  // The host link closed it: it is not touched any more.
  void forget();
  bool isOpen();
  // The oldest received message, or an empty pointer.
  TReaderPtr take();
  // A writer for one message that its user fills and flushes in steps; an
  // empty pointer when the port is closed.
  TWriterPtr openWriter();
  // Sends one message built by the function on a fresh writer; false when
  // the port is closed.
  template <class F>
  bool send(F&& fill) {
    std::lock_guard lk(m_);
    if (port_ == nullptr) return false;
    TWriterPtr writer = port_->openWriter();
    fill(*writer);
    writer->flush();
    return true;
  }

 private:
  std::mutex m_;
  ISerialProtokollMGR* link_ = nullptr;
  IProtokollPort* port_ = nullptr;
};

// One kind of a port user's notice, posted to its statechart as an event
// from the host link's threads: at most one of the kind is on its way. A
// notice that finds one queued is taken along by it; the handler calls
// `taken` before it acts (a drain of the port then finds every message that
// came before), so a host that floods a port never runs an event pool dry.
// A notice the statechart's full queue refuses is dropped: the messages
// wait at the port for the drain of the next one.
class CPortNotice {
 public:
  template <class TEvent>
  void post(oxf::OMReactive& target) {
    if (posted_.exchange(true)) return;
    auto* ev = new TEvent();
    if (!target.send(ev)) {
      delete ev;
      posted_.store(false);
    }
  }
  void taken() noexcept { posted_.store(false); }

 private:
  std::atomic<bool> posted_{false};
};

}  // namespace SPDI
