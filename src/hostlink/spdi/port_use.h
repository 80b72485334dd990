// One port of the host link as a user holds it: opened once, then read and
// written under its lock until either side closes it. The host link may
// close its ports from its own thread as it ends (`IProtokollCB::onPortClosed`,
// after which the user calls `forget`), so every use takes the lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "hostlink/spdi/serial_protokoll_mgr.h"

namespace SPDI {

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

}  // namespace SPDI
