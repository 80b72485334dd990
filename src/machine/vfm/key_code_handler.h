// A component's own key-code handler: it turns the key-state messages of the
// keys it follows into calls of the virtual functions the component
// registered for.
//
// Registering a callback for a function looks the function up in the
// key-code map and gives it a delegator in this handler (one per map entry,
// numbered from 1: the callback's handle). The delegator has a reflector per
// key of its entry; each reflector joins the handler's registry of its key,
// and a new registry subscribes the handler to that key's messages. A key
// message goes to the registry of its key: every plain reflector hears it,
// and among the prioritized ones only the winners (exclusion and priority,
// see the registry). A reflector that hears its key notes the pressed state
// and asks its delegator, which fires when its entry's rule holds: a single
// key on press (or on release), a combination while all its keys are held.
// Firing asks for the key click and calls the newest callback of the
// function; callbacks are withdrawn newest first (withdrawing an older one
// changes nothing), and a registry with its subscription stays for the
// handler's life.
//
// Key click: one handler in the process (the one given an audio feedback)
// sounds it, at most once per 50 ms; any firing handler posts its request
// there, and a request that finds one still on its way is dropped. The
// audio role is set, posted to and cleared under one lock.
//
// Threads: a handler and everything it owns live on the framework thread it
// is made for, its owner's; its key messages arrive there, and its
// operations are called there. Several
// handlers read the key-code map at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/mmu/pooled.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "machine/vfm/state_observer.h"
#include "machine/vfm/virtual_function_cb.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/tcsi/trace_source.h"

namespace VFM {

class CKeyCodeHandler;
class CKeyCodeMapEntry;
class CKeyStateReflectorRegistry;
class CVirtualFunctionDelegator;

inline constexpr oxf::OMEventId VFMevTerminate_id = 1801;
inline constexpr oxf::OMEventId VFMevAudioFeedback_id = 1802;

class VFMevTerminate final : public oxf::OMEvent, public MMU::CPooled<VFMevTerminate, "VFMevTerminate"> {
 public:
  VFMevTerminate() noexcept : OMEvent(VFMevTerminate_id) {}
  using MMU::CPooled<VFMevTerminate, "VFMevTerminate">::operator new;
  using MMU::CPooled<VFMevTerminate, "VFMevTerminate">::operator delete;
};

class VFMevAudioFeedback final : public oxf::OMEvent,
                                 public MMU::CPooled<VFMevAudioFeedback, "VFMevAudioFeedback"> {
 public:
  explicit VFMevAudioFeedback(bool pressed) noexcept : OMEvent(VFMevAudioFeedback_id), pressed_(pressed) {}
  using MMU::CPooled<VFMevAudioFeedback, "VFMevAudioFeedback">::operator new;
  using MMU::CPooled<VFMevAudioFeedback, "VFMevAudioFeedback">::operator delete;
  bool isPressed() const noexcept { return pressed_; }

 private:
  bool pressed_;
};

// The trace source "VFM" (built on first use; default level 3).
TCSI::CTraceSource& traceSource();

// One delegator's view of one key.
class CKeyStateReflector {
 public:
  CKeyStateReflector(const CKeyCodeMapEntry* entry, std::uint16_t keyCode, CVirtualFunctionDelegator* delegator) noexcept
      : entry_(entry), keyCode_(keyCode), delegator_(delegator) {}
  virtual ~CKeyStateReflector() = default;
  CKeyStateReflector(const CKeyStateReflector&) = delete;
  CKeyStateReflector& operator=(const CKeyStateReflector&) = delete;

  // Note the state when the key is this reflector's, then ask the delegator.
  virtual void onKeyPressed(std::uint16_t keyCode);
  virtual void onKeyReleased(std::uint16_t keyCode);

  // Joins (leaves) the handler's registry of its key; false when it was in
  // (not in) it already.
  bool registerWith(CKeyCodeHandler& handler);
  bool unregisterFrom(CKeyCodeHandler& handler);

  // Whether this reflector's entry lists the other's function.
  bool excludes(const CKeyStateReflector& other) const;
  bool hasHigherPriority(const CKeyStateReflector& other) const;

  const CKeyCodeMapEntry* getEntry() const noexcept { return entry_; }
  std::uint16_t getKeyCode() const noexcept { return keyCode_; }
  bool isPressed() const noexcept { return pressed_; }
  bool isNotified() const noexcept { return notified_; }
  void clearNotified() noexcept { notified_ = false; }

 private:
  void receive(std::uint16_t keyCode, bool pressed);

  bool notified_ = false;
  const CKeyCodeMapEntry* const entry_;
  const std::uint16_t keyCode_;
  bool pressed_ = false;
  CVirtualFunctionDelegator* const delegator_;
};

// The reflectors of one key in one handler.
class CKeyStateReflectorRegistry {
 public:
  CKeyStateReflectorRegistry() = default;
  virtual ~CKeyStateReflectorRegistry() = default;
  CKeyStateReflectorRegistry(const CKeyStateReflectorRegistry&) = delete;
  CKeyStateReflectorRegistry& operator=(const CKeyStateReflectorRegistry&) = delete;

  // Every plain reflector, then the winners among the prioritized ones.
  virtual void onKeyPressed(std::uint16_t keyCode);
  virtual void onKeyReleased(std::uint16_t keyCode);

  // Into the prioritized list (non-zero priority) or the plain one; false
  // when it is there already.
  bool add(CKeyStateReflector* reflector);
  // False when it was in neither list.
  bool remove(CKeyStateReflector* reflector);

  // The prioritized reflectors that hear the key: a later one that excludes
  // a winner takes its place when its priority is strictly higher and is
  // dropped otherwise; one that excludes no winner wins too. Only the later
  // one's list counts. Clears the notified flag of every prioritized one.
  std::vector<CKeyStateReflector*> selectWinners();

  std::size_t getPlainCount() const noexcept { return plain_.size(); }
  std::size_t getPrioritizedCount() const noexcept { return prioritized_.size(); }

 private:
  template <class Deliver>
  void dispatch(Deliver deliver);

  std::vector<CKeyStateReflector*> plain_;        // not owned
  std::vector<CKeyStateReflector*> prioritized_;  // not owned
};

// One map entry within one handler: its reflectors and its stack of
// callbacks, newest on top.
class CVirtualFunctionDelegator final : public IVirtualFunctionCB {
 public:
  CVirtualFunctionDelegator(const CKeyCodeMapEntry* entry, CKeyCodeHandler& handler);
  // Callbacks still stacked forget this delegator.
  ~CVirtualFunctionDelegator() override;

  // Fires by the entry's rule: asks for the key click and calls the newest
  // callback; false when not active or without callback.
  bool onVirtualFunction() override;
  std::int32_t getHandle() override { return 0; }
  void setHandle(std::int32_t /*handle*/) override {}

  bool isActivated() const;
  // The first callback stacked brings the reflectors into their registries.
  void addCallback(IVirtualFunctionCB* callback);
  // Pops the callback when it is on top; the last one out takes the
  // reflectors out of their registries. False only when one of them was
  // not registered.
  bool removeCallback(IVirtualFunctionCB* callback);
  // A callback that goes: off the stack wherever it sits.
  void forgetCallback(IVirtualFunctionCB* callback);

  const CKeyCodeMapEntry* getEntry() const noexcept { return entry_; }
  std::size_t getCallbackCount() const noexcept { return callbacks_.size(); }

 private:
  void leaveRegistries();

  const CKeyCodeMapEntry* const entry_;
  CKeyCodeHandler& handler_;
  std::vector<std::unique_ptr<CKeyStateReflector>> reflectors_;
  std::vector<IVirtualFunctionCB*> callbacks_;  // not owned, newest last
};

class CKeyCodeHandler final : public oxf::OMReactive,
                              public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver {
 public:
  // For a framework thread other than the main thread: the statechart runs
  // there and the key messages arrive there.
  explicit CKeyCodeHandler(oxf::OMThread* thread);
  ~CKeyCodeHandler() override;

  // Asserts that the handler does not run on the framework's main thread.
  bool startBehavior() override;

  // Registers the callback (never null) for the function; a callback with a
  // handle goes to that delegator whatever the code. A function without map
  // entry is traced and the callback stays unregistered (handle 0).
  void addVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback);
  // Withdraws the callback (never null) when it is its function's newest.
  void removeVirtualFunctionCB(IVirtualFunctionCB* callback);

  // The observer hears when the enter function and the exit function fire
  // (each change once); always true.
  bool addStateObserver(std::int32_t enterCode, std::int32_t exitCode, IStateObserver* observer);
  // Withdraws the observer's triggers and forgets it (its codes and its
  // state: a later add starts afresh); false when it was never added.
  bool removeStateObserver(std::int32_t enterCode, std::int32_t exitCode, IStateObserver* observer);

  // This handler sounds the key click of the process from now on.
  void setAudioFeedback(IAudioFeedback* feedback);
  void clearAudioFeedback();
  // Asks the handler with the audio role, if any, for a key click.
  static void playAudioFeedback(bool pressed);
  // Posts the request unless one is still on its way.
  void postAudioFeedback(bool pressed);
  static bool isKeyInputAvailable() noexcept { return true; }

  void onKeyStateChanged(KICI::CMsgKICKeyStateChanged& message);
  void onCMsgKICKeyStateChanged(KICI::CMsgKICKeyStateChanged& message) override { onKeyStateChanged(message); }

  // The registry of the key, created (and subscribed) when missing.
  CKeyStateReflectorRegistry& getRegistry(std::uint16_t keyCode);
  CKeyStateReflectorRegistry* findRegistry(std::uint16_t keyCode) const;
  std::size_t getDelegatorCount() const noexcept { return delegators_.size(); }
  CVirtualFunctionDelegator* getDelegator(std::int32_t handle) const;
  std::size_t getStateTriggerCount() const noexcept { return stateTriggers_.size(); }

  bool isAudioIdle() const noexcept { return audioIdle_.isActive(); }
  bool isAudioSounding() const noexcept { return audioSound_.isActive(); }

 private:
  using TLeaf = SYM::TLeaf<CKeyCodeHandler>;
  using TComposite = SYM::TComposite<CKeyCodeHandler>;

  CVirtualFunctionDelegator* findDelegator(std::uint16_t functionCode, IVirtualFunctionCB& callback);
  void addStateTrigger(std::unique_ptr<CStateChangeTrigger> trigger);

  oxf::TakeEventStatus onHandlingKeyCode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onAudioIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onAudioSound(oxf::OMEvent& ev);
  void enterAudioSound();

  IAudioFeedback* audioFeedback_ = nullptr;  // not owned
  std::map<IStateObserver*, std::unique_ptr<CStateObserverEntry>> stateObservers_;
  std::vector<std::unique_ptr<CVirtualFunctionDelegator>> delegators_;
  std::map<std::uint16_t, std::unique_ptr<CKeyStateReflectorRegistry>> registries_;
  std::vector<std::unique_ptr<CStateChangeTrigger>> stateTriggers_;

  oxf::OMComponentState root_{*this, "CKeyCodeHandler_ROOT"};
  TComposite handlingKeyCode_{*this, "CKeyCodeHandler_HandlingKeyCode", root_, &CKeyCodeHandler::onHandlingKeyCode};
  TLeaf audioIdle_{*this, "CKeyCodeHandler_audioIdle", handlingKeyCode_, &CKeyCodeHandler::onAudioIdle};
  TLeaf audioSound_{*this, "CKeyCodeHandler_audioSound", handlingKeyCode_, &CKeyCodeHandler::onAudioSound,
                    &CKeyCodeHandler::enterAudioSound};
  oxf::OMFinalState ended_{"ROOT.state_1", root_};
};

// The package's part of the start-up series: the trace source and the pools
// of its events.
void buildStatics();

}  // namespace VFM
