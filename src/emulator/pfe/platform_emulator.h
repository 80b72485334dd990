// The platform emulator's statechart: on its working thread "PFE" it reads
// the network file that the class catalog names, builds the network,
// installs the simulated IIC EEPROM, and, once the first operating item has
// announced itself, starts the tick of the time-dependent nodes.
//
// States: running, holding idle (initial) and initialized. In running,
// `evPFEStartup` runs the start-up without leaving the state. idle goes to
// initialized on `evPFEDoInitialize`; initialized makes the ticker on entry
// and deletes it on exit, and nothing leaves it. Other events are dropped.
//
// The ticker arms a cyclic 1 ms message timer, which the timer table rounds
// up to one framework tick: one `CMsgPFETick` every 10 ms, sent on the
// emulator's thread.
//
// Threads: `startup` and `shutdown` are called on another thread and wait,
// without a time limit, until the emulator's thread has done the work; that
// thread must be dispatching. `initialize` runs on the caller's thread. The
// emulator is deleted on its own thread, once its last event is done with.
#pragma once

#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "emulator/pfe/audio_sink.h"
#include "emulator/pfe/expression_namespace.h"
#include "emulator/pfe/sim_iic_device.h"
#include "emulator/pfe/tick_msg.h"
#include "emulator/pfei/item_messages.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/symi/sub_system_mgr.h"

namespace PFE {

inline constexpr oxf::OMEventId evPFEStartup_id = 29801;
inline constexpr oxf::OMEventId evPFEDoInitialize_id = 29802;
inline constexpr oxf::OMEventId evPFEStart_id = 29803;
inline constexpr oxf::OMEventId evPFEStop_id = 29804;
// The emulator's own: the work of its deletion, done on its thread.
inline constexpr oxf::OMEventId evPFEShutdown_id = 29810;

class evPFEStartup final : public oxf::OMEvent {
 public:
  evPFEStartup() : OMEvent(evPFEStartup_id) {}
};

class evPFEDoInitialize final : public oxf::OMEvent {
 public:
  explicit evPFEDoInitialize(SYMI::TConfirmationTokenPtr token)
      : OMEvent(evPFEDoInitialize_id), token_(std::move(token)) {}
  const SYMI::TConfirmationTokenPtr& getToken() const noexcept { return token_; }

 private:
  SYMI::TConfirmationTokenPtr token_;
};

class evPFEStart final : public oxf::OMEvent {
 public:
  evPFEStart() : OMEvent(evPFEStart_id) {}
};

class evPFEStop final : public oxf::OMEvent {
 public:
  evPFEStop() : OMEvent(evPFEStop_id) {}
};

class evPFEShutdown final : public oxf::OMEvent {
 public:
  evPFEShutdown() : OMEvent(evPFEShutdown_id) {}
};

// Where the network file lies: the folder and the file name made from the
// class catalog's ImportFileName, "F\N" giving "V:\F" and "N1.xml", and a
// name without a backslash "N" giving "V:\N" and "N1.xml".
struct SNetworkFile {
  std::string folder;
  std::string file;
};
SNetworkFile networkFileOf(const std::string& importFileName);

class CPlatformEmulator final : public oxf::OMReactive {
 public:
  // Takes the first operating item's announcement and tells the emulator.
  class CMsgReceiver final : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
   public:
    // Ignores the message's fields; detaches itself from the channel, so it
    // takes only the first one. Asserts that it is linked with an emulator.
    void onMessage(PFEI::CMsgPFEItemInitialized& message) override;
    // Only the first announcement is posted to it: a network announces its
    // items in one burst, larger than the emulator thread's queue can hold
    // while the first one is still on its way.
    bool acceptsItem(const std::string& itemId) override;
    CPlatformEmulator* getEmulator() const noexcept { return emulator_; }

   private:
    friend class CPlatformEmulator;
    CPlatformEmulator* emulator_ = nullptr;
    // Guarded by the channel's lock.
    bool firstTaken_ = false;
  };

  // Sends one tick message per expiry of its cyclic timer.
  class CTicker final : public MSGI::CMsgTimerReceiver, public CMsgPFETick::CMsgPFETickSender {
   public:
    // Arms the cyclic timer of 1 ms.
    CTicker();
    void onTimeout(MSGI::CMsgTimer& message) override;
  };

  explicit CPlatformEmulator(oxf::OMThread* thread);
  ~CPlatformEmulator() override;

  // Sends `evPFEStartup` to itself (asserts that it was taken) and waits
  // until the start-up has run.
  void startup();
  // Lets the operating items of the network announce themselves.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // Sends `evPFEDoInitialize` without a token to itself (asserts that it was
  // taken).
  virtual void postDoInitialize();
  // Links the emulator and the receiver both ways, unlinking those linked
  // before.
  void setMsgReceiver(CMsgReceiver* receiver);
  // Stops the ticker, releases the item receiver, unregisters and deletes
  // the IIC device and deletes the network, then ends the behaviour and lets
  // the framework delete the emulator, all on the emulator's thread; waits
  // until it is gone. The emulator must have been made with `new`.
  void shutdown();

  CExpressionNamespace* getNetwork() const noexcept { return network_.get(); }
  // Why the class catalog named no network file, when its import could not
  // be taken in (the file and where it breaks off); set by the start-up.
  const std::string& getCatalogFault() const noexcept { return catalogFault_; }
  CMsgReceiver* getMsgReceiver() const noexcept { return receiver_; }
  bool isTicking() const noexcept { return ticker_ != nullptr; }

 private:
  class CRunning final : public oxf::OMOrState {
   public:
    CRunning(CPlatformEmulator& emulator, oxf::OMOrState& root)
        : OMOrState("running", root), emulator_(emulator) {}
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CPlatformEmulator& emulator_;
  };
  class CIdle final : public oxf::OMLeafState {
   public:
    CIdle(CPlatformEmulator& emulator, oxf::OMOrState& parent)
        : OMLeafState("idle", parent), emulator_(emulator) {}
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CPlatformEmulator& emulator_;
  };
  class CInitialized final : public oxf::OMLeafState {
   public:
    CInitialized(CPlatformEmulator& emulator, oxf::OMOrState& parent)
        : OMLeafState("initialized", parent), emulator_(emulator) {}
    void entry() override;
    void exit() override;

   private:
    CPlatformEmulator& emulator_;
  };

  // On the emulator's thread: receiver, network, IIC device.
  void onStartup();
  void onShutdown();

  oxf::OMOSEventFlag startupFlag_;
  std::unique_ptr<CExpressionNamespace> network_;
  std::string catalogFault_;
  CMsgReceiver* receiver_ = nullptr;
  std::unique_ptr<CMsgReceiver> ownReceiver_;
  std::unique_ptr<CSimIIcDevice> iicDevice_;
  std::unique_ptr<CAudioSink> audioSink_;
  bool iicDeviceRegistered_ = false;
  std::unique_ptr<CTicker> ticker_;
  bool shuttingDown_ = false;

  oxf::OMComponentState root_{*this, "CPlatformEmulator"};
  CRunning running_{*this, root_};
  CIdle idle_{*this, running_};
  CInitialized initialized_{*this, running_};
};

}  // namespace PFE
