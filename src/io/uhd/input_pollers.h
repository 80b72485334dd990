// Input pollers: inputs that are watched by reading them at a fixed period
// rather than by interrupts (the foot control and its connection, the
// start/stop key, the safety circuit's inputs, the presser-foot pressure).
//
// A poller is a small statechart that owns the polling of one input point.
// Started, it activates the point, reads it and reports the value to its
// callback at once (also when it equals what was reported before), and from
// then on reads it every polling period and reports it again when it has
// changed: the digital poller every change, the analog poller only a change
// larger than its Discriminator against the value last reported, so that a
// slow drift is reported once it adds up. Stopped, it stops its timer and
// deactivates the point.
//
// Settings. The period is the low 16 bits of PollingRate, in milliseconds;
// the analog poller hands the point its FilterCount (1 to 10) with every
// reading. Both are configuration objects ("UHD::CDigitalInputPoller",
// "UHD::CAnalogInputPoller"), so a poller made without settings gets them by
// being read from its owner's configuration before it is initialised.
// Settings that cannot be polled with (a PollingRate of 0, a FilterCount
// outside 1 to 10) are refused at initialisation: traced on "UHD" and
// answered as a fatal error of the phase; such a poller never polls but can
// still be deinitialised.
//
// Life cycle, the owner's order of calls: construct it (on the owner's
// thread), `doInitialize` in the initialisation phase, `start` when the input
// is to be watched, `stop` and `start` as needed, `deinitialize` in the
// termination phase, delete it only after the deinitialisation has been
// handled (deleting it earlier is an assertion failure). Starting a running
// poller or stopping an idle one changes nothing; every event after the
// deinitialisation is ignored, and a second deinitialisation is confirmed
// as done all the same.
//
// Threads: the statechart runs on the thread given to the constructor, and
// the poll timer expires on the thread that constructed the poller: the
// owner's, so both are one. `start`, `stop` and `deinitialize` only post
// events and may be called from any thread; the input is read and the
// callback is called on the owner's thread. A poll allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "io/uhdi/input_poller_cb.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace UHD {

using UHDI::IInputPollerCB;

// The statechart and the life cycle that both pollers share.
class AInputPoller : public oxf::OMReactive, public SERI::IComplexType, public MSGI::CMsgTimerReceiver {
 public:
  // Asserts that the poller was deinitialised.
  ~AInputPoller() override;

  // The initialisation phase: checks the settings, initialises the input and
  // starts the statechart (both also when the other fails); a refusal of any
  // of the three answers the token with a fatal error.
  void doInitialize(SYMI::TConfirmationTokenPtr token);
  void start();
  void stop();
  // The termination phase; the token is let go once the poller has handled it.
  void deinitialize(SYMI::TConfirmationTokenPtr token);
  // The termination taken at once, on the poller's own thread: for an owner
  // that goes together with its poller on that thread.
  void deinitializeHere();

  std::uint32_t getPollingRate() const noexcept { return pollingRate_; }
  // Whether the statechart is in `Running` (safe from any thread).
  bool isRunning() const noexcept { return running_.isActive(); }
  bool isDeinitialized() const noexcept { return deinitialized_.isActive(); }

  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // The poll timer.
  void onTimeout(MSGI::CMsgTimer& message) override;

 protected:
  // Asserts that callback, input and thread are given.
  AInputPoller(const char* className, std::uint32_t pollingRate, IInputPollerCB* callback,
               IOPI::IIOPoint* input, oxf::OMThread* thread);

  // Empty when the settings can be polled with, else what is wrong with them.
  virtual std::string checkSettings() const;
  // Reads the input into the last value; asserts when the read fails.
  virtual void readLastValue() = 0;
  // One poll: reads the input and reports a change that counts.
  virtual void poll() = 0;
  virtual std::int32_t lastValueForReport() const noexcept = 0;

  IInputPollerCB& callback() noexcept { return *callback_; }
  // The source of the poller's own assertions.
  static constexpr const char* kSource = "uhd/defaultconfig/cinputpoller";

  std::uint32_t pollingRate_;

 private:
  using TLeaf = SYM::TLeaf<AInputPoller>;

  oxf::TakeEventStatus inWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus inIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus inRunning(oxf::OMEvent& ev);
  // Entry and exit of `Running`.
  void startPolling();
  void stopPolling();
  // Sends the event; asserts (and deletes it) when the statechart refuses it.
  void post(oxf::OMEvent* ev);

  IOPI::IIOPoint* const input_;
  IInputPollerCB* const callback_;
  std::uint16_t objectId_ = 0;
  // Whether the settings passed the check of the initialisation.
  bool pollable_ = false;

  oxf::OMComponentState root_;
  SYM::TComposite<AInputPoller> working_{*this, "Working", root_, &AInputPoller::inWorking};
  TLeaf idle_{*this, "Idle", working_, &AInputPoller::inIdle};
  TLeaf running_{*this,
                 "Running",
                 working_,
                 &AInputPoller::inRunning,
                 &AInputPoller::startPolling,
                 &AInputPoller::stopPolling};
  TLeaf deinitialized_{*this, "Deinitialized", root_, nullptr};
};

// Reports every change of a digital input.
class CDigitalInputPoller final : public AInputPoller {
 public:
  static constexpr const char* kClassName = "UHD::CDigitalInputPoller";

  // PollingRate 0: the settings come from a configuration.
  CDigitalInputPoller(IInputPollerCB* cb, IOPI::IDigitalInput* input, oxf::OMThread* thread);
  CDigitalInputPoller(std::uint32_t pollingRate, IInputPollerCB* cb, IOPI::IDigitalInput* input,
                      oxf::OMThread* thread);

  const char* getClassName() const override { return kClassName; }
  // "PollingRate".
  void describe(SERI::ISerContext& context) override;

  std::int32_t getLastValue() const noexcept { return lastValue_.load(); }
  IOPI::IDigitalInput* getInput() const noexcept { return input_; }

 private:
  void readLastValue() override;
  void poll() override;
  std::int32_t lastValueForReport() const noexcept override { return lastValue_.load(); }
  bool readInput(std::int32_t& value);

  std::atomic<std::int32_t> lastValue_{0};
  IOPI::IDigitalInput* const input_;
};

// Reports changes of an analog input larger than its Discriminator.
class CAnalogInputPoller final : public AInputPoller {
 public:
  static constexpr const char* kClassName = "UHD::CAnalogInputPoller";
  static constexpr std::uint16_t kMaxFilterCount = 10;

  CAnalogInputPoller(std::uint32_t pollingRate, std::uint16_t filterCount, std::uint32_t discriminator,
                     IInputPollerCB* cb, IOPI::IAnalogInput* input, oxf::OMThread* thread);
  // All settings 0: they come from a configuration.
  CAnalogInputPoller(IInputPollerCB* cb, IOPI::IAnalogInput* input, oxf::OMThread* thread);

  const char* getClassName() const override { return kClassName; }
  // "PollingRate", "FilterCount", "Discriminator".
  void describe(SERI::ISerContext& context) override;

  std::uint32_t getLastValue() const noexcept { return lastValue_.load(); }
  IOPI::IAnalogInput* getInput() const noexcept { return input_; }
  std::uint32_t getDiscriminator() const noexcept { return discriminator_; }
  std::uint16_t getFilterCount() const noexcept { return filterCount_; }

 private:
  std::string checkSettings() const override;
  void readLastValue() override;
  void poll() override;
  std::int32_t lastValueForReport() const noexcept override {
    return static_cast<std::int32_t>(lastValue_.load());
  }
  std::uint32_t readInput();

  std::uint32_t discriminator_;
  std::uint16_t filterCount_;
  std::atomic<std::uint32_t> lastValue_{0};
  IOPI::IAnalogInput* const input_;
};

}  // namespace UHD
