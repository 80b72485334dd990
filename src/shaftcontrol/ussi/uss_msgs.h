// The safety circuit's two channel messages: the request to keep it enabled
// (`CMsgUSSSet`) and the state it publishes (`CMsgUSSState`).
//
// Each class keeps the value of the last message delivered on its channel
// (false before any), written while the channel delivers, under the
// channel's lock, and read under the same lock from any thread. With the
// first delivery the class also makes its observable ("USS Set",
// "USS State", on the trace source "USSI"), which every later delivery
// sets.
//
// The request is sent only when it differs from the last one delivered, so
// its receivers see changes only; the state is sent every time.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace USSI {

// "USSI", default level Warning; built on first use.
TCSI::CTraceSource& getTraceSource();

class CMsgUSSSet final : public MSGI::TMessage<CMsgUSSSet, "CMsgUSSSet"> {
 public:
  CMsgUSSSet() = default;
  explicit CMsgUSSSet(bool activate) : Activate(activate) {}

  // "Activate", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Keeps the value as the last one and sets the observable, then delivers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  bool getActivate() const noexcept { return Activate; }

  // The last `Activate` delivered; false before any.
  static bool getLastActivate();

  class CMsgUSSSetSender : public MSGI::IMsgSender {
   public:
    CMsgUSSSetSender() : IMsgSender(&channel()) {}
    // Sends only when the value differs from the last one delivered;
    // answers the sequence number, 0 when nothing was sent.
    std::uint32_t send(bool activate);
    using IMsgSender::send;
  };

  class CMsgUSSSetReceiver : public MSGI::IMsgReceiver {
   public:
    // Attached to the channel unless told otherwise.
    explicit CMsgUSSSetReceiver(bool attached = true);
    virtual void onCMsgUSSSet(CMsgUSSSet& message) = 0;
  };

  bool Activate = false;
};

class CMsgUSSState final : public MSGI::TMessage<CMsgUSSState, "CMsgUSSState"> {
 public:
  CMsgUSSState() = default;
  explicit CMsgUSSState(bool active) : Active(active) {}

  // "Active", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Keeps the value as the last one and sets the observable, then delivers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  bool isActive() const noexcept { return Active; }

  // The last `Active` delivered; false before any.
  static bool getLastActive();

  class CMsgUSSStateSender : public MSGI::IMsgSender {
   public:
    CMsgUSSStateSender() : IMsgSender(&channel()) {}
    // Sends every time, also an unchanged state; answers the sequence number.
    std::uint32_t send(bool active) { return IMsgSender::send(new CMsgUSSState(active)); }
    using IMsgSender::send;
  };

  class CMsgUSSStateReceiver : public MSGI::IMsgReceiver {
   public:
    // Attached to the channel unless told otherwise.
    explicit CMsgUSSStateReceiver(bool attached = true);
    virtual void onCMsgUSSState(CMsgUSSState& message) = 0;
  };

  bool Active = false;
};

namespace detail {
// The observables, none before the first delivery of their message.
const TCSI::CObservableBool* getSetObservable();
const TCSI::CObservableBool* getStateObservable();
// Back to the state before any delivery: last values false, observables
// gone (for tests, which run many programs' worth of tests in one process).
void resetLastValues();
}  // namespace detail

}  // namespace USSI
