// Key input control's statechart: it hears the panel's keys on the message
// bus (`CMsgSimKeyPressed`, `CMsgSimKeyReleased`) and announces each as a
// key state to the receivers of its key code.
//
// States: rootState -> Listening (with initialized) and uninitialized, then
// the end. Entering Listening subscribes the client to the bus with priority
// 1 and enables the two key types; `evKICSPrepareTerminate` leaves the bus
// and goes to uninitialized, where `evKICSTerminate` ends the statechart.
// Every other event is dropped in every state (so `evKICSTerminate` while
// listening changes nothing).
//
// Threads: made and driven on the manager's thread ("KIC"); the bus posts
// each accepted message into this client's queue, so keys are announced
// there, one at a time, in the order pressed.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "core/msbi/msg_bus_client.h"
#include "machine/kici/key_input_control_mgr.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"

namespace KICS {

inline constexpr oxf::OMEventId evKICSTerminate_id = 15401;
inline constexpr oxf::OMEventId evKICSPrepareTerminate_id = 15402;

class evKICSTerminate final : public oxf::OMEvent, public MMU::CPooled<evKICSTerminate, "evKICSTerminate"> {
 public:
  evKICSTerminate() noexcept : OMEvent(evKICSTerminate_id) {}
  using MMU::CPooled<evKICSTerminate, "evKICSTerminate">::operator new;
  using MMU::CPooled<evKICSTerminate, "evKICSTerminate">::operator delete;
};

class evKICSPrepareTerminate final : public oxf::OMEvent,
                                     public MMU::CPooled<evKICSPrepareTerminate, "evKICSPrepareTerminate"> {
 public:
  evKICSPrepareTerminate() noexcept : OMEvent(evKICSPrepareTerminate_id) {}
  using MMU::CPooled<evKICSPrepareTerminate, "evKICSPrepareTerminate">::operator new;
  using MMU::CPooled<evKICSPrepareTerminate, "evKICSPrepareTerminate">::operator delete;
};

class CKeyInputControl final : public KICI::IKeyInputControl,
                               public MSBI::CMsgBusClient,
                               public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender {
 public:
  static constexpr std::int32_t kBusPriority = 1;

  // On the manager's thread; the statechart is in no state until started.
  explicit CKeyInputControl(oxf::OMThread* thread);
  ~CKeyInputControl() override;

  const char* getHandlerName() const override { return "KICS::CKeyInputControl"; }
  void onMsgSimKeyPressed(MSBI::CMsgSimKeyPressed& msg) override;
  void onMsgSimKeyReleased(MSBI::CMsgSimKeyReleased& msg) override;

  bool isListening() const noexcept { return listening_.isActive(); }
  bool isUninitialized() const noexcept { return uninitialized_.isActive(); }

 private:
  using TLeaf = SYM::TLeaf<CKeyInputControl>;
  using TComposite = SYM::TComposite<CKeyInputControl>;

  oxf::TakeEventStatus onListening(oxf::OMEvent& ev);
  oxf::TakeEventStatus onUninitialized(oxf::OMEvent& ev);
  void enterListening();

  oxf::OMComponentState root_{*this, "CKeyInputControl"};
  TComposite listening_{*this, "Listening", root_, &CKeyInputControl::onListening,
                        &CKeyInputControl::enterListening};
  TLeaf initialized_{*this, "initialized", listening_, nullptr};
  TLeaf uninitialized_{*this, "uninitialized", root_, &CKeyInputControl::onUninitialized};
  oxf::OMFinalState terminated_{"terminated", root_};
};

}  // namespace KICS
