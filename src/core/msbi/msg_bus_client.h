// The base of the subsystems' bus clients: a handler that re-posts each
// accepted message to its own event queue, so that the per-type operation
// runs on the client's thread, one message at a time, in dispatch order.
//
// A client is made on a framework thread (not the main thread), started with
// `startBehavior`, enables its types and subscribes with its priority. Each
// re-posted message holds one reference until the client has processed it.
// A full queue drops the message for this client only, with an error line
// and a fatal `CVYX_Abort` through the exception manager.
//
// A client that must be on the bus before it is ready to act on what it
// hears holds its messages: from `holdMsgs` on, each message it takes from
// its queue is kept, in arrival order, with its reference; `takeHeldMsgs`
// ends the hold and processes the kept ones, `dropHeldMsgs` ends it and lets
// them go. All three on the client's thread.
#pragma once

#include <vector>

#include "core/msbi/msg_handler.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "system/sym/state_table.h"

namespace MSBI {

inline constexpr oxf::OMEventId evDispatchMsg_id = 10001;

class CMsgBusClient : public oxf::OMReactive, public CMsgHandler {
 public:
  explicit CMsgBusClient(oxf::OMThread* thread);
  // Lets the held messages go.
  ~CMsgBusClient() override;

  // On the bus's thread: takes a reference and posts the message to this
  // client's queue; answers whether the post succeeded.
  bool dispatchMsg(IMsg& msg);
  void handleMsg(IMsg& msg) override { dispatchMsg(msg); }
  // Asserts that the client is not on the framework's main thread.
  bool startBehavior() override;

  void holdMsgs() noexcept { holding_ = true; }
  void takeHeldMsgs();
  void dropHeldMsgs();
  bool isHoldingMsgs() const noexcept { return holding_; }

 protected:
  // The listening state's reaction: takes a re-posted message and hands it
  // to the operation of its type. A client that builds a statechart of its
  // own (its root replaces this one) calls it from its listening state.
  oxf::TakeEventStatus onListening(oxf::OMEvent& ev);

 private:
  using TLeafState = SYM::TLeaf<CMsgBusClient>;
  // On the client's thread: hands the message to this client's operation
  // for its type. The re-posting event gives the reference back after it.
  void processMsg(IMsg& msg);

  bool holding_ = false;
  std::vector<IMsg*> held_;
  oxf::OMComponentState root_{*this, "CMsgBusClient"};
  TLeafState listening_{*this, "Listening", root_, &CMsgBusClient::onListening};
};

}  // namespace MSBI
