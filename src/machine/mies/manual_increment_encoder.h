// One knob's encoder: it hears the panel's knob movements on the message bus
// (`CMsgSimEncoderValueChanged`) and announces those of its own code as
// `CMsgMIEEncoderValueChanged` to the receivers of that code, with 96 ticks
// per turn. Both encoders hear every movement; only the one of the
// movement's code acts.
//
// States: rootState -> Listening (with initialized) and uninitialized, then
// the end. Entering Listening subscribes the client to the bus with priority
// 1 and enables the knob type; `evMIESPrepareTerminate` leaves the bus and
// goes to uninitialized, where `evMIESTerminate` ends the statechart. Every
// other event is dropped in every state (so `evMIESTerminate` while
// listening changes nothing).
//
// Threads: made and driven on the manager's thread ("MIE"); the bus posts
// each accepted message into this client's queue, so movements are announced
// there, one at a time, in the order turned.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "core/msbi/msg_bus_client.h"
#include "machine/miei/manual_increment_encoder_mgr.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"

namespace MIES {

inline constexpr oxf::OMEventId evMIESPrepareTerminate_id = 16201;
inline constexpr oxf::OMEventId evMIESTerminate_id = 16202;

class evMIESPrepareTerminate final : public oxf::OMEvent,
                                     public MMU::CPooled<evMIESPrepareTerminate, "evMIESPrepareTerminate"> {
 public:
  evMIESPrepareTerminate() noexcept : OMEvent(evMIESPrepareTerminate_id) {}
  using MMU::CPooled<evMIESPrepareTerminate, "evMIESPrepareTerminate">::operator new;
  using MMU::CPooled<evMIESPrepareTerminate, "evMIESPrepareTerminate">::operator delete;
};

class evMIESTerminate final : public oxf::OMEvent, public MMU::CPooled<evMIESTerminate, "evMIESTerminate"> {
 public:
  evMIESTerminate() noexcept : OMEvent(evMIESTerminate_id) {}
  using MMU::CPooled<evMIESTerminate, "evMIESTerminate">::operator new;
  using MMU::CPooled<evMIESTerminate, "evMIESTerminate">::operator delete;
};

class CManualIncrementEncoder final : public MIEI::IManualIncrementEncoder,
                                      public MSBI::CMsgBusClient,
                                      public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender {
 public:
  static constexpr std::int32_t kBusPriority = 1;

  // On the manager's thread; the statechart is in no state until started.
  CManualIncrementEncoder(oxf::OMThread* thread, std::uint16_t encoderCode);
  ~CManualIncrementEncoder() override;

  const char* getHandlerName() const override { return "MIES::CManualIncrementEncoder"; }
  void onMsgSimEncoderValueChanged(MSBI::CMsgSimEncoderValueChanged& msg) override;

  std::uint16_t getEncoderCode() const noexcept { return encoderCode_; }
  bool isListening() const noexcept { return listening_.isActive(); }
  bool isUninitialized() const noexcept { return uninitialized_.isActive(); }

 private:
  using TLeaf = SYM::TLeaf<CManualIncrementEncoder>;
  using TComposite = SYM::TComposite<CManualIncrementEncoder>;

  oxf::TakeEventStatus onListening(oxf::OMEvent& ev);
  oxf::TakeEventStatus onUninitialized(oxf::OMEvent& ev);
  void enterListening();

  const std::uint16_t encoderCode_;
  oxf::OMComponentState root_{*this, "CManualIncrementEncoder"};
  TComposite listening_{*this, "Listening", root_, &CManualIncrementEncoder::onListening,
                        &CManualIncrementEncoder::enterListening};
  TLeaf initialized_{*this, "initialized", listening_, nullptr};
  TLeaf uninitialized_{*this, "uninitialized", root_, &CManualIncrementEncoder::onUninitialized};
  oxf::OMFinalState terminated_{"terminated", root_};
};

}  // namespace MIES
